// ZF_CreateFont: the font file read by the package-or-disk rule, with its
// reports.
#include <vector>

#include "ZelkCore.h"
#include "core/file_source.h"
#include "core/font_file.h"

namespace {

// "字库版本不符合！"
char kOtherVersion[] = "\xd7\xd6\xbf\xe2\xb0\xe6\xb1\xbe\xb2\xbb\xb7\xfb\xba\xcf\xa3\xa1";
// "字库〈%s〉载入成功！"
char kLoaded[] = "\xd7\xd6\xbf\xe2\xa1\xb4%s\xa1\xb5\xd4\xd8\xc8\xeb\xb3\xc9\xb9\xa6\xa3\xa1";

}  // namespace

tagFont* ZF_CreateFont(char* name, iFilePackage* package) {
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(name, package, bytes)) return nullptr;
  tagFont* font = new tagFont;
  zelk::FontRead read = zelk::ReadFontFile(bytes.data(), bytes.size(), font);
  // Too short for its header, or too large for a copy this process can hold.
  if (read == zelk::FontRead::kTooShort || read == zelk::FontRead::kNoMemory) {
    delete font;
    return nullptr;
  }
  // Only reported: the font is still built from the file.
  if (read == zelk::FontRead::kOtherVersion) Failed(kOtherVersion);
  InfoMessage(kLoaded, name);
  return font;
}
