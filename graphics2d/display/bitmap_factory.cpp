// The display's bitmap factory: blank and cloned bitmaps, decoded TGA, BMP
// and JPEG images converted into the display's format, and animations from
// numbered frame files or from every image of a folder.
// (iDisplay::CreateTextBitmap, which needs GDI, is in text_bitmap_*.cpp.)
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "core/file_source.h"
#include "core/library_text.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/display.h"
#include "graphics2d/display/folder_search.h"
#include "graphics2d/display/image_convert.h"

using zelk::Text;

namespace {

// Every name the animation loaders compose fits in this many bytes, with its
// terminating zero; a longer one is refused.
constexpr size_t kNameBytes = 256;

bool ComposeName(char (&out)[kNameBytes], const char* format, const char* a, const char* b = nullptr,
                 int n = 0) {
  int length = b ? snprintf(out, sizeof out, format, a, b) : snprintf(out, sizeof out, format, a, n);
  return length >= 0 && static_cast<size_t>(length) < sizeof out;
}

// A bitmap of this display with the factory's layout; its buffers zeroed
// when clear is set. Null for a size the layout refuses.
iBitmapX* MakeBitmap(CDisplay* display, int width, int height, bool alpha, bool clear) {
  zelk::BitmapGeometry geometry;
  if (!zelk::ComputeGeometry(width, height, &geometry)) return nullptr;
  // The buffers first: a size this process cannot hold gives no bitmap.
  void* pixels = CBitmapX::Allocate(geometry.elements * 2, clear);
  BYTE* plane = alpha ? static_cast<BYTE*>(CBitmapX::Allocate(geometry.elements, clear)) : nullptr;
  if (!pixels || (alpha && !plane)) {
    CBitmapX::Free(pixels);
    CBitmapX::Free(plane);
    return nullptr;
  }
  auto* bitmap = new CBitmapX;
  display->AddBitmap(bitmap);
  bitmap->SetOwner(display);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->SetPitchPad(geometry.pad);
  bitmap->SetBuffer(pixels);
  if (alpha) {
    bitmap->SetAlphaFlag(true);
    bitmap->SetFormat(BFMT_BUFFER16_ALPHA);
    bitmap->SetAlphaBuffer(plane);
  }
  return bitmap;
}

// The decoded pixels of one image, released with the array release.
struct Decoded {
  GRAPHICS_FILE file{};
  ~Decoded() { delete[] file.pixels; }
};

using Reader = void (*)(char*, GRAPHICS_FILE*, iFilePackage*);

iBitmapX* LoadImage(CDisplay* display, Reader read, const zelk::DecodedLayout& layout, bool takeAlpha,
                    char* file, iFilePackage* package) {
  Decoded image;
  read(file, &image.file, package);
  if (!image.file.pixels) return nullptr;  // the reader has reported why
  const bool alpha = takeAlpha && image.file.hasAlpha;
  iBitmapX* bitmap = display->CreateBitmapUncleared(image.file.width, image.file.height, alpha);
  if (!bitmap) return nullptr;
  zelk::ConvertDecoded(image.file.pixels, layout, image.file.width, image.file.height, display,
                       static_cast<uint16_t*>(bitmap->GetBuffer()), bitmap->GetPitch(),
                       alpha ? bitmap->GetAlphaBuffer() : nullptr);
  return bitmap;
}

// The animation, once it holds at least one frame, enters the display's
// list; one that holds none is no animation.
iBitmapX* FinishAnimation(CDisplay* display, std::unique_ptr<CAnimation> animation) {
  if (animation->GetFrameCount() == 0) return nullptr;
  animation->FirstFrame();
  CAnimation* made = animation.release();
  display->AddBitmap(made);
  return made;
}

}  // namespace

iBitmapX* CDisplay::CreateBitmap(int width, int height, bool alpha) {
  return MakeBitmap(this, width, height, alpha, true);
}

iBitmapX* CDisplay::CreateBitmapUncleared(int width, int height, bool alpha) {
  return MakeBitmap(this, width, height, alpha, false);
}

iBitmapX* CDisplay::CloneBitmap(iBitmapX* source) {
  if (!source || !source->GetBuffer()) return nullptr;
  const int format = source->GetFormat();
  if (format != BFMT_BUFFER16 && format != BFMT_BUFFER16_ALPHA) return nullptr;
  const bool alpha = source->HasAlpha() && source->GetAlphaBuffer();
  const int width = source->GetWidth(), height = source->GetHeight();
  iBitmapX* copy = CreateBitmapUncleared(width, height, alpha);
  if (!copy) return nullptr;
  // Row by row, pads included; a source of another pitch gives what both
  // rows hold and zeros after.
  const int srcPitch = source->GetPitch(), pitch = copy->GetPitch();
  const int common = srcPitch < pitch ? srcPitch : pitch;
  if (pitch <= 0) return copy;  // rows without a pixel: nothing to copy
  auto* from = static_cast<const uint16_t*>(source->GetBuffer());
  auto* to = static_cast<uint16_t*>(copy->GetBuffer());
  for (int y = 0; y < height; ++y) {
    memcpy(to + static_cast<size_t>(pitch) * y, from + static_cast<size_t>(srcPitch) * y, common * 2u);
    memset(to + static_cast<size_t>(pitch) * y + common, 0, (pitch - common) * 2u);
    if (alpha) {
      uint8_t* a = copy->GetAlphaBuffer() + static_cast<size_t>(pitch) * y;
      memcpy(a, source->GetAlphaBuffer() + static_cast<size_t>(srcPitch) * y, common);
      memset(a + common, 0, pitch - common);
    }
  }
  return copy;
}

