#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;
namespace {

CommitStepHook stepHook = nullptr;

// Every call that changes the disk during a commit passes here first, so a test can end
// the process at exactly that point.
void step(const char* what) {
  if (stepHook) stepHook(what);
}

std::string why(int err) { return std::strerror(err); }

std::string plus(const fs::path& p, const char* suffix) {
  std::string s = p.string();
  s += suffix;
  return s;
}

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    step("write");
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

// Creates `path` as a new file only the user can read. Never opens what is already
// there: a link planted under the name would otherwise be followed and its target
// overwritten. What is there is a leftover of a commit cut short (or a planted link),
// so it is removed (the link itself, not its target) and the creation tried again.
int createPrivate(const std::string& path) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  step("create");
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0 && errno == EEXIST) {
    step("unlink");
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
      step("create");
      fd = ::open(path.c_str(), flags, 0600);
    }
  }
  // The umask may have taken bits away; none can have been added, but say it exactly.
  if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = err;
    return -1;
  }
  return fd;
}

// Writes `data` to a new file at `path` and flushes it to the disk.
bool writeFlushed(const std::string& path, std::string_view data, std::string* error) {
  const int fd = createPrivate(path);
  if (fd < 0) {
    *error = "cannot create " + path + " (" + why(errno) + ")";
    return false;
  }
  bool ok = writeAll(fd, data);
  if (ok) {
    step("fsync");
    ok = ::fsync(fd) == 0;
  }
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    *error = "cannot write " + path + " (" + why(err) + ")";
    ::unlink(path.c_str());
  }
  return ok;
}

// The backup must exist under its name before the main file is replaced, and the main
// file must never be missing, so the backup is made beside it and renamed into place.
bool keepBackup(const fs::path& file, const fs::path& backup, std::string* error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // nothing to keep
  const std::string staging = plus(backup, ".tmp");
  step("unlink");
  ::unlink(staging.c_str());
  step("link");
  if (::link(file.c_str(), staging.c_str()) == 0) {
    // A file written by an older version may be readable by others; its backup is not.
    ::chmod(staging.c_str(), 0600);
  } else {
    // Some file systems have no hard links: copy instead.
    std::string text, readError;
    if (readWholeFile(file, size_t(st.st_size) + 1, &text, &readError) != ReadResult::ok) {
      *error = "cannot back up " + file.string() + " (" + readError + ")";
      return false;
    }
    if (!writeFlushed(staging, text, error)) return false;
  }
  step("rename");
  if (::rename(staging.c_str(), backup.c_str()) != 0) {
    *error = "cannot rename " + staging + " to " + backup.string() + " (" + why(errno) + ")";
    ::unlink(staging.c_str());
    return false;
  }
  return true;
}

bool flushDirectory(const fs::path& dir, std::string* error) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open directory " + dir.string() + " (" + why(errno) + ")";
    return false;
  }
  // Some file systems cannot flush a directory (EINVAL); their renames are as safe as
  // they get.
  step("fsync");
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  if (!ok) *error = "cannot flush directory " + dir.string() + " (" + why(err) + ")";
  return ok;
}

}  // namespace

ReadResult readWholeFile(const fs::path& file, size_t limit, std::string* out, std::string* error) {
  out->clear();
  // O_NONBLOCK so a FIFO put in the file's place cannot hang the start of the game.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return ReadResult::missing;  // no such file can be there
    *error = "cannot open (" + why(errno) + ")";
    return ReadResult::failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::ok;
  if (::fstat(fd, &st) != 0) {
    *error = "cannot stat (" + why(errno) + ")";
    result = ReadResult::failed;
  } else if (S_ISDIR(st.st_mode)) {
    *error = "is a directory, not a file";
    result = ReadResult::failed;
  } else if (!S_ISREG(st.st_mode)) {
    *error = "is not a regular file";
    result = ReadResult::failed;
  } else if (uint64_t(st.st_size) > limit) {
    *error = "file too large (" + std::to_string(st.st_size) + " bytes, limit " +
             std::to_string(limit) + ")";
    result = ReadResult::failed;
  } else {
    out->resize(size_t(st.st_size));
    size_t got = 0;
    for (;;) {
      if (got == out->size()) {
        // The file may have grown since fstat; read on, up to the limit.
        if (out->size() > limit) break;
        out->resize(std::min(limit + 1, out->size() * 2 + 4096));
      }
      const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        *error = "read error (" + why(errno) + ")";
        result = ReadResult::failed;
        break;
      }
      if (n == 0) break;
      got += size_t(n);
    }
    out->resize(got);
    if (result == ReadResult::ok && got > limit) {
      *error = "file too large (more than " + std::to_string(limit) + " bytes)";
      result = ReadResult::failed;
    }
  }
  ::close(fd);
  if (result != ReadResult::ok) out->clear();
  return result;
}

bool replaceFileAtomically(const fs::path& file, std::string_view data, const fs::path& backup,
                           std::string* error) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  if (!makePrivateDirectories(dir, error)) return false;
  const std::string staging = plus(file, ".tmp");
  if (!writeFlushed(staging, data, error)) return false;
  if (!backup.empty() && !keepBackup(file, backup, error)) {
    ::unlink(staging.c_str());
    return false;
  }
  // rename replaces the name itself: a link at `file` is replaced, its target untouched.
  step("rename");
  if (::rename(staging.c_str(), file.c_str()) != 0) {
    *error = "cannot rename " + staging + " to " + file.string() + " (" + why(errno) + ")";
    ::unlink(staging.c_str());
    return false;
  }
  return flushDirectory(dir, error);
}

bool makePrivateDirectories(const fs::path& dir, std::string* error) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    *error = dir.string() + " is not a directory";
    return false;
  }
  // Only the parts made here are made private; the user's own folders above stay as
  // they are.
  fs::path made;
  for (const fs::path& part : dir) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0) {
      ::chmod(made.c_str(), 0700);  // whatever the umask took away
    } else if (errno != EEXIST) {
      *error = "cannot create directory " + made.string() + " (" + why(errno) + ")";
      return false;
    }
  }
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = dir.string() + " is not a directory";
    return false;
  }
  return true;
}

void setCommitStepHook(CommitStepHook hook) { stepHook = hook; }

bool moveAside(const fs::path& from, const fs::path& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // An older set-aside copy of another kind (file vs directory) is in the way.
  std::error_code ec;
  fs::remove_all(to, ec);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = why(errno);
  return false;
}

}  // namespace eng
