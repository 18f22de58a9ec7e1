// The preference store in memory, and its loading and committing. The text format is
// described in pref_format.cpp, the crash-safe write in atomic_file.cpp.
#include "engine/prefs/pref_store.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/prefs/atomic_file.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Keeps preferences in two maps: entries_, which goes to disk, and session_, whose held keys
// shadow it and are never written. Reads go through lookup(), which tries session_ first; setters
// and deleteKey() likewise divert to a held key before touching entries_. Changes to entries_ set
// dirty_, which commit() needs before it serializes and replaces the file, and visible changes
// take a new revision number so that cached readings know to refresh. Loading runs in the
// constructor, falls back to the backup, and queues its reports until setReporter() or
// destruction.
std::string describe(const std::string& error) {
  // Parse errors start with their line ("line 7: ..."), read errors do not.
  return error.starts_with("line ") ? " " + error : ": " + error;
}

}  // namespace

// Numbers start at 1, so 0 stays free for PrefReading to mean "nothing read yet". Relaxed order is
// enough because only uniqueness matters; no other data is published through the counter.
uint64_t PrefStore::Revision::next() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

PrefStore::Revision& PrefStore::Revision::operator=(Revision&& o) noexcept {
  if (this != &o) {
    value = o.value;
    // The source's contents have moved away, so it must not keep a number that now stands for this
    // store's contents.
    o.value = next();
  }
  return *this;
}

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
  try {
    load();
  } catch (const std::exception& e) {
    // Drops whatever a load that threw had put in place. With dirty_ false, the empty store is not
    // written until something changes.
    entries_.clear();
    dirty_ = false;
    held_.lines.push_back("prefs: " + file_.string() + ": cannot load (" + e.what() +
                          "), starting empty");
  }
}

// Returns null for an absent key. A held key with an empty optional also gives null, hiding any
// stored value beneath it. The pointer refers into the maps, so use it before the entry is changed
// or erased.
const PrefStore::Entry* PrefStore::lookup(std::string_view key) const {
  if (!session_.empty())
    if (const auto held = session_.find(key); held != session_.end()) return held->second ? &*held->second : nullptr;
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

int32_t PrefStore::getInt(std::string_view key, int32_t def) const {
  const Entry* e = lookup(key);
  // get_if gives null on a type mismatch and nothing is converted: a stored string "2" read with
  // getInt(key, 5) gives 5.
  const auto* v = e ? std::get_if<int32_t>(e) : nullptr;
  return v ? *v : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  const Entry* e = lookup(key);
  const auto* v = e ? std::get_if<std::string>(e) : nullptr;
  return v ? *v : std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const { return lookup(key) != nullptr; }

bool PrefStore::hasInt(std::string_view key) const {
  const Entry* e = lookup(key);
  return e && std::holds_alternative<int32_t>(*e);
}

bool PrefStore::hasString(std::string_view key) const {
  const Entry* e = lookup(key);
  return e && std::holds_alternative<std::string>(*e);
}

// A write to a held key changes the held value only.
bool PrefStore::writeHeld(std::string_view key, Entry v) {
  if (session_.empty()) return false;
  const auto held = session_.find(key);
  if (held == session_.end()) return false;
  held->second = std::move(v);
  // dirty_ stays as it was, since held values never reach the file.
  revision_.bump();
  return true;
}

// Writing the value a key already holds changes nothing, so it costs no disk write:
// components may well store the same flag every frame.
void PrefStore::setInt(std::string_view key, int32_t v) {
  if (writeHeld(key, v)) return;
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), v);
  } else {
    const auto* old = std::get_if<int32_t>(&it->second);
    // Only the same type and value counts as unchanged: int 2 over int 2 returns here, while int 2
    // over the string "2" replaces the entry and marks the store dirty.
    if (old && *old == v) return;
    it->second = v;
  }
  dirty_ = true;
  revision_.bump();
}

