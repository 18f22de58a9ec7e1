// The preference store: signed 32-bit ints and strings under string keys.
//
// Writes are visible at once. commit() writes the whole store to disk atomically
// (temporary file, flush, rename over the old one, flush the directory) when something
// changed; the world calls it at the end of every frame, and save() forces it. The
// previous file is kept as "<file>.bak"; a damaged or unreadable file is reported,
// moved aside as "<file>.damaged", and the store goes on from the backup or empty.
// Keys and values are stored exactly: any byte string, any int32.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class PrefStore {
 public:
  using Entry = std::variant<int32_t, std::string>;

  // Far beyond any real preference file. The one limit for reading and writing: a store
  // that has grown past it is not written, since the next start could not read it.
  static constexpr size_t kMaxFileBytes = size_t(16) << 20;

  PrefStore() = default;                        // in memory only (tests)
  explicit PrefStore(std::filesystem::path file);  // loads the file now

  // The store on disk as a start would load it (the file, else its backup), in memory:
  // nothing on disk is moved, repaired or written. `note` says what a start would report.
  static PrefStore readOnlyCopy(const std::filesystem::path& file, std::string* note);

  // Holds `key` at `value` for this run only: reads see the held value, writes change it,
  // and the stored value (and the file) stay as they were. For settings a run overrides.
  void holdForSession(std::string_view key, Entry value);

  // A key holds one type at a time; reading it as the other type gives the default.
  int32_t getInt(std::string_view key, int32_t def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  bool hasKey(std::string_view key) const;
  bool hasInt(std::string_view key) const;
  bool hasString(std::string_view key) const;
  void setInt(std::string_view key, int32_t v);
  void setString(std::string_view key, std::string_view v);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes now if anything changed since the last commit. Returns false (and reports)
  // when the disk write failed or the store has outgrown kMaxFileBytes; the data stays
  // in memory, the last file written stays on disk, and the next commit retries.
  bool commit();
  bool save() { return commit(); }
  bool dirty() const { return dirty_; }
  // Moves whenever a value read through this store may have changed (a write, a delete, a
  // held key, another store moved in). Stores with different contents never share one, so
  // a reader may keep what it read until the number moves.
  uint64_t revision() const { return revision_.value; }
  size_t size() const { return entries_.size(); }
  // What is stored: keys held for the session show their stored value here.
  const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }
  const std::filesystem::path& file() const { return file_; }

  // Where problems are reported (the engine log). Defaults to stderr. The file is loaded
  // before a reporter can be set, so what the load reports waits for the first reporter
  // (or goes to stderr when the store is dropped without one).
  void setReporter(std::function<void(const std::string&)> r);

  // The text form written to disk, and its parser (exposed for tests and tools).
  static std::string serialize(const std::map<std::string, Entry, std::less<>>& entries);
  // On failure returns nullopt and sets `error` to "line N: what is wrong".
  static std::optional<std::map<std::string, Entry, std::less<>>> parse(std::string_view text,
                                                                     std::string* error);

 private:
  void load();
  void reportLine(const std::string& msg);
  std::filesystem::path sibling(const char* suffix) const;
  std::filesystem::path file_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, std::optional<Entry>, std::less<>> session_;  // held keys (empty = absent); never written
  const Entry* lookup(std::string_view key) const;
  bool writeHeld(std::string_view key, Entry v);
  bool dirty_ = false;
  // Numbers come from one counter for all stores; a moved-from store takes a new one.
  struct Revision {
    static uint64_t next();
    uint64_t value = next();
    Revision() = default;
    Revision(const Revision&) = default;  // the same contents keep the same number
    Revision& operator=(const Revision&) = default;
    Revision(Revision&& o) noexcept : value(o.value) { o.value = next(); }
    Revision& operator=(Revision&& o) noexcept;
    void bump() { value = next(); }
  };
  Revision revision_;
  std::function<void(const std::string&)> report_;
  // Load reports waiting for a reporter. A copy of the store does not repeat them.
  struct HeldReports {
    std::vector<std::string> lines;
    HeldReports() = default;
    HeldReports(const HeldReports&) {}
    HeldReports(HeldReports&& o) noexcept : lines(std::move(o.lines)) { o.lines.clear(); }
    HeldReports& operator=(const HeldReports&) { return *this; }
    HeldReports& operator=(HeldReports&& o) noexcept;
    ~HeldReports();
    void flushToStderr() noexcept;
  };
  HeldReports held_;
  bool mainIsGood_ = true;      // else it must not become the backup
  std::string lastWriteError_;  // a failing disk is reported once, not every frame
};

// $XDG_DATA_HOME/haulroad, else ~/.local/share/haulroad (else ./haulroad-data).
std::filesystem::path defaultDataDir();

}  // namespace eng
