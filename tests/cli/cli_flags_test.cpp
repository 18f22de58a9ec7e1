// The command line as a player or a tester meets it: a bad flag or value is one line
// naming the flag and what it takes (exit 2), --list-levels reads the store without
// touching it, --reset-progress keeps a dated backup and says where, and --safe-mode's
// settings never reach the store.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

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

// Most tests go through run(), which calls app::run inside this process and returns its exit
// status with everything it wrote to the two standard streams. Two go below it: one calls
// app::parseArgs directly, the other builds an app::Session from hand-made Options. Tests that
// involve a store work in a TempDir of their own, then compare file names, file contents or
// reopened values with what was put there.
struct Ran {
  int status;
  std::string out, err;
};

// Runs the command line in this process with its output captured.
Ran run(std::vector<std::string> args) {
  // argv[0] is the program name, so the flags under test start at argv[1]. The insert has to come
  // before the pointers are taken, because it moves the strings.
  args.insert(args.begin(), "haulroad");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  int status = app::run(int(argv.size()), argv.data());
  // The old buffers go back before out and err are destroyed; otherwise std::cout and std::cerr
  // would keep pointers to dead buffers and the next write would use them.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {status, out.str(), err.str()};
}

// Directory iteration has no fixed order, so the names are sorted to make two listings comparable.
// Only paths are returned: a file rewritten in place needs a readFile check as well.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CommandLine, ABadValueIsOneLineNamingTheFlagAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value, an empty value and a wrong value each have their own wording. The range also
  // depends on other flags: --level alone runs to 30, but next to --mode it counts within the
  // mode, so 16 is refused there.
  const Case cases[] = {
      {{"--level", "31"}, "--level takes a level number from 1 to 30, not 31"},
      {{"--level", "two"}, "--level takes a level number from 1 to 30, not two"},
      {{"--level"}, "--level needs a value: a level number from 1 to 30"},
      {{"--mode", "autumn"}, "--mode takes summer or winter, not autumn"},
      {{"--mode", "Winter"}, "--mode takes summer or winter, not Winter"},
      {{"--mode", "winter", "--level", "16"}, "--level with --mode takes a level number from 1 to 15 within the mode, not 16"},
      {{"--truck", "0"}, "--truck takes a truck number from 1 to 5, not 0"},
      {{"--truck", "6"}, "--truck takes a truck number from 1 to 5, not 6"},
      {{"--truck", ""}, "--truck needs a truck number from 1 to 5, not an empty name"},
      {{"--ads", "always"}, "--ads takes fill, nofill or slow, not always"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, not -1"},
      {{"--monkey", "x", "--headless"}, "--monkey takes a seed (a whole number), not x"},
      {{"--data-dir", ""}, "--data-dir needs a directory, not an empty name"},
      {{"--list-levels", "--level", "3"}, "--list-levels takes only --data-dir DIR, not --level"},
      {{"--reset-progress", "--fresh-data"}, "--reset-progress takes only --data-dir DIR, not --fresh-data"},
      {{"--safe", "x"}, "unknown flag --safe (haulroad --help lists them)"},
  };
  const std::string help = app::usage();
  for (const Case& c : cases) {
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.error;
    // Comparing the whole text, not searching it, is what proves the error is a single line with
    // nothing before or after it.
    EXPECT_EQ(r.err, "haulroad: " + c.error + "\n");
    EXPECT_EQ(r.out, "");
    // Every flag that can be refused is listed in --help.
    if (c.args[0] != "--safe") {
      // The newline and two spaces demand that the flag opens its own help line, and the trailing
      // space stops a longer flag with the same beginning from matching.
      EXPECT_NE(help.find("\n  " + c.args[0] + " "), std::string::npos) << c.args[0];
    }
  }
}

