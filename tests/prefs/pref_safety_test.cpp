// What the store does to the disk besides holding data: who may read its files, what it
// refuses to write, and which paths it will not follow.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using prefs_test::readFile;
using prefs_test::Reports;
using prefs_test::TempDir;
using prefs_test::withSuffix;
using prefs_test::writeFile;

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

struct Umask {
  mode_t old;
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
};

TEST(PrefSafety, SaveFilesAndNewDirectoriesArePrivateWhateverTheUmask) {
  for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const fs::path file = dir / "a" / "b" / "prefs.txt";
    // An older version's file, readable by all: its backup must not be.
    ASSERT_TRUE(fs::create_directories(dir / "old"));
    writeFile(dir / "old" / "prefs.txt", PrefStore::serialize({{"k", 1}}));
    ::chmod((dir / "old" / "prefs.txt").c_str(), 0644);
    {
      Umask u(mask);
      PrefStore old(dir / "old" / "prefs.txt");
      old.setInt("k", 2);
      ASSERT_TRUE(old.commit());

      PrefStore s(file);
      s.setInt("k", 1);
      ASSERT_TRUE(s.commit());
      s.setInt("k", 2);
      ASSERT_TRUE(s.commit());
    }
    EXPECT_EQ(modeOf(dir / "a"), 0700u);
    EXPECT_EQ(modeOf(dir / "a" / "b"), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(withSuffix(file, ".bak")), 0600u);
    EXPECT_EQ(modeOf(dir / "old" / "prefs.txt"), 0600u);
    EXPECT_EQ(modeOf(dir / "old" / "prefs.txt.bak"), 0600u);
  }
}

TEST(PrefSafety, AStorePastTheReadLimitIsNotWrittenAndTheLastGoodFileStays) {
  TempDir dir;
  const fs::path file = dir / "prefs.txt";
  PrefStore s(file);
  Reports r;
  r.attach(s);
  s.setInt("TotalCash", 600);
  ASSERT_TRUE(s.commit());
  const std::string good = readFile(file);

  // One value just under the limit, escaped to four bytes a byte: far past it on disk.
  s.setString("junk", std::string(PrefStore::kMaxFileBytes / 2, '\x01'));
  EXPECT_FALSE(s.commit());
  s.setString("junk2", "more");
  EXPECT_FALSE(s.commit());
  ASSERT_EQ(r.lines.size(), 1u) << "reported once, not every frame";
  EXPECT_NE(r.lines[0].find("past 16777216 bytes"), std::string::npos) << r.lines[0];
  EXPECT_EQ(readFile(file), good);
  EXPECT_TRUE(s.dirty());

  // Once it shrinks back, saving resumes.
  s.deleteKey("junk");
  EXPECT_TRUE(s.commit());
  PrefStore t(file);
  EXPECT_EQ(t.getInt("TotalCash"), 600);
  EXPECT_EQ(t.getString("junk2"), "more");

  // The limit is the reader's too: a file of exactly the limit still loads.
  std::string text = PrefStore::serialize({{"x", std::string()}});
  const size_t pad = PrefStore::kMaxFileBytes - text.size();
  text = PrefStore::serialize({{"x", std::string(pad, 'a')}});
  ASSERT_EQ(text.size(), PrefStore::kMaxFileBytes);
  writeFile(dir / "edge.txt", text);
  PrefStore edge(dir / "edge.txt");
  EXPECT_EQ(edge.getString("x").size(), pad);
}

TEST(PrefSafety, LinksPlantedUnderTheStoreNamesAreNeverFollowed) {
  TempDir dir;
  const fs::path file = dir / "prefs.txt";
  const fs::path victim = dir / "victim";
  const std::string precious = "not the game's\n";
  for (const char* planted : {".tmp", ".bak.tmp", ".bak"}) {
    SCOPED_TRACE(planted);
    writeFile(victim, precious);
    PrefStore s(file);
    s.setInt("n", s.getInt("n") + 1);
    ASSERT_TRUE(s.commit());  // so there is a main file to back up
    fs::remove(withSuffix(file, planted));
    fs::create_symlink(victim, withSuffix(file, planted));
    s.setInt("n", s.getInt("n") + 1);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(readFile(victim), precious);
    EXPECT_EQ(PrefStore(file).getInt("n"), s.getInt("n"));
  }

  // A prefs.txt that is itself a link is read through once, then replaced by a file of
  // its own: the link's target is never written.
  fs::remove(file);
  fs::remove(withSuffix(file, ".bak"));
  writeFile(victim, PrefStore::serialize({{"TotalCash", 900}}));
  const std::string before = readFile(victim);
  fs::create_symlink(victim, file);
  PrefStore s(file);
  EXPECT_EQ(s.getInt("TotalCash"), 900);
  s.setInt("TotalCash", 1400);
  ASSERT_TRUE(s.commit());
  EXPECT_EQ(readFile(victim), before);
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(PrefStore(file).getInt("TotalCash"), 1400);
}

TEST(PrefSafety, OneGameAtATimeHoldsADataDirectory) {
  TempDir dir;
  std::string error;
  pid_t holder = -1;
  auto first = eng::DataDirLock::acquire(dir / "data", &error, &holder);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(modeOf(dir / "data"), 0700u);
  EXPECT_EQ(modeOf(dir / "data" / "prefs.lock"), 0600u);

  auto second = eng::DataDirLock::acquire(dir / "data", &error, &holder);
  EXPECT_FALSE(second);
  EXPECT_EQ(holder, ::getpid());
  EXPECT_NE(error.find("held by process " + std::to_string(::getpid())), std::string::npos) << error;

  first.reset();
  EXPECT_TRUE(eng::DataDirLock::acquire(dir / "data", &error, &holder)) << "released with its holder";

  writeFile(dir / "file", "x");
  EXPECT_FALSE(eng::DataDirLock::acquire(dir / "file", &error, &holder));
  EXPECT_EQ(holder, 0);
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
}

}  // namespace
