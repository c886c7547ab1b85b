// CIniFile: the exported INI object, the text engine with file loading and
// saving.
#ifndef ZELK_CORE_INI_FILE_H
#define ZELK_CORE_INI_FILE_H

#include <string>

#include "ZelkCore.h"
#include "core/ini_text.h"

class CIniFile : public iIniFile {
 public:
  CIniFile() = default;
  ~CIniFile() override = default;

  char* GetData() override;
  int GetLineNumber(int pos) override;
  bool Load(char* name, iFilePackage* package) override;
  void Close() override;
  bool Save(char* name) override;
  int ReadIntAt(char* section, int index) override;
  int ReadInt(char* section, char* key) override;
  char* ReadStringAt(char* section, int index) override;
  char* ReadString(char* section, char* key) override;
  char* ReadKeyAt(char* section, int index) override;
  bool WriteString(char* section, char* key, char* value) override;
  bool WriteInt(char* section, char* key, int value) override;
  int GetKeyCount(char* section) override;
  int FindSectionEnd(char* section) override;

 private:
  // The name of the last Load, kept whole so that Save writes back to it.
  std::string fileName_;
  zelk::IniText text_;
};

#endif
