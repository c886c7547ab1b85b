// The properties record that the JPEG reader and the saver hand the
// library, natively under the sanitizers: entry points that use the whole
// room the record must have (a library's ijlInit writes as much of its own
// block as it knows), and a record that cannot be had.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "core/host/messages.h"
#include "core/ijl15/ijl15.h"
#include "core/jpeg_reader.h"
#include "core/jpeg_writer.h"

// Nothrow allocations of 32 KiB or more can be refused, as a process short
// of memory refuses them; every other allocation is the usual one.
bool g_refuseLarge = false;
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  if (g_refuseLarge && n >= 32 * 1024) return nullptr;
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// At least 32 KiB, all zero, is the caller's: read and written whole here
// (the sanitizer stops at any byte outside it), then the record's fields.
constexpr size_t kRoom = 32 * 1024;
int g_inits, g_reads, g_writes, g_frees;
std::string g_room;  // what the record's room held at ijlInit

void ResetCalls() { g_inits = g_reads = g_writes = g_frees = 0, g_room.clear(); }

IJLERR IJL_CALL InitUsingTheRoom(JPEG_CORE_PROPERTIES* p) {
  ++g_inits;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(p);
  g_room.assign(reinterpret_cast<const char*>(bytes), kRoom);
  memset(bytes, 0x5A, kRoom);
  memset(p, 0, offsetof(JPEG_CORE_PROPERTIES, jquality) + sizeof p->jquality);
  return IJL_OK;
}
IJLERR IJL_CALL ReadOnePixel(JPEG_CORE_PROPERTIES* p, int io) {
  ++g_reads;
  if (io == IJL_JBUFF_READPARAMS) {
    p->JPGWidth = 1, p->JPGHeight = 1, p->JPGChannels = 3;
    return IJL_OK;
  }
  p->DIBBytes[0] = 7, p->DIBBytes[1] = 8, p->DIBBytes[2] = 9, p->DIBBytes[3] = 0;
  return IJL_OK;
}
IJLERR IJL_CALL Write(JPEG_CORE_PROPERTIES*, int) { return ++g_writes, IJL_OK; }
IJLERR IJL_CALL Free(JPEG_CORE_PROPERTIES*) { return ++g_frees, IJL_OK; }

const std::string kZeroRoom(kRoom, '\0');

struct Image : GRAPHICS_FILE {
  Image() { width = -7, height = -9, hasAlpha = 0, pixels = nullptr; }
  ~Image() { delete[] pixels; }
};

TEST(JpegRecord, TheReaderGivesTheLibrary32KiBOfZeroes) {
  ResetCalls();
  zelk::host::TakeReports();
  Image img;
  ASSERT_TRUE(zelk::DecodeJPG({InitUsingTheRoom, ReadOnePixel, Free}, "r.jpg", {1, 2, 3}, &img));
  EXPECT_EQ(1, g_inits);
  EXPECT_TRUE(g_room == kZeroRoom) << "the record's room was not zeroed";
  ASSERT_NE(nullptr, img.pixels);
  EXPECT_EQ(1, img.width);
  EXPECT_EQ(7, img.pixels[0]);
  EXPECT_EQ(9, img.pixels[2]);
  EXPECT_EQ(2, g_reads);
  EXPECT_EQ(1, g_frees);
  EXPECT_TRUE(zelk::host::TakeReports().empty());
}

TEST(JpegRecord, TheSaverGivesTheLibrary32KiBOfZeroes) {
  ResetCalls();
  unsigned char bgr[3] = {1, 2, 3};
  EXPECT_EQ(IJL_OK, zelk::EncodeJPG({InitUsingTheRoom, Write, Free}, "w.jpg", bgr, 1, 1, 75));
  EXPECT_EQ(1, g_inits);
  EXPECT_TRUE(g_room == kZeroRoom) << "the record's room was not zeroed";
  EXPECT_EQ(1, g_writes);
  EXPECT_EQ(1, g_frees);
}

// "JPGE图形无法进行解码！"
const std::string kCannotDecode = "JPGE\xcd\xbc\xd0\xce\xce\xde\xb7\xa8\xbd\xf8\xd0\xd0\xbd\xe2\xc2\xeb\xa3\xa1";

TEST(JpegRecord, WithoutMemoryForTheRecordNothingIsCalled) {
  ResetCalls();
  zelk::host::TakeReports();
  g_refuseLarge = true;
  Image img;
  const bool decoded = zelk::DecodeJPG({InitUsingTheRoom, ReadOnePixel, Free}, "r.jpg", {1, 2, 3}, &img);
  unsigned char bgr[3] = {1, 2, 3};
  const IJLERR encoded = zelk::EncodeJPG({InitUsingTheRoom, Write, Free}, "w.jpg", bgr, 1, 1, 75);
  g_refuseLarge = false;

  // The reader fails as a decoding fault does: one report, no pixels.
  EXPECT_FALSE(decoded);
  EXPECT_EQ(nullptr, img.pixels);
  EXPECT_EQ(-7, img.width);
  const std::vector<zelk::host::Report> reports = zelk::host::TakeReports();
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(zelk::host::ReportKind::kFailed, reports[0].kind);
  EXPECT_EQ(kCannotDecode, reports[0].text);
  // The saver fails as a failing init does: nothing reported, nothing written.
  EXPECT_NE(IJL_OK, encoded);
  EXPECT_EQ(0, g_inits + g_reads + g_writes + g_frees);
}

}  // namespace
