/*
 * Checks a typed key-value store in memory and on disk. Most disk tests change a store over a file
 * in a temporary directory, commit it, then open a second store on the same path to see what was
 * really written. A file that cannot be read is moved aside and the backup is used in its place,
 * or an empty store when the backup is no good either. What happened during loading reaches the
 * test only once a reporter is attached, so the tests attach one before they look at the lines.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using prefs_test::readFile;
using prefs_test::Reports;
using prefs_test::TempDir;
using prefs_test::withSuffix;
using prefs_test::writeFile;

TEST(PrefStore, TypedKeysDefaultsAndTypeReplacement) {
  PrefStore s;
  EXPECT_EQ(s.getInt("absent"), 0);
  EXPECT_EQ(s.getInt("absent", 100), 100);
  EXPECT_EQ(s.getString("absent"), "");
  EXPECT_EQ(s.getString("absent", "def"), "def");
  EXPECT_FALSE(s.hasKey("absent"));

  s.setInt("k", 7);
  EXPECT_TRUE(s.hasKey("k") && s.hasInt("k") && !s.hasString("k"));
  // A read of the wrong type gives the caller's default. The stored 7 is neither converted to text
  // nor lost.
  EXPECT_EQ(s.getString("k", "other type"), "other type");
  s.setString("k", "seven");  // replaces the int
  EXPECT_TRUE(s.hasString("k") && !s.hasInt("k"));
  EXPECT_EQ(s.getString("k"), "seven");
  EXPECT_EQ(s.getInt("k", -5), -5);
  // The smallest int is an ordinary value, not a mark for a missing key, so the default of 1 must
  // not come back.
  s.setInt("k", INT32_MIN);
  EXPECT_EQ(s.getInt("k", 1), INT32_MIN);
  EXPECT_EQ(s.size(), 1u);

  s.setString("other", "");
  EXPECT_TRUE(s.hasString("other"));  // an empty string is still a value
  s.deleteKey("k");
  EXPECT_FALSE(s.hasKey("k"));
  s.deleteAll();
  EXPECT_EQ(s.size(), 0u);
}

// Readers keep what they read until the revision moves: it must move on every change a
// read could see, and never come back to a number a reader may hold for other contents.
TEST(PrefStore, RevisionMovesOnEveryVisibleChange) {
  PrefStore s;
  uint64_t seen = s.revision();
  // Each call compares with the revision seen by the previous call and then remembers the new one,
  // so an assertion covers only the change made just before it.
  const auto moved = [&] {
    const bool m = s.revision() != seen;
    seen = s.revision();
    return m;
  };
  s.setInt("n", 1);
  EXPECT_TRUE(moved());
  s.setInt("n", 1);  // the same value: nothing a reader sees changed
  EXPECT_FALSE(moved());
  s.setString("n", "one");
  EXPECT_TRUE(moved());
  s.setString("n", "one");
  EXPECT_FALSE(moved());
  s.holdForSession("h", 3);
  EXPECT_TRUE(moved());
  s.setInt("h", 4);
  EXPECT_TRUE(moved());
  s.deleteKey("h");
  EXPECT_TRUE(moved());
  s.deleteKey("n");
  EXPECT_TRUE(moved());
  s.deleteAll();
  EXPECT_TRUE(moved());

  // Another store in the same place is never taken for this one.
  PrefStore other;
  EXPECT_NE(other.revision(), seen);
  // The revision travels with the contents, so what a reader kept from the old store still matches
  // the new owner.
  PrefStore taken = std::move(s);
  EXPECT_EQ(taken.revision(), seen);
  EXPECT_NE(s.revision(), seen);  // the emptied store is not the one read
  s = std::move(other);
  EXPECT_NE(s.revision(), seen);
}

TEST(PrefStore, TrickyEntriesSurviveTheDisk) {
  TempDir dir;
  const fs::path file = dir / "prefs.txt";
  // As both key and value, this string puts NUL, quote, backslash, newline and bytes that are not
  // valid UTF-8 through the escaping in one go.
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(char(c));
  {
    PrefStore s(file);
    s.setString(all, all);
    // The explicit length is needed because a plain literal would end at the NUL. The empty string
    // is also a legal key.
    s.setString("", std::string("\0\n", 2));
    s.setInt("min", INT32_MIN);
    s.setInt("max", INT32_MAX);
    ASSERT_TRUE(s.commit());
  }
  PrefStore t(file);
  EXPECT_EQ(t.getString(all), all);
  EXPECT_EQ(t.getString(""), std::string("\0\n", 2));
  EXPECT_EQ(t.getInt("min"), INT32_MIN);
  EXPECT_EQ(t.getInt("max"), INT32_MAX);
  EXPECT_EQ(t.size(), 4u);
  EXPECT_FALSE(t.dirty());
}

TEST(PrefStore, CommitWritesOnlyWhatChanged) {
  TempDir dir;
  const fs::path file = dir / "prefs.txt";
  PrefStore s(file);
  EXPECT_TRUE(s.commit());
  EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";

  s.setInt("a", 1);
  s.setString("b", "x");
  s.setInt("c", 3);
  EXPECT_TRUE(s.dirty());
  ASSERT_TRUE(s.commit());
  EXPECT_FALSE(s.dirty());

  // Writing the values it already holds, or deleting what is absent, is no change.
  fs::remove(file);
  // The file was deleted just above, so its absence after the commit proves that no write took
  // place.
  s.setInt("a", 1);
  s.setString("b", "x");
  s.deleteKey("absent");
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.commit());
  EXPECT_FALSE(fs::exists(file));

  s.deleteKey("b");
  ASSERT_TRUE(s.save());
  EXPECT_EQ(PrefStore(file).entries(), s.entries());
  s.deleteAll();
  ASSERT_TRUE(s.commit());
  EXPECT_EQ(PrefStore(file).size(), 0u);
  // Clearing a store that is already empty counts as no change, just like deleting an absent key.
  s.deleteAll();
  EXPECT_FALSE(s.dirty());
}

TEST(PrefStore, KeepsThePreviousCommitAsBackup) {
  TempDir dir;
  const fs::path file = dir / "deep" / "er" / "prefs.txt";  // directories made on demand
  PrefStore s(file);
  s.setInt("v", 1);
  ASSERT_TRUE(s.commit());
  // The second commit has a main file to preserve: v=1 moves into the backup while v=2 becomes the
  // main file.
  s.setInt("v", 2);
  ASSERT_TRUE(s.commit());
  EXPECT_EQ(PrefStore(file).getInt("v"), 2);
  EXPECT_EQ(PrefStore(withSuffix(file, ".bak")).getInt("v"), 1);
  EXPECT_FALSE(fs::exists(withSuffix(file, ".tmp")));
  EXPECT_FALSE(fs::exists(withSuffix(file, ".bak.tmp")));

  // With the main file gone the backup is the last good copy, and the next commit
  // puts the main file back.
  fs::remove(file);
  PrefStore t(file);
  Reports r;
  r.attach(t);
  EXPECT_EQ(t.getInt("v"), 1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_NE(r.lines[0].find(file.string() + " is missing, using backup"), std::string::npos)
      << r.lines[0];
  // Nothing was set on this store. It is dirty because its contents came from the backup, and
  // without that the commit would skip the write and leave the main file missing.
  EXPECT_TRUE(t.dirty());
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(PrefStore(file).getInt("v"), 1);
}

TEST(PrefStore, FailedWriteKeepsChangesAndRetries) {
  TempDir dir;
  const fs::path blocker = dir / "data";
  // A regular file sits where the parent directory belongs, so the directory cannot be made and
  // the save fails whatever the user's permissions are.
  writeFile(blocker, "a file where the directory should be");
  const fs::path file = blocker / "prefs.txt";
  PrefStore s(file);
  Reports r;
  r.attach(s);
  s.setInt("coins", 500);
  EXPECT_FALSE(s.commit());
  EXPECT_FALSE(s.commit());
  ASSERT_EQ(r.lines.size(), 1u) << "one report per failure, not one per frame";
  EXPECT_NE(r.lines[0].find("cannot save " + file.string()), std::string::npos) << r.lines[0];
  EXPECT_TRUE(s.dirty());
  EXPECT_EQ(s.getInt("coins"), 500);

  // With the obstacle gone, the same pending change is written without another set call, because a
  // failed commit leaves the store dirty.
  fs::remove(blocker);
  EXPECT_TRUE(s.commit());
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(PrefStore(file).getInt("coins"), 500);
}

// A damaged main file is reported in one line, set aside, and the store goes on from
// the backup (when there is a good one) or empty.
TEST(PrefStore, DamagedFileIsReportedSetAsideAndReplaced) {
  const std::string good = PrefStore::serialize({{"a", int32_t(1)}, {"b", std::string("bee")}});
  const struct {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* fault;
  } cases[] = {
      {"truncated", [&](const fs::path& f) { writeFile(f, good.substr(0, good.size() / 2)); },
       "line 3: cut short (file truncated)"},
      {"bad header", [&](const fs::path& f) { writeFile(f, "haulroad-prefz 1" + good.substr(16)); },
       "line 1: bad header"},
      {"bad checksum",
       [&](const fs::path& f) {
         std::string t = good;
         t[t.find("bee")] = 'B';
         writeFile(f, t);
       },
       "line 4: checksum mismatch"},
      {"bad escape",
       [&](const fs::path& f) {
         writeFile(f, "haulroad-prefs 1\ns \"k\" \"\\q\"\nend 1 00000000\n");
       },
       "line 2: bad escape"},
      {"junk bytes",
       [](const fs::path& f) {
         std::string junk(4096, '\0');
         for (size_t i = 0; i < junk.size(); ++i) junk[i] = char(i * 7919 % 251);
         writeFile(f, junk);
       },
       "line 1: bad header"},
      {"empty", [](const fs::path& f) { writeFile(f, ""); }, "line 1: file is empty"},
      {"huge",
       [](const fs::path& f) {
         writeFile(f, "");
         // Growing an existing file to 64 MiB makes it too large without writing that much data
         // from the test.
         fs::resize_file(f, 64u << 20);
       },
       ": file too large"},
      {"directory",
       [](const fs::path& f) {
         // The directory is not empty, so setting it aside has to move a whole tree out of the way
         // of the next commit.
         fs::create_directories(f / "inside");
         writeFile(f / "inside" / "x", "x");
       },
       ": is a directory"},
  };
  for (const bool withBackup : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " without backup"));
      TempDir dir;
      const fs::path file = dir / "prefs.txt";
      const fs::path damaged = withSuffix(file, ".damaged");
      // An older set-aside file already occupies the target name. It must give way to the new one,
      // even when the new one is a directory.
      writeFile(damaged, "an older damaged file");
      if (withBackup) writeFile(withSuffix(file, ".bak"), good);
      c.damage(file);

      PrefStore s(file);
      Reports r;
      r.attach(s);
      ASSERT_EQ(r.lines.size(), 1u);
      const std::string& line = r.lines[0];
      // Faults of the whole file start with a colon and follow the path directly, while faults at
      // a line are separated from it by a space.
      EXPECT_TRUE(
          line.starts_with("prefs: " + file.string() + (c.fault[0] == ':' ? "" : " ") + c.fault))
          << line;
      EXPECT_NE(line.find("set aside as " + damaged.string()), std::string::npos) << line;
      EXPECT_NE(line.find(withBackup ? "using backup" : "starting empty"), std::string::npos)
          << line;
      EXPECT_FALSE(fs::exists(file));
      EXPECT_NE(readFile(damaged), "an older damaged file");
      EXPECT_EQ(s.size(), withBackup ? 2u : 0u);
      EXPECT_EQ(s.getString("b"), withBackup ? "bee" : "");

      s.setInt("after", 1);
      ASSERT_TRUE(s.commit());
      PrefStore again(file);
      Reports r2;
      r2.attach(again);
      EXPECT_TRUE(r2.lines.empty());
      EXPECT_EQ(again.getInt("after"), 1);
      // The commit above ran with the bad file already moved away, so an existing backup keeps its
      // "bee" and no backup is made out of damaged content.
      EXPECT_EQ(PrefStore(withSuffix(file, ".bak")).getString("b"), withBackup ? "bee" : "")
          << "a damaged file never becomes the backup";
    }
  }
}

TEST(PrefStore, DamagedBackupToo) {
  TempDir dir;
  const fs::path file = dir / "prefs.txt";
  writeFile(file, "garbage\n");
  // The backup parses up to its last entry but has no end line, so it is rejected too. Both faults
  // must appear in the single report.
  writeFile(withSuffix(file, ".bak"), "haulroad-prefs 1\ni \"a\" 1\n");
  PrefStore s(file);
  Reports r;
  r.attach(s);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_NE(r.lines[0].find("line 1: bad header"), std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[0].find(file.string() + ".bak line 3: missing end line"), std::string::npos)
      << r.lines[0];
  EXPECT_NE(r.lines[0].find("starting empty"), std::string::npos) << r.lines[0];
  EXPECT_EQ(s.size(), 0u);

  // Load reports reach the first reporter only.
  Reports later;
  later.attach(s);
  EXPECT_TRUE(later.lines.empty());
}

// Puts an environment variable back as it was when the scope ends, including the case where it was
// not set at all. Only the pointer to the name is kept, so the name must outlive the object, as
// the literals used here do.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // The value is copied because the text getenv points to may change once setenv is called.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
  // Null removes the variable while "" sets it to empty. The cases below need both.
  void set(const char* v) const { v ? ::setenv(name_, v, 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefStore, DefaultDataDir) {
  const ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  // An absolute XDG directory wins. An empty, relative or unset one falls back to HOME, and
  // without a usable HOME the result is a directory relative to the current one.
  const struct {
    const char* xdg;
    const char* home;
    const char* want;
  } cases[] = {
      {"/data", "/home/u", "/data/haulroad"},
      {"", "/home/u", "/home/u/.local/share/haulroad"},
      {"relative/dir", "/home/u", "/home/u/.local/share/haulroad"},
      {nullptr, "/home/u", "/home/u/.local/share/haulroad"},
      {nullptr, nullptr, "./haulroad-data"},
      {nullptr, "", "./haulroad-data"},
  };
  for (const auto& c : cases) {
    xdg.set(c.xdg);
    home.set(c.home);
    EXPECT_EQ(eng::defaultDataDir(), fs::path(c.want)) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
