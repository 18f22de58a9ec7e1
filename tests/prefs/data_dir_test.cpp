// The data directory as the command line hands it over: a name that is empty or unusable
// is refused, --fresh-data keeps the player's progress, and a second game on one
// directory leaves the first one's store alone.
#include "app/data_dir.h"

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/session.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;

// Runs the whole program the way a shell would start it, with the program name put in front as
// argv[0]. The pointers are taken only after that insert, because inserting can move the strings;
// args outlives the call, so they stay valid throughout.
int runWith(std::vector<std::string> args) {
  args.insert(args.begin(), "haulroad");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::run(int(argv.size()), argv.data());
}

TEST(DataDir, EmptyOrUnusableDirectoriesAreRefused) {
  std::string error;
  // The empty name is an argument of its own, as a shell passes "", so the parser has a value to
  // judge rather than a missing one.
  std::vector<std::string> args = {"haulroad", "--headless", "--data-dir", "", "--fresh-data"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_FALSE(app::parseArgs(int(argv.size()), argv.data(), &error));
  EXPECT_EQ(error, "--data-dir needs a directory, not an empty name");
  EXPECT_EQ(runWith({"--headless", "--data-dir", "", "--fresh-data"}), 2);

  TempDir dir;
  writeFile(dir / "a-file", "x");
  EXPECT_FALSE(app::checkDataDir(dir / "a-file", &error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  EXPECT_EQ(runWith({"--headless", "--data-dir", (dir / "a-file").string(), "--fresh-data"}), 2);
  // The run above also asked for --fresh-data, so the unchanged byte shows that a refused run
  // clears nothing.
  EXPECT_EQ(readFile(dir / "a-file"), "x");
  EXPECT_FALSE(app::checkDataDir(dir / "a-file" / "below", &error));

  // Neither level exists yet: the check itself creates the missing directories, parents included.
  EXPECT_TRUE(app::checkDataDir(dir / "new" / "dir", &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "new" / "dir"));
}

TEST(DataDir, FreshDataMovesThePlayersStoreAsideAndClearsOnlyItsOwn) {
  TempDir dir;
  const std::string progress = eng::PrefStore::serialize({{"TotalCash", 4200}});
  writeFile(dir / "prefs.txt", progress);
  writeFile(dir / "prefs.txt.bak", progress);
  writeFile(dir / "screenshots.txt", "the player's own");

  std::string error;
  // Three outcomes are told apart here and below: no value means failure, with the reason in
  // error; an empty path means success with nothing set aside; any other path is the new directory
  // holding the player's files.
  auto moved = app::startFresh(dir.path(), &error);
  ASSERT_TRUE(moved) << error;
  ASSERT_FALSE(moved->empty());
  EXPECT_EQ(moved->parent_path(), dir.path());
  EXPECT_TRUE(moved->filename().string().starts_with("prefs-backup-20")) << *moved;
  EXPECT_EQ(readFile(*moved / "prefs.txt"), progress);
  EXPECT_EQ(readFile(*moved / "prefs.txt.bak"), progress);
  EXPECT_FALSE(fs::exists(dir / "prefs.txt"));
  EXPECT_EQ(readFile(dir / "screenshots.txt"), "the player's own");

  // The store a fresh run made is scratch: the next fresh run just clears it.
  writeFile(dir / "prefs.txt", eng::PrefStore::serialize({{"TotalCash", 100}}));
  moved = app::startFresh(dir.path(), &error);
  ASSERT_TRUE(moved && moved->empty());
  EXPECT_FALSE(fs::exists(dir / "prefs.txt"));

  // Played on without --fresh-data, it is the player's again.
  writeFile(dir / "prefs.txt", progress);
  app::keepAsPlayerStore(dir.path());
  // Without the keepAsPlayerStore call this store would still count as scratch, and the 4200 would
  // be cleared as the 100 was above.
  moved = app::startFresh(dir.path(), &error);
  ASSERT_TRUE(moved && !moved->empty());
  EXPECT_EQ(readFile(*moved / "prefs.txt"), progress);
}

TEST(DataDir, ASecondGameOnOneDirectoryPlaysInMemory) {
  TempDir dir;
  const std::string progress = eng::PrefStore::serialize({{"TotalCash", 4200}});
  writeFile(dir / "prefs.txt", progress);
  std::string error;
  pid_t holder = 0;
  // The test process holds the lock itself, so a second holder must be refused even within one
  // process, and the pid expected in the log is the test's own.
  auto first = eng::DataDirLock::acquire(dir.path(), &error, &holder);
  ASSERT_TRUE(first) << error;

  app::Options o;
  o.headless = true;
  o.dataDir = dir.path().string();
  // A session that ignored the lock would now move the store aside. The file is read back only
  // after the block, when the second session is destroyed, so a save on shutdown would show up
  // too.
  o.freshData = true;
  {
    app::Session second(o);
    EXPECT_FALSE(second.savesProgress());
    EXPECT_TRUE(second.world().prefs().file().empty());
    EXPECT_TRUE(second.world().log().containsSinceMark("held by process " + std::to_string(::getpid())));
    second.world().prefs().setInt("TotalCash", 1);
  }
  EXPECT_EQ(readFile(dir / "prefs.txt"), progress);

  first.reset();
  app::Session alone(o);
  EXPECT_TRUE(alone.savesProgress());
  // The default of -1 stands for a missing key: 4200 was set aside by this fresh start, and the
  // second session's 1 existed only in memory.
  EXPECT_EQ(alone.world().prefs().getInt("TotalCash", -1), -1) << "fresh";
}

}  // namespace
