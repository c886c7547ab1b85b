/*
 * Puts file access around IniText: lookups and edits are forwarded to text_, and the files are
 * read and written here. Load remembers the name and replaces the text, edits stay in memory until
 * Save, and Close drops the text but keeps the name.
 */
#include "core/ini_file.h"

#include <stdio.h>

#include <vector>

#include "core/file_source.h"

iIniFile::iIniFile() {}
iIniFile::iIniFile(const iIniFile&) {}
iIniFile::~iIniFile() {}
iIniFile& iIniFile::operator=(const iIniFile&) { return *this; }

iIniFile* CreateIniFile() { return new CIniFile; }

iIniFile* CreateIniFile(char* name, iFilePackage* package) {
  CIniFile* ini = new CIniFile;
  // The result is dropped: a failed load still returns an object, only without entries.
  ini->Load(name, package);
  return ini;
}

char* CIniFile::GetData() { return text_.Data(); }

int CIniFile::GetLineNumber(int pos) { return text_.LineNumber(pos); }

// The old text goes before the read, so a failed load does not keep it. An empty file also returns
// false.
bool CIniFile::Load(char* name, iFilePackage* package) {
  fileName_ = name ? name : "";
  text_.Clear();
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(name, package, bytes)) {
    // A missing entry leaves no text; a missing disk file the text of an empty one.
    if (!package) text_.Assign(nullptr, 0);
    return false;
  }
  // A text too large to hold loads as none.
  return text_.Assign(bytes.data(), bytes.size()) && !bytes.empty();
}

void CIniFile::Close() { text_.Clear(); }

bool CIniFile::Save(char* name) {
  const char* path = name ? name : fileName_.c_str();
  // Opening empties an existing file at once; binary mode keeps the line ends as they are in the
  // text.
  FILE* file = fopen(path, "wb");
  if (!file) return false;
  size_t len = static_cast<size_t>(text_.Length());
  bool written = len == 0 || fwrite(text_.Data(), 1, len, file) == len;
  // fclose comes first so that the file is closed even after a short write; its own failure also
  // fails the save.
  return fclose(file) == 0 && written;
}

int CIniFile::ReadIntAt(char* section, int index) { return text_.ReadIntAt(section, index); }
int CIniFile::ReadInt(char* section, char* key) { return text_.ReadInt(section, key); }
char* CIniFile::ReadStringAt(char* section, int index) { return text_.ReadStringAt(section, index); }
char* CIniFile::ReadString(char* section, char* key) { return text_.ReadString(section, key); }
char* CIniFile::ReadKeyAt(char* section, int index) { return text_.ReadKeyAt(section, index); }

bool CIniFile::WriteString(char* section, char* key, char* value) {
  return text_.WriteString(section, key, value);
}

bool CIniFile::WriteInt(char* section, char* key, int value) {
  return text_.WriteInt(section, key, value);
}

int CIniFile::GetKeyCount(char* section) { return text_.KeyCount(section); }
int CIniFile::FindSectionEnd(char* section) { return text_.FindSectionEnd(section); }
