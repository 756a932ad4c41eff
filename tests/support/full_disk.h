/*
 * Puts a thin SQLite VFS in front of the default one. Constructing the object registers it as
 * default, so a later connection comes through open, which has the real file system open the file
 * and hands SQLite a method table of forwarders. Each forwarder finds the real file behind
 * SQLite's handle and passes the call on; write alone first consults the shared full flag. The
 * object must outlive the connections opened through it, because their files point back to its
 * method table and flag.
 */
#pragma once

// A disk that fills up, for the local database: an SQLite file system over
// the default one that refuses every write with SQLITE_FULL while full() is
// set, as a file system with no room left does (reads go on). Installed as
// the default, it serves the connections opened while it is in place.
//
//   testing_support::FullDisk disk;   // databases opened from now on use it
//   disk.setFull(true);               // every write fails: SQLITE_FULL
//   disk.setFull(false);              // room again

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testing_support {

class FullDisk {
public:
  FullDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps its other entries, such as deleting a file or checking that it
    // exists, working unchanged.
    vfs_ = *base_;
    vfs_.zName = "full_disk";
    // SQLite allocates this many bytes per open file, enough for the File header and the real file
    // right behind it: with a 16-byte header and a 120-byte real file, 136.
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDisk::open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDisk() {
    // Unregister before the members go away, then make the former default the default again
    // explicitly.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  // SQLite holds the addresses of vfs_ and methods_, and pAppData holds this, so the object must
  // stay where it was built.
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void setFull(bool on) { full_ = on; }
  bool full() const { return full_; }
  // Writes refused while full.
  int refusedWrites() const { return refused_; }

private:
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and of() casts it straight
    // back to File.
    sqlite3_file base;
    FullDisk* disk;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return of(f)->real(); }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    File* f = of(file);
    // Clears pMethods too, so after a failed open SQLite sees no methods and does not call close.
    std::memset(f, 0, sizeof(File));
    f->disk = disk;
    // Passes base_ rather than vfs, whose pAppData now holds the FullDisk instead of the real
    // VFS's own data.
    const int rc = disk->base_->xOpen(disk->base_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    const int version = f->real()->pMethods ? f->real()->pMethods->iVersion : 1;
    // Never claims more than the real file offers, so SQLite does not call shared memory (version
    // 2) or fetch (version 3) entries it lacks. A real version 1 stays 1; a 4 becomes 3, the most
    // this table fills.
    disk->methods_.iVersion = version < 3 ? version : 3;
    f->base.pMethods = &disk->methods_;
    return SQLITE_OK;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), p, n, at);
  }
  static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    // A refused write never reaches the real file, so its contents stay as they were. Truncate and
    // sync still go through while full.
    if (of(f)->disk->full_) {
      ++of(f)->disk->refused_;
      return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), p, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
  static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
  static int checkReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
  static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
  static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{3,
                              &close,
                              &read,
                              &write,
                              &truncate,
                              &sync,
                              &fileSize,
                              &lock,
                              &unlock,
                              &checkReservedLock,
                              &fileControl,
                              &sectorSize,
                              &deviceCharacteristics,
                              &shmMap,
                              &shmLock,
                              &shmBarrier,
                              &shmUnmap,
                              &fetch,
                              &unfetch};
  // Atomic, so a test can flip the flag while a connection writes on another thread.
  std::atomic<bool> full_{false};
  std::atomic<int> refused_{0};
};

}  // namespace testing_support
