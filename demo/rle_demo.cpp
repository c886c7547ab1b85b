// The demo's run-length scene.
#include "rle_demo.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ZelkCore.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

// A pixel of the display in the 565 form of the engine's files.
uint16_t To565(iDisplay* display, uint16_t p) {
  BYTE r, g, b;
  display->ColorToRGB(p, &r, &g, &b);
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(name, "wb");
  if (!f) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// The RLE16 file of a stream bitmap: its header, then the stream with its
// pixel words in 565 form (op words as they are).
bool SaveRle16(iDisplay* display, iBitmapX* b, const char* name) {
  const int words = b->GetDataSize();
  const uint16_t* s = static_cast<const uint16_t*>(b->GetBuffer());
  std::vector<uint8_t> file;
  for (uint32_t v : {0x00120501u, static_cast<uint32_t>(b->GetWidth()), static_cast<uint32_t>(b->GetHeight()),
                     static_cast<uint32_t>(words), static_cast<uint32_t>(b->GetFormat())}) {
    Put32(file, v);
  }
  for (int i = 0; i < words;) {
    const int op = s[i] & 0xFF, n = s[i] >> 8;
    Put16(file, s[i++]);
    const int pixels = op == RLE_RUN ? 1 : op == RLE_LITERAL ? n : 0;
    for (int k = 0; k < pixels && i < words; ++k) Put16(file, To565(display, s[i++]));
  }
  return WriteFile(name, file);
}

// A copy of the keyed ship, encoded with runs or literal-only, saved and
// read back.
iBitmapX* EncodeSaveLoad(iDisplay* display, iBitmapX* ship, bool runs, const char* name) {
  iBitmapX* copy = display->CloneBitmap(ship);
  if (!copy) return nullptr;
  if (runs) {
    copy->CompressRLE();
  } else {
    copy->CompressRLELiteral();
  }
  const bool saved = SaveRle16(display, copy, name);
  InfoMessage(F("demo: %s: %d x %d, %d stream words, format 0x%x%s"), name, copy->GetWidth(), copy->GetHeight(),
              copy->GetDataSize(), copy->GetFormat(), saved ? "" : " (not saved)");
  display->RemoveBitmap(copy);
  return saved ? display->LoadRLE(name, nullptr) : nullptr;
}

// The spark's frames: squares of 12, 24, 36 and 24 pixels with a ring, each
// centred in the 36-pixel square at the anchor by its offset (the files
// hold offsets as unsigned 16-bit numbers).
constexpr int kSparkSizes[] = {12, 24, 36, 24};
constexpr int kSparkBox = 36;

// An animation package of the frames, each with the offset that centres it.
bool SaveSpark(iDisplay* display, const char* name) {
  const int n = sizeof kSparkSizes / sizeof kSparkSizes[0];
  std::vector<uint16_t> words = {0x0101, static_cast<uint16_t>(n)};
  words.resize(2 + 2 * n);
  for (int k = 0; k < n; ++k) {
    const int size = kSparkSizes[k];
    iBitmapX* frame = display->CreateBitmap(size, size, false);
    if (!frame) return false;
    const DWORD core = display->RGBToColor(255, 255, 160 - 40 * k);
    const DWORD ring = display->RGBToColor(255, 90 + 40 * k, 20);
    display->FillRect(frame, size / 4, size / 4, size - size / 4, size - size / 4, core);
    display->Circle(frame, size / 2, size / 2, size / 2 - 1, ring);
    const uint32_t at = static_cast<uint32_t>(words.size());
    words[2 + 2 * k] = static_cast<uint16_t>(at);
    words[3 + 2 * k] = static_cast<uint16_t>(at >> 16);
    const int pitch = frame->GetPitch(), pixels = pitch * size;
    const uint32_t first = at + 10;
    const uint16_t head[10] = {0x30,
                               static_cast<uint16_t>(size),
                               static_cast<uint16_t>(size),
                               static_cast<uint16_t>(frame->GetPitchPad()),
                               static_cast<uint16_t>(first >> 16),
                               static_cast<uint16_t>(first),
                               static_cast<uint16_t>((kSparkBox - size) / 2),
                               static_cast<uint16_t>((kSparkBox - size) / 2),
                               0,
                               0};
    words.insert(words.end(), head, head + 10);
    const uint16_t* p = static_cast<const uint16_t*>(frame->GetBuffer());
    for (int i = 0; i < pixels; ++i) words.push_back(To565(display, p[i]));
    display->RemoveBitmap(frame);
  }
  words.push_back(0);
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) Put16(bytes, w);
  return WriteFile(name, bytes);
}

}  // namespace

RleDemo::RleDemo(iDisplay* display, iBitmapX* ship) : display_(display) {
  runs_ = EncodeSaveLoad(display, ship, true, "ship.rle");
  literals_ = EncodeSaveLoad(display, ship, false, "ship-soft.rle");
  if (SaveSpark(display, "spark.ani")) {
    spark_ = display->LoadAnimation(F("spark.ani"), nullptr);
    sparkRle_ = display->LoadAnimation(F("spark.ani"), nullptr);
  }
  if (spark_ && sparkRle_) {
    spark_->SetDelay(6);
    sparkRle_->SetDelay(6);
    sparkRle_->CompressRLE();  // every frame; their offsets stay
  }
  InfoMessage(F("demo: run-length sprites %s, spark animation %s"), Loaded() ? "read back" : "missing",
              spark_ && sparkRle_ ? "loaded" : "missing");
}

RleDemo::~RleDemo() {
  for (iBitmapX* b : {sparkRle_, spark_, literals_, runs_})
    if (b) display_->RemoveBitmap(b);
}

void RleDemo::Draw(iBitmapX* screen, int frame) {
  if (runs_ && literals_) {
    // A ship sliding along the bottom: opaque, then a blended twin above it.
    const int x = 300 + (frame * 3) % 240;
    display_->DrawRLE(x, 420, runs_, screen);
    display_->DrawRLEAlpha(x - 60, 380, runs_, screen, 12);
    // The literal-only copy: soft literal ends, opaque and blended.
    display_->DrawRLE(300, 250, literals_, screen);
    display_->DrawRLEAlpha(360, 250, literals_, screen, 20);
    // Across the right edge and across the bottom edge.
    display_->DrawRLE(640 - 20, 140, runs_, screen);
    display_->DrawRLEAlpha(400, 480 - 14, literals_, screen, 24);
  }
  if (spark_ && sparkRle_) {
    // Two sparks whose frames stay centred on a cross through the middle
    // of their squares.
    const DWORD mark = display_->RGBToColor(255, 255, 255);
    const int middle = kSparkBox / 2, top = 36;
    for (int x : {500, 560}) {
      display_->Line(screen, x + middle - 22, top + middle, x + middle + 22, top + middle, mark);
      display_->Line(screen, x + middle, top + middle - 22, x + middle, top + middle + 22, mark);
    }
    display_->DrawFrameMMX(500, top, spark_, screen, true);
    display_->DrawFrameRLEAlpha(560, top, sparkRle_, screen, 24);
    spark_->NextFrame();
    sparkRle_->NextFrame();
  }
}
