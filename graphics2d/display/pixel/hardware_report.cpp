/*
 * Turns a plain record of capability bits and memory sizes into GBK text lines with HTML tags. Two
 * small formatters do the printing, one for a support word and one for a size in megabytes, and a
 * table drives the run of similar capability lines. The lines are appended in one fixed order with
 * no early exit, so their number is the same for every input.
 */
#include "graphics2d/display/pixel/hardware_report.h"

#include <stdio.h>

namespace zelk {

namespace {

const char kSupport[] = "Support!";
const char kFaild[] = "Faild!";

// The format must hold exactly one %s and no other conversion. A result longer than 511 bytes is
// cut by snprintf and still ends in a zero.
std::string Format(const char* format, const char* value) {
  char line[512];
  snprintf(line, sizeof line, format, value);
  return line;
}

// Takes a format with one %f, which prints six decimals: 268435456 bytes give 256.000000. The
// 32-bit counts passed in fit a double exactly, and a negative one would print with its sign.
std::string Megabytes(const char* format, double bytes) {
  char line[512];
  snprintf(line, sizeof line, format, bytes / 1048576.0);
  return line;
}

// Suits flags whose set bit means the feature is present; the 2D acceleration line has the
// opposite sense and so chooses its word itself.
const char* Has(uint32_t bits, uint32_t flag) { return (bits & flag) ? kSupport : kFaild; }

}  // namespace

// The last four lines share one font element, opened by the physical memory line and closed by the
// final one, so they have to stay together in this order.
std::vector<std::string> HardwareReportLines(const HardwareFacts& f) {
  std::vector<std::string> lines;
  // <br><font color="#800080">显示卡信息：</font><font face="Fixedsys">
  lines.push_back(
      "<br><font color=\"#800080\">\xcf\xd4\xca\xbe\xbf\xa8\xd0\xc5\xcf\xa2\xa3\xba</font><font "
      "face=\"Fixedsys\">");
  // 是否支持2D硬件加速 ………… %s (DDCAPS_NOHARDWARE means none)
  lines.push_back(Format("\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 "
                         "\xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
                         (f.caps & 0x02000000u) ? kFaild : kSupport));
  // Lines 3 to 7: a driver capability each, "Support!" when dwCaps has it.
  struct CapsLine {
    const char* format;
    uint32_t flag;
  };
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows: \xd6 directly before 2D or Blt would be read as one longer escape. A new text with 0
  // to 9 or A to F right after a GBK byte needs the same break.
  static const CapsLine kCapsLines[] = {
      // 是否支持2D Surface Blt硬件加速 ………… %s (DDCAPS_BLT)
      {"\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D Surface Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 "
       "\xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
       0x00000040u},
      // 是否支持顔色填充Blt硬件加速 ………… %s (DDCAPS_BLTCOLORFILL)
      {"\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xee\x86\xc9\xab\xcc\xee\xb3\xe4" "Blt\xd3\xb2\xbc\xfe\xbc\xd3"
       "\xcb\xd9 \xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
       0x04000000u},
      // 是否支持Blt硬件裁減 ………… %s (DDCAPS_CANCLIP)
      {"\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp \xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
       0x20000000u},
      // 是否支持Blt硬件裁減並拉伸 ………… %s (DDCAPS_CANCLIPSTRETCHED)
      {"\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp\x81K\xc0\xad\xc9\xec "
       "\xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
       0x40000000u},
      // 是否支持ColorKey Blt硬件加速 ………… %s (DDCAPS_COLORKEYHWASSIST)
      {"\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "ColorKey Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 "
       "\xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
       0x01000000u},
  };
  // Lines come out in table order, so moving an entry moves its line in the report.
  for (const CapsLine& line : kCapsLines) lines.push_back(Format(line.format, Has(f.caps, line.flag)));
  // 是否支持动态Gamma操作于Primary Surface ………… %s
  lines.push_back(Format("\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xb6\xaf\xcc\xacGamma\xb2\xd9\xd7\xf7\xd3"
                         "\xdaPrimary Surface \xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
                         f.gamma ? kSupport : kFaild));
  // 是否支持Gamma校准操作 ………… %s (DDCAPS2_CANCALIBRATEGAMMA)
  lines.push_back(Format("\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6Gamma\xd0\xa3\xd7\xbc\xb2\xd9\xd7\xf7 "
                         "\xa1\xad\xa1\xad\xa1\xad\xa1\xad %s",
                         Has(f.caps2, 0x00100000u)));
  // <font color="#800080"><b>存储器信息：</b></font>
  lines.push_back(
      "<font color=\"#800080\"><b>\xb4\xe6\xb4\xa2\xc6\xf7\xd0\xc5\xcf\xa2\xa3\xba</b></font>");
  // <font face="Fixedsys">系统物理存储器 …………………… %f
  lines.push_back(Megabytes("<font face=\"Fixedsys\">\xcf\xb5\xcd\xb3\xce\xef\xc0\xed\xb4\xe6\xb4\xa2"
                            "\xc6\xf7 \xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad"
                            "\xa1\xad %f",
                            static_cast<double>(f.totalPhys)));
  // 当前系统可用物理存储器 ………… %f
  lines.push_back(Megabytes("\xb5\xb1\xc7\xb0\xcf\xb5\xcd\xb3\xbf\xc9\xd3\xc3\xce\xef\xc0\xed\xb4"
                            "\xe6\xb4\xa2\xc6\xf7 \xa1\xad\xa1\xad\xa1\xad\xa1\xad %f",
                            static_cast<double>(f.availPhys)));
  // 视频存储器 ………………………… %f
  lines.push_back(Megabytes("\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6\xf7 \xa1\xad\xa1\xad\xa1\xad\xa1"
                            "\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad %f",
                            static_cast<double>(f.videoTotal)));
  // 当前可用视频存储器 ……………… %f</font><br>
  lines.push_back(Megabytes("\xb5\xb1\xc7\xb0\xbf\xc9\xd3\xc3\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6"
                            "\xf7 \xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad\xa1\xad %f</font><br>",
                            static_cast<double>(f.videoFree)));
  return lines;
}

}  // namespace zelk
