// Bitmap savers: not built yet.
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/not_built.h"

// Each body here is only the macro: the file name and quality go unread and no bitmap field is
// named.
void CBitmapX::SaveAnimation(const char*) { ZELK_NOT_BUILT(); }
void CBitmapX::SaveBMP(const char*) { ZELK_NOT_BUILT(); }
void CBitmapX::SaveJPG(const char*, int) { ZELK_NOT_BUILT(); }
void CBitmapX::SaveRLE(const char*) { ZELK_NOT_BUILT(); }
void CAnimation::SaveAnimation(const char*) { ZELK_NOT_BUILT(); }
