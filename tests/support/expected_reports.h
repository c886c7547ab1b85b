// The library's report texts as the tests expect them, GBK bytes written out
// by hand (never taken from the library).
#ifndef ZELK_TESTS_EXPECTED_REPORTS_H
#define ZELK_TESTS_EXPECTED_REPORTS_H

#include <string>

namespace zelk::test {

// Zelk Game Engine <致命错误>
inline const std::string kFatalTitle = "Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>";

// The box text of Failed: 失败: %s\n按 OK 停止程序执行, Cancel 继续。
inline std::string FatalBox(const std::string& message) {
  return "\xca\xa7\xb0\xdc: " + message +
         "\n\xb0\xb4 OK \xcd\xa3\xd6\xb9\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0, Cancel \xbc\xcc\xd0\xf8\xa1\xa3";
}

// 文件〈NAME〉无法从〈PACKAGE〉压缩包中打开! 如果继续执行,可能产生无法确定的错误!
inline std::string MissingEntryText(const std::string& name, const std::string& package) {
  return "\xce\xc4\xbc\xfe\xa1\xb4" + name + "\xa1\xb5\xce\xde\xb7\xa8\xb4\xd3\xa1\xb4" + package +
         "\xa1\xb5\xd1\xb9\xcb\xf5\xb0\xfc\xd6\xd0\xb4\xf2\xbf\xaa! \xc8\xe7\xb9\xfb\xbc\xcc\xd0\xf8\xd6\xb4"
         "\xd0\xd0,\xbf\xc9\xc4\xdc\xb2\xfa\xc9\xfa\xce\xde\xb7\xa8\xc8\xb7\xb6\xa8\xb5\xc4\xb4\xed\xce\xf3!";
}

// 文件〈NAME〉无法打开! 如果继续执行,可能产生无法确定的错误!
inline std::string MissingFileText(const std::string& name) {
  return "\xce\xc4\xbc\xfe\xa1\xb4" + name + "\xa1\xb5\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa! \xc8\xe7\xb9\xfb\xbc\xcc"
         "\xd0\xf8\xd6\xb4\xd0\xd0,\xbf\xc9\xc4\xdc\xb2\xfa\xc9\xfa\xce\xde\xb7\xa8\xc8\xb7\xb6\xa8\xb5\xc4"
         "\xb4\xed\xce\xf3!";
}

// How many times `needle` stands in `hay` (a log's lines, say).
inline size_t Occurrences(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace zelk::test

#endif
