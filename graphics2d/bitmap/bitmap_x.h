// CBitmapX: the plain bitmap. A record of geometry, format, pixel storage,
// palette, alpha plane and colour key, with keying, pixel reads, content
// bounds and cropping, grey conversion and run-length encoding.
//
// The bitmap owns its buffer and alpha plane (or, for the two COM formats,
// one reference to the object in its buffer field). Buffers and alpha
// planes given to it must come from CBitmapX::Allocate, which is what the
// destructor frees with.
#ifndef ZELK_GRAPHICS2D_BITMAP_BITMAP_X_H
#define ZELK_GRAPHICS2D_BITMAP_BITMAP_X_H

#include <stddef.h>
#include <stdint.h>

#include "ZelkGraphics.h"

class CBitmapX : public iBitmapX {
 public:
  CBitmapX();
  ~CBitmapX() override;
  CBitmapX(const CBitmapX&) = delete;
  CBitmapX& operator=(const CBitmapX&) = delete;

  // Storage for buffers and alpha planes: bytes, zeroed when clear is true.
  // Null when the block cannot be had (sizes come from files and callers).
  static void* Allocate(size_t bytes, bool clear = true);
  static void Free(void* block);

  // The display whose colour conversion the bitmap uses; set by its creator.
  void SetOwner(iDisplay* owner) { m_owner = owner; }
  iDisplay* GetOwner() const { return m_owner; }
  // Alpha plane: replaces the pointer only, like SetBuffer.
  void SetAlphaBuffer(BYTE* alpha) { m_alpha = alpha; }

  void SetWidth(int width) override;
  void SetHeight(int height) override;
  void SetPitchPad(int pad) override;
  void SetSurfaceColorKey(COLORREF color) override;
  void SetColorKey(WORD key) override;
  void SetBuffer(void* buffer) override;
  void SetFormat(int format) override;
  void SetType(int type) override;
  void SetDataSize(int size) override;
  void SetAlphaFlag(bool alpha) override;
  void SetPalette(tagPalette* palette) override;
  int GetWidth() override;
  int GetHeight() override;
  int GetPitch() override;
  int GetPitchPad() override;
  int GetDataSize() override;
  int GetFormat() override;
  int GetType() override;
  WORD GetColorKey() override;
  WORD GetPixel(int x, int y) override;
  tagPalette* GetPalette() override;
  bool HasAlpha() override;
  void* GetBuffer() override;
  BYTE* GetAlphaBuffer() override;
  IDirectDrawSurface7* GetSurface() override;
  int GetContentWidth() override;
  int GetContentHeight() override;
  int GetContentLeft() override;
  int GetContentRight() override;
  int GetContentTop() override;
  int GetContentBottom() override;
  void TrimToContent() override;
  void CompressRLE() override;
  void CompressRLELiteral() override;
  void ConvertGrey() override;
  void SaveAnimation(const char* file) override;
  void SaveBMP(const char* file) override;
  void SaveJPG(const char* file, int quality) override;
  void Play() override;
  void Stop() override;
  int GetFrameCount() override;
  void SetFrame(int n) override;
  void SetDelay(int ticks) override;
  void SetFramesColorKey(WORD key) override;
  void NextFrame() override;
  void PrevFrame() override;
  iBitmapX* GetCurrentFrame() override;
  void FirstFrame() override;
  void SetFrameDelay(int ticks) override;
  int GetFrameOffsetX() override;
  int GetFrameOffsetY() override;
  bool IsFirstFrame() override;
  bool IsEnd() override;
  void SeekFrame(int n) override;
  // RLE16 or RLE8 file of a stream bitmap.
  virtual void SaveRLE(const char* file);

 protected:
  iDisplay* m_owner = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_pitchPad = 0;
  int32_t m_pitch = 0;
  int32_t m_dataSize = 0;
  void* m_buffer = nullptr;
  tagPalette* m_palette = nullptr;
  BYTE* m_alpha = nullptr;
  bool m_alphaFlag = false;
  uint16_t m_colorKey = 0;
  int32_t m_format = BFMT_BUFFER16;
  int32_t m_type = BTYPE_BITMAP;

 private:
  bool RowsFit() const;
  // True for BFMT_BUFFER16 with pixels to read.
  bool HasPixels16() const;
  void Encode(bool runs);
  // The surface's own pixel value for a COLORREF (BFMT_SURFACE).
  uint32_t MatchSurfaceColor(COLORREF color);
};

#endif
