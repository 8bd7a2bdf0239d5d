#pragma once
// An SQLite file layer for tests: it passes everything to the system's default layer and calls
// a function after every write a file of it takes (the database, its write-ahead log). At that
// moment the files on disk are what a SIGKILL there would leave, so a test can copy them and
// look at what a restart would read. While an instance lives it is SQLite's default layer:
// connections opened meanwhile go through it.
#include <sqlite3.h>

#include <functional>

namespace testsupport {

class WriteWatchVfs {
 public:
  explicit WriteWatchVfs(std::function<void()> afterWrite) {
    base_ = sqlite3_vfs_find(nullptr);
    onWrite_ = std::move(afterWrite);
    vfs_ = *base_;
    vfs_.zName = "write-watch";
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~WriteWatchVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    onWrite_ = nullptr;
  }
  WriteWatchVfs(const WriteWatchVfs&) = delete;
  WriteWatchVfs& operator=(const WriteWatchVfs&) = delete;

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, right behind this one
  };

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    const int rc = base_->xOpen(base_, name, f->real, flags, outFlags);
    if (f->real->pMethods) {
      methods_ = *f->real->pMethods;
      methods_.xClose = &Close;
      methods_.xRead = [](sqlite3_file* x, void* p, int n, sqlite3_int64 o) { return Real(x)->pMethods->xRead(Real(x), p, n, o); };
      methods_.xWrite = &Write;
      methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return Real(x)->pMethods->xTruncate(Real(x), n); };
      methods_.xSync = [](sqlite3_file* x, int flags) { return Real(x)->pMethods->xSync(Real(x), flags); };
      methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return Real(x)->pMethods->xFileSize(Real(x), n); };
      methods_.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
      methods_.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
      methods_.xCheckReservedLock = [](sqlite3_file* x, int* r) { return Real(x)->pMethods->xCheckReservedLock(Real(x), r); };
      methods_.xFileControl = [](sqlite3_file* x, int op, void* a) { return Real(x)->pMethods->xFileControl(Real(x), op, a); };
      methods_.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
      methods_.xDeviceCharacteristics = [](sqlite3_file* x) { return Real(x)->pMethods->xDeviceCharacteristics(Real(x)); };
      if (methods_.iVersion >= 2) {
        methods_.xShmMap = [](sqlite3_file* x, int pg, int size, int extend, void volatile** p) {
          return Real(x)->pMethods->xShmMap(Real(x), pg, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* x, int o, int n, int flags) { return Real(x)->pMethods->xShmLock(Real(x), o, n, flags); };
        methods_.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
        methods_.xShmUnmap = [](sqlite3_file* x, int del) { return Real(x)->pMethods->xShmUnmap(Real(x), del); };
      }
      if (methods_.iVersion >= 3) {
        methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) { return Real(x)->pMethods->xFetch(Real(x), o, n, p); };
        methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) { return Real(x)->pMethods->xUnfetch(Real(x), o, p); };
      }
      f->base.pMethods = &methods_;
    }
    return rc;
  }

  static int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    const int rc = real->pMethods->xClose(real);
    file->pMethods = nullptr;
    return rc;
  }

  static int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    const int rc = Real(file)->pMethods->xWrite(Real(file), data, size, offset);
    if (rc == SQLITE_OK && onWrite_ && !inside_) {
      inside_ = true;  // what the function opens itself is not watched
      onWrite_();
      inside_ = false;
    }
    return rc;
  }

  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
  static inline std::function<void()> onWrite_;
  static inline bool inside_ = false;
};

}  // namespace testsupport
