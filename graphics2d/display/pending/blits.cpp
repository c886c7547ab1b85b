// Fill, colour blends and blits: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// A void method has no result to give, so the macro is used with an empty argument here and must
// go on accepting one.
void CDisplay::FillBitmap(iBitmapX*, DWORD) { ZELK_NOT_BUILT(); }
// The drawing methods that return int hand -1 to the macro; the text draws in font_text.cpp return
// 0 when done, so the two results stay distinct.
int CDisplay::AddColor(iBitmapX*, DWORD) { ZELK_NOT_BUILT(-1); }
int CDisplay::SubColor(iBitmapX*, DWORD) { ZELK_NOT_BUILT(-1); }
// This form takes a RECT* ahead of its last argument and Blt does not; the other arguments keep
// the same order.
int CDisplay::BltRect(int, int, iBitmapX*, iBitmapX*, RECT*, bool) { ZELK_NOT_BUILT(-1); }
int CDisplay::Blt(int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*, bool) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltMMX(int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(-1); }
// The last argument is an int from here on, where the plain blits take a bool. C++ converts
// between them silently, so a call switched from BltRect to this one still compiles with true
// passed as 1.
int CDisplay::BltAlphaRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlpha(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaChannelRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaChannel(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaChannelMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAlphaChannelMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAddRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAdd(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAddMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltAddMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
// The bitmap comes last here, while AddColor and SubColor take it first.
int CDisplay::SubColorRect(int, int, int, int, DWORD, iBitmapX*) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltSubRect(int, int, iBitmapX*, iBitmapX*, RECT*) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltSub(int, int, iBitmapX*, iBitmapX*) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltSubMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*) { ZELK_NOT_BUILT(-1); }
int CDisplay::BltSubMMX(int, int, iBitmapX*, iBitmapX*) { ZELK_NOT_BUILT(-1); }
