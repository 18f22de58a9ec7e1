// One game at a time per data directory: two processes committing to one store would
// each replace the other's file every frame.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class DataDirLock {
 public:
  // Takes the lock "<dir>/prefs.lock" (creating the directory if needed). On failure
  // returns null and sets `error`; `holder` is then the process that holds it (0 when
  // the lock could not be taken for another reason).
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string* error,
                                              pid_t* holder);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
