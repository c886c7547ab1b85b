// Device creation's fall-back through the vertex-processing modes and its
// debug-log lines, with creation refused as the case asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host/messages.h"
#include "render3d/vertex_processing.h"

namespace {

// Drives the fall-back with a creation callback that refuses a chosen number of times, then
// compares the returned flags, the flags tried and the log lines with a table. The callback
// records its flags before answering, so the length of that record decides whether a try succeeds.
// The log lines are read from the host's report queue, which has to be emptied before each case as
// well as after it.
const char kHwOk[] = "Initialize Hardware vertexprocessing. .............. OK!";
const char kHwError[] = "Initialize Hardware vertexprocessing. .............. Error!";
const char kMixedOk[] = "Once more Initialize Mixed vertexprocessing. ..............OK!";
const char kMixedError[] = "Once more Initialize Mixed vertexprocessing. ..............Error!";
const char kSwOk[] = "Once more Initialize Software Vertexprocessing. ..............OK!";
const char kSwError[] = "Once more Initialize Software Vertexprocessing. ..............Error!";

TEST(VertexProcessing, TriesEachModeOnlyAfterTheOneBeforeFailed) {
  struct Case {
    int accepted;  // how many tries fail before one succeeds; 3: all fail
    uint32_t result;
    std::vector<uint32_t> tried;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, 0x40, {0x40}, {kHwOk}},
      {1, 0x80, {0x40, 0x80}, {kHwError, kMixedOk}},
      {2, 0x20, {0x40, 0x80, 0x20}, {kHwError, kMixedError, kSwOk}},
      {3, 0, {0x40, 0x80, 0x20}, {kHwError, kMixedError, kSwError}},
  };
  for (const Case& c : cases) {
    // Drops reports left from earlier, so the lines collected below belong to this case.
    zelk::host::TakeReports();
    std::vector<uint32_t> tried;
    // Pushing first makes the size the number of this try. With accepted = 1, the first try gives
    // 1 > 1, a refusal, and the second gives 2 > 1, so 0x80 is returned.
    const uint32_t result = zelk::CreateWithVertexProcessingFallback([&](uint32_t flags) {
      tried.push_back(flags);
      return static_cast<int>(tried.size()) > c.accepted;
    });
    EXPECT_EQ(c.result, result) << c.accepted;
    EXPECT_EQ(c.tried, tried) << c.accepted;
    std::vector<std::string> lines;
    for (const auto& r : zelk::host::TakeReports()) {
      EXPECT_EQ(zelk::host::ReportKind::kDebug, r.kind);
      lines.push_back(r.text);
    }
    EXPECT_EQ(c.lines, lines) << c.accepted;
  }
}

}  // namespace
