// The message boxes and the debug log, through Zelk.dll, under Wine.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "ZelkCore.h"
#include "tests/support/win/test_support.h"

using zelk::test::BoxAnswerer;
using zelk::test::ReadFileBytes;
using zelk::test::ScopedTempDir;

namespace {

// GBK texts the log and the boxes must hold byte for byte.
const std::string kHead =
    "<html><body><font face=\"Tahoma\" size=\"2\">"
    // <p align="center">Zelk Game Engine 调试信息输出文件<br></p>
    "<p align=\"center\">Zelk Game Engine \xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xca\xe4\xb3\xf6\xce\xc4\xbc\xfe"
    "<br></p>";
const std::string kStars(66, '*');
const std::string kDebugForm = "\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2: ";  // 调试信息:
const std::string kErrorForm = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: ";  // 错误信息:
const std::string kFatalTitle = "Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>";  // <致命错误>
// 失败: … \n按 OK 停止程序执行, Cancel 继续。
const std::string kFatalHead = "\xca\xa7\xb0\xdc: ";
const std::string kFatalTail =
    "\n\xb0\xb4 OK \xcd\xa3\xd6\xb9\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0, Cancel \xbc\xcc\xd0\xf8\xa1\xa3";

// The file as the disk holds it turns each line feed into CR LF.
std::string OnDisk(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Everything between the header block and the first message line.
struct Log {
  std::string bytes;
  // The text after the fixed header lines (where messages start).
  size_t BodyStart() const {
    // "<font color="#800080"><b>程式调试信息：</b></font><br>" ends the header.
    const std::string end =
        "<font color=\"#800080\"><b>\xb3\xcc\xca\xbd\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xa3\xba</b></font><br>";
    size_t at = bytes.find(end);
    return at == std::string::npos ? std::string::npos : at + end.size();
  }
};

char* F(const char* s) { return const_cast<char*>(s); }

TEST(DebugLog, HeaderLinesAndFooterByteForByte) {
  ScopedTempDir dir;
  SYSTEMTIME before;
  GetLocalTime(&before);
  CreateDebugMessageOutput();
  DebugMessage(F("value=%d"), 42);
  ErrorMessage(F("%s-%s"), "a", "b");
  InfoMessage(F(""));
  InfoMessage(F("two\nlines"));
  ReleaseDebugMessageOutput();

  std::string log = ReadFileBytes("Debug.htm");
  ASSERT_FALSE(log.empty());
  ASSERT_EQ(0u, log.find(kHead));
  size_t pos = kHead.size();

  // 程式执行时间： Y年M月D日 h:m:s<br>, nothing padded.
  char date[128];
  snprintf(date, sizeof date,
           "\xb3\xcc\xca\xbd\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\xa3\xba %d\xc4\xea%d\xd4\xc2%d\xc8\xd5 %d:",
           before.wYear, before.wMonth, before.wDay, before.wHour);
  ASSERT_EQ(pos, log.find(date, pos)) << log.substr(pos, 60);
  pos = log.find("<br>", pos) + 4;

  std::string cpuHead = "<br>" + kStars + "<br>" +
                        "<font color=\"#800080\"><b>CPU \xd0\xc5\xcf\xa2\xa3\xba</b></font><br>" +
                        std::string(GetCPUName()) + "\xb4\xa6\xc0\xed\xc6\xf7 ";  // 处理器
  ASSERT_EQ(pos, log.find(cpuHead, pos));
  pos += cpuHead.size();
  size_t mhz = log.find(" Mhz<br>", pos);
  ASSERT_NE(std::string::npos, mhz);
  int speed = atoi(log.substr(pos, mhz - pos).c_str());
  EXPECT_GT(speed, 100);
  pos = mhz + 8;

  std::string features =
      std::string(IsMMX() ? "\xb4\xa6\xc0\xed\xc6\xf7\xd6\xa7\xb3\xd6MMX\xd6\xb8\xc1\xee<br>"
                          : "\xb4\xa6\xc0\xed\xc6\xf7\xb2\xbb\xd6\xa7\xb3\xd6MMX\xd6\xb8\xc1\xee<br>") +
      (IsSIMD() ? "\xb4\xa6\xc0\xed\xc6\xf7\xd6\xa7\xb3\xd6SSE\xd6\xb8\xc1\xee<br>"
                : "\xb4\xa6\xc0\xed\xc6\xf7\xb2\xbb\xd6\xa7\xb3\xd6SSE\xd6\xb8\xc1\xee<br>") +
      kStars + "<br><br>" + "<br>" + kStars + "<br>" +
      "<font color=\"#800080\"><b>\xb3\xcc\xca\xbd\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xa3\xba</b></font><br>";
  ASSERT_EQ(pos, log.find(features, pos)) << log.substr(pos);
  pos += features.size();

  std::string lines = kDebugForm + "value=42<br>" + kErrorForm + "a-b<br>" + "<br>" + OnDisk("two\nlines<br>") +
                      kStars + "<br><br>" + OnDisk("\n\n");
  ASSERT_EQ(pos, log.find(lines, pos)) << log.substr(pos);
  pos += lines.size();

  // 程序执行时间：0:00:01 （概数）: the header's speed measurement takes about a second.
  std::string runHead = "\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\xa3\xba" "0:00:0";
  ASSERT_EQ(pos, log.find(runHead, pos)) << log.substr(pos);
  pos += runHead.size() + 1;
  std::string tail = " \xa3\xa8\xb8\xc5\xca\xfd\xa3\xa9<br>"
                     "<br>- \xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xca\xe4\xb3\xf6\xbd\xe1\xca\xf8 -<br>" +
                     OnDisk("</font></body>\n</html>");
  EXPECT_EQ(tail, log.substr(pos));
}

TEST(DebugLog, LinesWhileClosedAreDropped) {
  ScopedTempDir dir;
  DebugMessage(F("before"));
  EXPECT_FALSE(zelk::test::FileExists("Debug.htm"));
  CreateDebugMessageOutput();
  InfoMessage(F("inside"));
  ReleaseDebugMessageOutput();
  std::string closed = ReadFileBytes("Debug.htm");
  ErrorMessage(F("after"));
  ReleaseDebugMessageOutput();  // a second close does nothing
  EXPECT_EQ(closed, ReadFileBytes("Debug.htm"));
  EXPECT_EQ(std::string::npos, closed.find("before"));
  EXPECT_NE(std::string::npos, closed.find("inside<br>"));
}

TEST(DebugLog, UncreatableFileLeavesLogClosed) {
  ScopedTempDir dir;
  ASSERT_TRUE(CreateDirectoryA("Debug.htm", nullptr));  // a folder in the file's place
  CreateDebugMessageOutput();
  DebugMessage(F("dropped %d"), 1);
  ReleaseDebugMessageOutput();
  EXPECT_TRUE(GetFileAttributesA("Debug.htm") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(DebugLog, SecondCreateKeepsFirstHeader) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  InfoMessage(F("first"));
  CreateDebugMessageOutput();
  InfoMessage(F("second"));
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");
  EXPECT_EQ(0u, log.find(kHead));
  EXPECT_EQ(std::string::npos, log.find(kHead, 1)) << "header written twice";
  EXPECT_LT(log.find("first<br>"), log.find("second<br>"));
}

// Each text holds at most 255 bytes; a cut never splits a GBK character and
// keeps the line's closing "<br>".
TEST(DebugLog, LongMessagesAreBoundedAtCharacterBoundaries) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  std::string ascii(400, 'x');
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xd6\xd0";  // 中
  DebugMessage(F("%s"), ascii.c_str());
  InfoMessage(F("%s"), wide.c_str());
  InfoMessage(F("a%s"), wide.c_str());
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");
  size_t at = Log{log}.BodyStart();
  ASSERT_NE(std::string::npos, at);
  // 调试信息: (10 bytes) + 241 x + <br> = 255
  std::string l1 = kDebugForm + std::string(241, 'x') + "<br>";
  ASSERT_EQ(at, log.find(l1, at));
  at += l1.size();
  // 251 bytes of room: 125 whole characters (250 bytes), then <br>.
  std::string l2;
  for (int i = 0; i < 125; ++i) l2 += "\xd6\xd0";
  l2 += "<br>";
  ASSERT_EQ(at, log.find(l2, at));
  at += l2.size();
  // "a" + 125 characters = 251 bytes fits exactly.
  std::string l3 = "a" + l2;
  ASSERT_EQ(at, log.find(l3, at));
}

// Lines from several threads never interleave within a line.
TEST(DebugLog, ConcurrentLinesStayWhole) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  const int kThreads = 8, kLines = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) DebugMessage(F("T%d-%d-%s"), t, i, "payload-payload-payload");
    });
  }
  for (auto& th : threads) th.join();
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");
  size_t at = Log{log}.BodyStart();
  ASSERT_NE(std::string::npos, at);
  std::vector<int> next(kThreads, 0);
  int count = 0;
  for (;;) {
    if (log.compare(at, kDebugForm.size(), kDebugForm) != 0) break;
    size_t end = log.find("<br>", at);
    std::string body = log.substr(at + kDebugForm.size(), end - at - kDebugForm.size());
    int t = -1, i = -1;
    char rest[64] = {0};
    ASSERT_EQ(3, sscanf(body.c_str(), "T%d-%d-%63s", &t, &i, rest)) << body;
    ASSERT_STREQ("payload-payload-payload", rest);
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(next[t], i) << "lines of one thread keep their order";
    next[t] = i + 1;
    ++count;
    at = end + 4;
  }
  EXPECT_EQ(kThreads * kLines, count);
}