iBitmapX* CDisplay::LoadTGA(char* file, iFilePackage* package) {
  return LoadImage(this, LoadFromTGA, zelk::kTgaLayout, true, file, package);
}

iBitmapX* CDisplay::LoadBMP(char* file, iFilePackage* package) {
  return LoadImage(this, LoadFromBMP, zelk::kBmpLayout, false, file, package);
}

namespace {

#if defined(_WIN32)
constexpr Reader kJpegReader = LoadFromJPG;
#else
// The host build has no JPEG library to load: no pixels, as without ijl15.dll.
void NoJpegLibrary(char*, GRAPHICS_FILE* file, iFilePackage*) {
  file->pixels = nullptr;
  file->hasAlpha = 0;
}
constexpr Reader kJpegReader = NoJpegLibrary;
#endif

}  // namespace

iBitmapX* CDisplay::LoadJPG(char* file, iFilePackage* package) {
  return LoadImage(this, kJpegReader, zelk::kJpgLayout, false, file, package);
}

// ---- numbered-frame animations ----------------------------------------------

namespace {

using Loader = iBitmapX* (CDisplay::*)(char*, iFilePackage*);

// name: the single file (single, "%s" or "%s.tga"), else name000 to name999
// (frames, "%s%03d.tga") up to the first number missing. A frame file that
// is there but does not decode is left out.
iBitmapX* LoadNumbered(CDisplay* display, Loader load, const char* single, const char* frames,
                       const char* name, iFilePackage* package) {
  if (!name) return nullptr;
  char candidate[kNameBytes];
  if (!ComposeName(candidate, single, name, nullptr)) return nullptr;
  if (zelk::FileIsThere(candidate, package)) return (display->*load)(candidate, package);

  std::unique_ptr<CAnimation> animation(new CAnimation);
  animation->SetOwner(display);
  for (int i = 0; i <= 999; ++i) {
    if (!ComposeName(candidate, frames, name, nullptr, i)) break;
    if (!zelk::FileIsThere(candidate, package)) break;
    if (iBitmapX* frame = (display->*load)(candidate, package)) animation->AppendFrame(frame, 0, 0);
  }
  return FinishAnimation(display, std::move(animation));
}

}  // namespace

iBitmapX* CDisplay::LoadAnimationBMP(const char* name, iFilePackage* package) {
  return LoadNumbered(this, &CDisplay::LoadBMP, "%s", "%s%03d.bmp", name, package);
}

iBitmapX* CDisplay::LoadAnimationTGA(const char* name, iFilePackage* package) {
  return LoadNumbered(this, &CDisplay::LoadTGA, "%s.tga", "%s%03d.tga", name, package);
}

iBitmapX* CDisplay::LoadAnimationJPG(const char* name, iFilePackage* package) {
  return LoadNumbered(this, &CDisplay::LoadJPG, "%s.jpg", "%s%03d.jpg", name, package);
}

// ---- every image of a folder ------------------------------------------------------

iBitmapX* CDisplay::LoadAnimationFolder(const char* directory) {
  if (!directory) return nullptr;
  struct Kind {
    const char* pattern;
    Loader load;
  };
  // One kind of file per animation: TGA before BMP before JPEG.
  const Kind kinds[] = {{"%s\\*.tga", &CDisplay::LoadTGA},
                        {"%s\\*.bmp", &CDisplay::LoadBMP},
                        {"%s\\*.jpg", &CDisplay::LoadJPG}};
  for (const Kind& kind : kinds) {
    char pattern[kNameBytes];
    if (!ComposeName(pattern, kind.pattern, directory, nullptr)) return nullptr;
    std::vector<std::string> names = zelk::FindFiles(pattern);
    if (names.empty()) continue;
    std::unique_ptr<CAnimation> animation(new CAnimation);
    animation->SetOwner(this);
    for (const std::string& entry : names) {
      char full[kNameBytes];
      if (!ComposeName(full, "%s\\%s", directory, entry.c_str())) continue;
      if (iBitmapX* frame = (this->*kind.load)(full, nullptr)) animation->AppendFrame(frame, 0, 0);
    }
    // Files that match but none of which decodes: no animation.
    return FinishAnimation(this, std::move(animation));
  }
  // "沒找到要載入的圖像數據！"
  ErrorMessage(Text("\x9b]\xd5\xd2\xb5\xbd\xd2\xaa\xdd" "d\xc8\xeb\xb5\xc4\x88"
                                 "D\xcf\xf1\x94\xb5\x93\xfe\xa3\xa1"));
  return nullptr;
}
