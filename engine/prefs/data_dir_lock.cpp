#include "engine/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/prefs/atomic_file.h"

namespace eng {

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir, std::string* error,
                                                  pid_t* holder) {
  *holder = 0;
  if (!makePrivateDirectories(dir, error)) return nullptr;
  const std::string path = (dir / "prefs.lock").string();
  // flock belongs to the open file, so it goes when the process does, however it ends:
  // a crash never leaves the directory locked.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot open " + path + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A file system without locks (some network ones) must not cost the player their
    // saves: only a lock another game holds stops this one.
    if (errno != EWOULDBLOCK) return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    long pid = 0;
    if (n > 0) std::from_chars(buf, buf + n, pid);
    *holder = pid_t(pid);
    *error = path + " is held by " + (pid > 0 ? "process " + std::to_string(pid) : "another process");
    ::close(fd);
    return nullptr;
  }
  // Says who holds it, for the message of the next one to try.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds all the same; only the holder's name is missing.
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace eng