TEST(DebugLog, OutputDebugMessageWritesNothing) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  OutputDebugMessage(F("trace %d"), 7);
  ReleaseDebugMessageOutput();
  EXPECT_EQ(std::string::npos, ReadFileBytes("Debug.htm").find("trace"));
}

TEST(Failed, CancelReturnsMinusOneAndLogsTheBoxTextAsItStands) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  // A percent sign in the argument is shown and logged as it stands.
  long r = Failed(F("%s"), "100% sure %d");
  auto& boxes = answer.Wait();
  EXPECT_EQ(-1, r);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kFatalHead + "100% sure %d" + kFatalTail, boxes[0].text);
  EXPECT_EQ((1u << IDOK) | (1u << IDCANCEL), boxes[0].buttons);
  InfoMessage(F("still open"));
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");
  EXPECT_NE(std::string::npos, log.find(OnDisk(kErrorForm + kFatalHead + "100% sure %d" + kFatalTail + "<br>")));
  EXPECT_NE(std::string::npos, log.find("still open<br>"));
}

// The child: opens the log, logs, and fails; answered OK, it never returns.
TEST(Failed, DISABLED_ChildFailsWithLogOpen) {
  CreateDebugMessageOutput();
  InfoMessage(F("written before the box"));
  Failed(F("fatal %d"), 3);
  InfoMessage(F("after the box"));
}

