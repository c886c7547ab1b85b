// The zip package behind iFilePackage, read through minizip.
#ifndef ZELK_CORE_FILE_PACKAGE_H
#define ZELK_CORE_FILE_PACKAGE_H

#include "ZelkCore.h"

namespace zelk {

class CFilePackage : public iFilePackage {
 public:
  CFilePackage();
  ~CFilePackage() override;
  CFilePackage(const CFilePackage&) = delete;
  CFilePackage& operator=(const CFilePackage&) = delete;

  void Open(const char* path) override;
  bool LocateFile(const char* name) override;
  long GetCurrentFileSize() override;
  long ReadCurrentFile(unsigned char* buffer, int* size) override;
  void Reserved5() override;
  char* GetPackageName() override;

 private:
  // Reports a call on a package without an archive; true when one is open.
  bool CheckOpen();

  void* archive_ = nullptr;  // unzFile
  char name_[256] = {0};
};

}  // namespace zelk

#endif