TEST(CommandLine, TheModeCountsItsOwnLevels) {
  std::string error;
  std::vector<std::string> args = {"haulroad", "--level", "3", "--mode", "winter"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  auto o = app::parseArgs(int(argv.size()), argv.data(), &error);
  ASSERT_TRUE(o) << error;
  // Summer has levels 1 to 15, so winter's third level is 15 + 3 = 18 in the overall numbering.
  EXPECT_EQ(o->level, 18);
  EXPECT_EQ(o->mode, 2);
  EXPECT_TRUE(app::startsDirectly(*o));
  o->headless = true;
  EXPECT_FALSE(app::startsDirectly(*o)) << "a headless run keeps playing any level it is given";
}

TEST(CommandLine, ListLevelsShowsProgressAndWritesNothing) {
  TempDir dir;
  // Stored values: "levels" 3 means summer 1 to 3 are completed, which makes 4 the next and leaves
  // 5 locked. SelectedPlayer counts from zero, so 2 is printed as truck 3.
  const std::string text = eng::PrefStore::serialize(
      {{"levels", 3}, {"levels2", 0}, {"TotalCash", 1600}, {"SelectedPlayer", 2}, {"qualityLevel", 2}});
  writeFile(dir / "prefs.txt", text);
  const auto before = filesIn(dir.path());

  const Ran r = run({"--list-levels", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* line : {"coins 1600, truck 3 (Timber Hauler)\n",
                           "    1  summer  1     3:20    completed\n",
                           "    3  summer  3     4:10    completed\n",
                           "    4  summer  4     4:40    open  <- next\n",
                           "    5  summer  5     5:00    locked\n",
                           "   16  winter  1     5:00    locked (winter mode)\n",
                           "   30  winter 15     6:40    locked (winter mode)\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "in\n" << r.out;
  // Equal listings show that no file was added or removed; the content check below shows that the
  // store itself was not rewritten.
  EXPECT_EQ(filesIn(dir.path()), before);
  EXPECT_EQ(readFile(dir / "prefs.txt"), text);

  // A damaged store is reported, read from its backup, and left where it is.
  writeFile(dir / "prefs.txt", "not a store");
  // "levels2" uses overall numbers, not winter's own: 17 marks winter 2 as completed and 18,
  // winter 3, as next.
  writeFile(dir / "prefs.txt.bak", eng::PrefStore::serialize({{"levels", 14}, {"levels2", 17}}));
  const auto damaged = filesIn(dir.path());
  const Ran d = run({"--list-levels", "--data-dir", dir.path().string()});
  EXPECT_EQ(d.status, 0);
  EXPECT_NE(d.err.find("read from its backup"), std::string::npos) << d.err;
  EXPECT_NE(d.out.find("   17  winter  2     5:10    completed"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("   18  winter  3     5:20    open  <- next"), std::string::npos) << d.out;
  EXPECT_EQ(filesIn(dir.path()), damaged);
  EXPECT_EQ(readFile(dir / "prefs.txt"), "not a store");

  // No data directory yet: none is made.
  const Ran none = run({"--list-levels", "--data-dir", (dir / "new").string()});
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("No progress yet"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(CommandLine, ResetProgressKeepsADatedBackupAndSaysWhere) {
  TempDir dir;
  const std::string progress = eng::PrefStore::serialize({{"TotalCash", 4200}, {"levels", 9}});
  writeFile(dir / "prefs.txt", progress);

  {  // Another game holds the directory: nothing moves.
    std::string error;
    pid_t holder = 0;
    // The lock object must stay alive while run() works. It is scoped to this block so that the
    // reset after it finds the directory free.
    auto lock = eng::DataDirLock::acquire(dir.path(), &error, &holder);
    ASSERT_TRUE(lock) << error;
    const Ran held = run({"--reset-progress", "--data-dir", dir.path().string()});
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.err.find("nothing was changed"), std::string::npos) << held.err;
    EXPECT_EQ(readFile(dir / "prefs.txt"), progress);
  }

  const Ran r = run({"--reset-progress", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string said = "is kept in " + (dir / "prefs-backup-").string();
  const size_t at = r.out.find(said);
  ASSERT_NE(at, std::string::npos) << r.out;
  // "is kept in " is 11 characters long, so the path starts at at + 11. Taking 12 off the
  // remaining length also drops the final newline. With at = 20 and 60 characters of output,
  // substr(31, 28) takes characters 31 to 58 and leaves out 59. The path must therefore be the
  // last thing printed.
  const fs::path backup = r.out.substr(at + 11, r.out.size() - at - 12);
  EXPECT_EQ(readFile(backup / "prefs.txt"), progress);
  EXPECT_FALSE(fs::exists(dir / "prefs.txt"));

  // With the store already moved away, a second reset still succeeds, and it must leave the first
  // backup as it was.
  const Ran again = run({"--reset-progress", "--data-dir", dir.path().string()});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("there is no progress"), std::string::npos) << again.out;
  EXPECT_EQ(readFile(backup / "prefs.txt"), progress);
}

TEST(CommandLine, SafeModeSettingsNeverReachTheStore) {
  TempDir dir;
  writeFile(dir / "prefs.txt", eng::PrefStore::serialize({{"qualityLevel", 2}, {"music", 0}, {"TotalCash", 700}}));
  app::Options o;
  o.headless = true;
  o.safeMode = true;
  o.dataDir = dir.path().string();
  {
    // The session lives in its own block so that it is closed before the file is opened again
    // below; the checks after it see what is left on disk.
    app::Session session(o);
    eng::World& w = session.world();
    w.loadSceneNow(1);  // the menu: its quality selector applies and stores the level
    for (int i = 0; i < 30; ++i) w.step(1.0f / 60);
    // Inside the session the safe values hide the stored ones: quality reads 0 instead of 2, and
    // music 1 instead of 0.
    EXPECT_EQ(w.prefs().getInt("qualityLevel"), 0);
    EXPECT_EQ(w.prefs().getInt("music"), 1);
    w.prefs().setInt("qualityLevel", 4);  // the player picks high in the settings
    w.prefs().setInt("TotalCash", 900);   // progress is still kept
    w.step(1.0f / 60);
    // A setting changed during the session is visible at once, yet the file must still say 2
    // afterwards. TotalCash takes the other path and goes from 700 to 900 on disk.
    EXPECT_EQ(w.prefs().getInt("qualityLevel"), 4);
  }
  eng::PrefStore after(dir / "prefs.txt");
  EXPECT_EQ(after.getInt("qualityLevel"), 2);
  EXPECT_EQ(after.getInt("music"), 0);
  EXPECT_FALSE(after.hasKey("FirstQuality")) << "the first-run dialog is still owed";
  EXPECT_EQ(after.getInt("TotalCash"), 900);
}

TEST(CommandLine, WhatAScriptWritesAfterItsLastFrameIsKept) {
  TempDir dir;
  // The script's only frame comes before the pref-int line, so no later frame can save the value;
  // it has to be written out as the run ends. The data directory does not exist beforehand either.
  writeFile(dir / "end.hrs", "frames 1\npref-int TotalCash 777\n");
  const Ran r = run({"--headless", "--script", (dir / "end.hrs").string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(eng::PrefStore(dir / "data" / "prefs.txt").getInt("TotalCash"), 777);
}

}  // namespace