void PrefStore::setString(std::string_view key, std::string_view v) {
  if (writeHeld(key, std::string(v))) return;
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::string(v));
  } else {
    auto* old = std::get_if<std::string>(&it->second);
    if (old && *old == v) return;
    if (old)
      old->assign(v);
    else
      it->second = std::string(v);
  }
  dirty_ = true;
  revision_.bump();
}

void PrefStore::deleteKey(std::string_view key) {
  if (const auto held = session_.find(key); held != session_.end()) {
    // The hold stays in place but empty. Erasing it from session_ would let the stored value show
    // through again.
    held->second.reset();
    revision_.bump();
    return;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
  revision_.bump();
}

void PrefStore::holdForSession(std::string_view key, Entry value) {
  // Holding a key again replaces the earlier hold, including one emptied by deleteKey().
  session_.insert_or_assign(std::string(key), std::optional<Entry>(std::move(value)));
  revision_.bump();
}

PrefStore PrefStore::readOnlyCopy(const fs::path& file, std::string* note) {
  // The copy has an empty file_, so even a commit() on it writes nothing to disk.
  PrefStore copy;
  std::string text, error;
  const auto from = [&](const fs::path& f) {
    const ReadResult r = readWholeFile(f, kMaxFileBytes, &text, &error);
    if (r != ReadResult::ok) return r;
    if (auto parsed = parse(text, &error)) {
      copy.entries_ = std::move(*parsed);
      return ReadResult::ok;
    }
    return ReadResult::failed;
  };
  fs::path backup = file;
  backup += ".bak";
  const ReadResult main = from(file);
  if (main == ReadResult::ok) return copy;
  // The main file's reason is put into words now because reading the backup reuses `error`.
  const std::string why = main == ReadResult::missing ? std::string(" is missing") : describe(error);
  error.clear();
  const ReadResult old = from(backup);
  // When both files are missing, as on a first run, neither branch runs and `note` is left alone.
  if (old == ReadResult::ok)
    *note = file.string() + why + ", read from its backup " + backup.string();
  else if (main == ReadResult::failed || old == ReadResult::failed)
    *note = file.string() + why + (old == ReadResult::failed ? "; backup " + backup.string() + describe(error) : "") +
            "; read as empty";
  return copy;
}

void PrefStore::deleteAll() {
  // Held keys are emptied rather than dropped, so they read as absent for the rest of the run.
  // Unlike deleteKey() on a held key, this clears the stored entries too.
  for (auto& held : session_) held.second.reset();
  revision_.bump();
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

bool PrefStore::commit() {
  if (!dirty_) return true;
  if (file_.empty()) {  // in memory only
    dirty_ = false;
    return true;
  }
  std::string error;
  try {
    // An empty path means no backup is made, so a main file known to be damaged cannot replace the
    // good ".bak".
    const fs::path backup = mainIsGood_ ? sibling(".bak") : fs::path();
    const std::string text = serialize(entries_);
    if (text.size() > kMaxFileBytes) {
      // No size in the text: it would differ every frame and defeat the report-once rule.
      error = "the store has grown past " + std::to_string(kMaxFileBytes) +
              " bytes, more than a start can read back; the last saved file is kept";
    } else if (replaceFileAtomically(file_, text, backup, &error)) {
      // Cleared only after the replacement succeeded; after a failure or an exception it stays
      // set, and the next commit tries again.
      dirty_ = false;
      mainIsGood_ = true;
      // Forgetting the old error lets the same fault be reported again if it returns after a good
      // save.
      lastWriteError_.clear();
      return true;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error != lastWriteError_) {
    reportLine("prefs: cannot save " + file_.string() + ": " + error +
               "; changes kept in memory, retrying at the next commit");
    lastWriteError_ = error;
  }
  return false;
}

void PrefStore::setReporter(std::function<void(const std::string&)> r) {
  // Must come before the loop, since reportLine() sends the waiting lines to report_. They are
  // swapped out first, so each is handed over once.
  report_ = std::move(r);
  std::vector<std::string> early;
  early.swap(held_.lines);
  for (const auto& line : early) reportLine(line);
}

PrefStore::HeldReports& PrefStore::HeldReports::operator=(HeldReports&& o) noexcept {
  if (this != &o) {
    // This object's own waiting lines would be lost when overwritten, so they are printed first.
    flushToStderr();
    lines = std::move(o.lines);
    // Leaves the source nothing to print when it is destroyed.
    o.lines.clear();
  }
  return *this;
}

PrefStore::HeldReports::~HeldReports() { flushToStderr(); }

void PrefStore::HeldReports::flushToStderr() noexcept {
  for (const auto& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  lines.clear();
}

void PrefStore::reportLine(const std::string& msg) {
  if (report_) {
    try {
      report_(msg);
    } catch (...) {
      // A broken reporter must not take the store down with it.
    }
    return;
  }
  std::fprintf(stderr, "%s\n", msg.c_str());
}

fs::path PrefStore::sibling(const char* suffix) const {
  fs::path p = file_;
  // Appends to the whole name without a separator or replacing the extension: "a/prefs.txt" with
  // ".bak" gives "a/prefs.txt.bak".
  p += suffix;
  return p;
}

// Runs in the constructor, before any reporter is set: reports are held for it.
void PrefStore::load() {
  entries_.clear();
  dirty_ = false;
  mainIsGood_ = true;
  if (file_.empty()) return;
  const fs::path backup = sibling(".bak");
  const std::string name = file_.string();

  // Loads the backup into the store; on failure says why in `error`.
  const auto useBackup = [&](std::string* error) {
    std::string text;
    const ReadResult r = readWholeFile(backup, kMaxFileBytes, &text, error);
    // No "backup ..." text is added for a missing backup; the callers take an empty error text to
    // mean that there was none.
    if (r == ReadResult::missing) return false;
    if (r == ReadResult::ok) {
      if (auto parsed = parse(text, error)) {
        entries_ = std::move(*parsed);
        dirty_ = true;  // the next commit puts the main file back
        return true;
      }
    }
    *error = "backup " + backup.string() + describe(*error);
    return false;
  };

  std::string text, error;
  const ReadResult r = readWholeFile(file_, kMaxFileBytes, &text, &error);
  if (r == ReadResult::ok) {
    if (auto parsed = parse(text, &error)) {
      entries_ = std::move(*parsed);
      return;
    }
  } else if (r == ReadResult::missing) {
    // The first run, or the file was removed: the backup is then the last good copy.
    std::string backupError;
    if (useBackup(&backupError))
      held_.lines.push_back("prefs: " + name + " is missing, using backup " + backup.string());
    else if (!backupError.empty())
      held_.lines.push_back("prefs: " + name + " is missing and " + backupError +
                            ", starting empty");
    return;
  }

  // Reached when the main file exists but could not be read or parsed. It is moved aside before
  // the backup is tried, so that the next commit does not keep the damaged file as the new backup.
  std::string msg = "prefs: " + name + describe(error);
  const fs::path damaged = sibling(".damaged");
  std::string moveError;
  if (moveAside(file_, damaged, &moveError))
    msg += "; file set aside as " + damaged.string();
  else {
    msg += "; could not set it aside (" + moveError + ")";
    // The damaged file still stands under the main name, so commit() must skip the backup step
    // until a save has succeeded.
    mainIsGood_ = false;
  }
  std::string backupError;
  if (useBackup(&backupError))
    msg += ", using backup";
  else if (!backupError.empty())
    msg += "; " + backupError + ", starting empty";
  else
    msg += ", no backup, starting empty";
  held_.lines.push_back(msg);
}

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "haulroad";  // relative ones are ignored
  const char* home = std::getenv("HOME");
  // An unset, empty or relative XDG_DATA_HOME ends up here. Without HOME as well, the result is
  // relative and so depends on the working directory.
  if (home && *home) return fs::path(home) / ".local" / "share" / "haulroad";
  return fs::path(".") / "haulroad-data";
}

}  // namespace eng
