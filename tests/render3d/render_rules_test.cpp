// The renderer's bounded texts, clear colour, vertex-buffer size and the
// device states it sets once.
#include <gtest/gtest.h>

#include <stdarg.h>
#include <string.h>

#include <string>

#include "render3d/render_rules.h"

namespace {

// Checks the renderer's pure helpers at the edges of their ranges: the longest text that fits and
// the first that does not, the largest vertex count and the one above it. Outputs are fixed arrays
// passed by reference, so a helper knows its room from the type. This wrapper turns a variable
// argument list into the va_list that FormatDrawText takes, and closes it after the call.
void Format(char (&out)[zelk::kDrawTextBytes], const char* format, ...) {
  va_list args;
  va_start(args, format);
  zelk::FormatDrawText(out, format, args);
  va_end(args);
}

TEST(RenderRules, DrawTextFormatsIntoAtMost511Bytes) {
  char out[zelk::kDrawTextBytes];
  Format(out, "Ticks=%d/sec  FPS=%d/sec  ColorDepth=%dbit", 12, 60, 32);
  EXPECT_STREQ("Ticks=12/sec  FPS=60/sec  ColorDepth=32bit", out);
  const std::string longText(2000, 'x');
  Format(out, "%s!", longText.c_str());
  // The full text would be 2001 bytes; it is cut to 511 and still terminated, or strlen would run
  // on.
  EXPECT_EQ(511u, strlen(out));
  EXPECT_EQ(std::string(511, 'x'), out);
}

TEST(RenderRules, FaceNamesKeep31BytesWithoutCuttingACharacter) {
  struct Case {
    std::string face;
    std::string kept;
  };
  const std::string song = "\xcb\xce\xcc\xe5";  // 宋体
  const Case cases[] = {
      {song, song},
      {std::string(31, 'a'), std::string(31, 'a')},
      {std::string(40, 'a'), std::string(31, 'a')},
      // 30 ASCII bytes and a two-byte character: the character would end at byte 32.
      {std::string(30, 'a') + song, std::string(30, 'a')},
      {std::string(29, 'a') + song, std::string(29, 'a') + "\xcb\xce"},
      // Sixteen characters are 32 bytes: fifteen are kept.
      {std::string() + song + song + song + song + song + song + song + song,
       std::string() + song + song + song + song + song + song + song + "\xcb\xce"},
      // A lone lead byte at the end is kept as one byte.
      {"ab\xcb", "ab\xcb"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[zelk::kFaceNameBytes];
    // Filling with a non-zero byte makes a missing terminator show up as extra Z characters in the
    // comparison.
    memset(out, 'Z', sizeof out);
    zelk::CopyFaceName(out, c.face.c_str());
    EXPECT_EQ(c.kept, out) << c.face;
  }
  char out[zelk::kFaceNameBytes];
  zelk::CopyFaceName(out, nullptr);
  EXPECT_STREQ("", out);
}

TEST(RenderRules, MeshPathsFitIn255BytesOrAreNotFound) {
  char out[zelk::kMeshPathBytes];
  EXPECT_TRUE(zelk::JoinMeshPath(out, "models", "ship.x"));
  EXPECT_STREQ("models\\ship.x", out);
  const std::string folder(200, 'f');
  // 200 + 1 for the backslash + 54 = 255 bytes, which fits. One more name byte makes 256: the join
  // fails and leaves an empty string, not a cut path that might name another file.
  EXPECT_TRUE(zelk::JoinMeshPath(out, folder.c_str(), std::string(54, 'n').c_str()));
  EXPECT_EQ(255u, strlen(out));
  EXPECT_FALSE(zelk::JoinMeshPath(out, folder.c_str(), std::string(55, 'n').c_str()));
  EXPECT_STREQ("", out);
  EXPECT_FALSE(zelk::JoinMeshPath(out, nullptr, "ship.x"));
  EXPECT_FALSE(zelk::JoinMeshPath(out, "models", nullptr));
}

TEST(RenderRules, ClearColourTakesTheLowByteOfEachChannel) {
  // 256 is 0x100, so its low byte is 00; 128 is 0x80; -1 ends in 0xFF. The top byte is FF in all
  // three results.
  EXPECT_EQ(0xFF0080FFu, zelk::ClearColour(256, 128, -1));
  EXPECT_EQ(0xFF000000u, zelk::ClearColour(0, 0, 0));
  EXPECT_EQ(0xFF123456u, zelk::ClearColour(0x12, 0x34, 0x56));
}

TEST(RenderRules, VertexBufferSizesRefuseEmptyAndOverflowingCounts) {
  uint32_t bytes = 7;
  EXPECT_TRUE(zelk::VertexBufferBytes(3, &bytes));
  EXPECT_EQ(72u, bytes);
  // At 24 bytes a vertex this is the last count that fits in 32 bits: one more gives 4294967304,
  // past 4294967296, and would wrap to 8.
  EXPECT_TRUE(zelk::VertexBufferBytes(178956970, &bytes));  // 4294967280 bytes
  EXPECT_EQ(4294967280u, bytes);
  for (int32_t count : {0, -5, 178956971, INT32_MAX, INT32_MIN}) {
    // Reset before each call, so the check for 7 shows that a refusal leaves the output untouched.
    bytes = 7;
    EXPECT_FALSE(zelk::VertexBufferBytes(count, &bytes)) << count;
    EXPECT_EQ(7u, bytes);
  }
}

}  // namespace