TEST(Failed, OkEndsTheProcessWithMinusOneAndKeepsTheLog) {
  ScopedTempDir dir;
  zelk::test::BoxSeen box;
  DWORD code = zelk::test::RunChild("Failed.DISABLED_ChildFailsWithLogOpen", dir.path(), kFatalTitle, IDOK, &box);
  EXPECT_EQ(static_cast<DWORD>(-1), code);
  EXPECT_TRUE(box.seen);
  EXPECT_EQ(kFatalHead + "fatal 3" + kFatalTail, box.text);
  std::string log = ReadFileBytes(dir.File("Debug.htm"));
  EXPECT_NE(std::string::npos, log.find("written before the box<br>"));
  EXPECT_NE(std::string::npos, log.find(OnDisk(kErrorForm + kFatalHead + "fatal 3" + kFatalTail + "<br>")));
  EXPECT_EQ(std::string::npos, log.find("after the box"));
  EXPECT_EQ(std::string::npos, log.find("</html>")) << "no footer after OK";
}

TEST(Warning, ShowsAnOkBoxAndLogsNothing) {
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  BoxAnswerer answer("Zelk Game Engine <Warning>", IDOK);
  Warning(F("low on %s"), "memory");
  auto& boxes = answer.Wait();
  ASSERT_EQ(1u, boxes.size());
  // 警告: low on memory\n按 OK 继续程序的执行。
  EXPECT_EQ("\xbe\xaf\xb8\xe6: low on memory\n\xb0\xb4 OK \xbc\xcc\xd0\xf8\xb3\xcc\xd0\xf2\xb5\xc4\xd6\xb4\xd0\xd0\xa1\xa3",
            boxes[0].text);
  EXPECT_EQ(1u << IDOK, boxes[0].buttons);
  ReleaseDebugMessageOutput();
  EXPECT_EQ(std::string::npos, ReadFileBytes("Debug.htm").find("low on"));
}

// The first box shows the code; the second the system's text, or, for a code
// the system has no text for, still a text of its own.
TEST(LastError, ShowsTheCodeThenItsText) {
  const struct {
    DWORD code;
    const char* first;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "Socket Error of Result = 0x2 !!!"},
      {0x2abcdef0, "Socket Error of Result = 0x2abcdef0 !!!"},
  };
  for (const auto& c : cases) {
    BoxAnswerer first("Error information", IDOK);
    BoxAnswerer second("Error", IDOK);
    SetLastError(c.code);
    LastError();
    auto& a = first.Wait();
    auto& b = second.Wait();
    ASSERT_EQ(1u, a.size());
    EXPECT_EQ(c.first, a[0].text);
    ASSERT_EQ(1u, b.size());
    EXPECT_FALSE(b[0].text.empty()) << c.code;
  }
}

}  // namespace
