/*
 * Finds, checks and empties the directory that holds the preference store. Whether a store is
 * scratch or the player's rests on the marker file alone: startFresh moves an unmarked store into
 * a backup folder but deletes a marked one, then sees that the marker is there, and
 * keepAsPlayerStore takes it away. resetProgress runs those two in that order while it holds the
 * directory lock, so the emptied store counts as the player's from then on.
 */
#include "app/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <ostream>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/pref_store.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// Finding a single one of these counts as having a store, so a lone backup file is kept as
// progress too. A file under a name not listed here is neither moved nor deleted.
constexpr const char* kStoreFiles[] = {"prefs.txt", "prefs.txt.bak", "prefs.txt.tmp", "prefs.txt.damaged",
                                       "prefs.txt.bak.tmp"};
constexpr const char* kFreshMarker = "fresh-data";

// lstat does not follow links, so a symbolic link counts as present even when its target is gone.
bool present(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

fs::path dataDirOf(const Options& o) { return o.dataDir.empty() ? eng::defaultDataDir() : fs::path(o.dataDir); }

fs::path prefsFileOf(const Options& o) { return dataDirOf(o) / "prefs.txt"; }

bool checkDataDir(const fs::path& dir, std::string* error) {
  if (dir.empty()) {
    *error = "the data directory is an empty name";
    return false;
  }
  if (!eng::makePrivateDirectories(dir, error)) return false;
  // Creating or renaming entries in a directory takes search permission as well as write
  // permission, hence both bits.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    *error = dir.string() + " cannot be written to (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

std::optional<fs::path> startFresh(const fs::path& dir, std::string* error) {
  const fs::path marker = dir / kFreshMarker;
  bool any = false;
  for (const char* name : kStoreFiles) any = any || present(dir / name);
  fs::path movedTo;
  if (any && !present(marker)) {
    const std::string base = (dir / ("prefs-backup-" + utcStamp())).string();
    std::string name = base;
    // mkdir itself tests whether the name is free, leaving no gap between check and creation. A
    // second backup within the same second gets the suffix -2, and the attempts end after -99.
    for (int n = 2; ::mkdir(name.c_str(), 0700) != 0; ++n) {
      if (errno != EEXIST || n > 99) {
        *error = "cannot create " + name + " to keep the old progress in (" + std::strerror(errno) + ")";
        return std::nullopt;
      }
      name = base + "-" + std::to_string(n);
    }
    movedTo = name;
    for (const char* file : kStoreFiles) {
      const fs::path from = dir / file;
      if (present(from) && ::rename(from.c_str(), (movedTo / file).c_str()) != 0) {
        *error = "cannot move " + from.string() + " into " + movedTo.string() + " (" + std::strerror(errno) + ")";
        return std::nullopt;
      }
    }
  } else {
    // Reached for a marked store or when no store file exists; unlink on an absent name just
    // fails, and movedTo stays empty to say that nothing was kept.
    for (const char* file : kStoreFiles) ::unlink((dir / file).c_str());
  }
  // Should the marker fail, the next --fresh-data merely moves this scratch store aside.
  std::string markError;
  if (!present(marker)) eng::replaceFileAtomically(marker, "made by --fresh-data: the store here is scratch\n", {}, &markError);
  return movedTo;
}

void keepAsPlayerStore(const fs::path& dir) { ::unlink((dir / kFreshMarker).c_str()); }

int resetProgress(const Options& o, std::ostream& out, std::ostream& err) {
  const fs::path dir = dataDirOf(o);
  std::string error;
  pid_t holder = 0;
  auto lock = eng::DataDirLock::acquire(dir, &error, &holder);
  if (!lock) {
    err << "haulroad: --reset-progress: nothing was changed: " << error << "\n";
    return 1;
  }
  bool any = false;
  for (const char* name : kStoreFiles) any = any || present(dir / name);
  if (!any) {
    out << "haulroad: --reset-progress: there is no progress in " << dir.string() << " to reset\n";
    return 0;
  }
  // Has to be read before startFresh, which writes the marker for a player's store as well.
  const bool scratch = present(dir / kFreshMarker);
  auto movedTo = startFresh(dir, &error);
  if (!movedTo) {
    err << "haulroad: --reset-progress: " << error << "\n";
    return 1;
  }
  keepAsPlayerStore(dir);  // what is played from now on is the player's again
  if (scratch)
    out << "haulroad: --reset-progress: the store in " << dir.string()
        << " was a --fresh-data one, cleared without a backup\n";
  else
    out << "haulroad: --reset-progress: the progress that was in " << dir.string() << " is kept in "
        << movedTo->string() << "\n";
  return 0;
}

}  // namespace app
