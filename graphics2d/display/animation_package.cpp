// iDisplay::LoadAnimation: the engine's animation package, one frame as a
// plain bitmap, several as an animation whose frames keep their offsets.
#include <new>

#include "core/library_text.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/bitmap/pixel/engine_files.h"
#include "graphics2d/display/engine_file_loaders.h"
#include "graphics2d/display/pixel/engine_file_readers.h"

namespace {

const char kBadFormat[] = "Read File Fromat Error!";
const char kBadRecord[] = "Animation Package Data Error!";

// A bitmap of the frame's size holding its pixels in the display's format.
iBitmapX* MakeFrame(CDisplay* display, const uint8_t* file, const zelk::files::PackageFrame& f) {
  iBitmapX* bitmap = display->CreateBitmap(f.width, f.height, false);
  if (!bitmap) return nullptr;
  auto* to = static_cast<uint16_t*>(bitmap->GetBuffer());
  const uint8_t* from = file + f.pixelsAt;
  const size_t count = static_cast<size_t>(f.width + f.pad) * static_cast<size_t>(f.height);
  for (size_t i = 0; i < count; ++i, from += 2) to[i] = display->ConvertColor565(zelk::files::Get16(from));
  return bitmap;
}

}  // namespace

namespace zelk {

iBitmapX* AnimationFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes) {
  std::vector<files::PackageFrame> frames;
  switch (files::ParseAnimationPackage(bytes.data(), bytes.size(), &frames)) {
    case files::PackageStatus::kOk: break;
    case files::PackageStatus::kOneFrameKind: return nullptr;
    case files::PackageStatus::kBadMagic:
    case files::PackageStatus::kMalformed:
      Failed(Text(kBadFormat));
      return nullptr;
  }
  // Frames already made go back to the display if a later one cannot be.
  std::vector<iBitmapX*> made;
  CAnimation* animation = nullptr;
  try {
    if (frames.size() == 1) {
      iBitmapX* bitmap = MakeFrame(display, bytes.data(), frames[0]);
      return bitmap;
    }
    animation = new CAnimation;
    animation->SetOwner(display);
    for (const files::PackageFrame& f : frames) {
      if (f.kind != files::kKind16) Failed(Text(kBadRecord));
      iBitmapX* bitmap = MakeFrame(display, bytes.data(), f);
      if (!bitmap) throw std::bad_alloc();
      made.push_back(bitmap);
      animation->AppendFrame(bitmap, f.offsetX, f.offsetY);
    }
    animation->FirstFrame();
    display->AddBitmap(animation);
    return animation;
  } catch (const std::bad_alloc&) {
    for (iBitmapX* bitmap : made) display->RemoveBitmap(bitmap);
    delete animation;
    return nullptr;
  }
}

}  // namespace zelk

iBitmapX* CDisplay::LoadAnimation(char* file, iFilePackage* package) {
  return zelk::ReadEngineFile(this, file, package, zelk::AnimationFromBytes);
}
