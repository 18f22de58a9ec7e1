// A level started from the command line in a window follows the menu's and the store's
// rules: what the player has not unlocked or bought is refused; what is allowed is
// stored as the menu would have stored it.
#include "app/direct_start.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

using Store = std::map<std::string, eng::PrefStore::Entry, std::less<>>;

// A table of small stores is turned into in-memory PrefStores, and app::chooseDirectStart either
// accepts the options, filling in the level, or gives an error. The second test uses the overload
// without a store argument, on a real data directory, and then builds a Session from the accepted
// options. The choice has to come before the Session, which is where the stored values and first
// scene are checked.
eng::PrefStore storeOf(const Store& entries) {
  eng::PrefStore s;
  for (const auto& [k, v] : entries) {
    if (auto* i = std::get_if<int32_t>(&v)) s.setInt(k, *i);
    else s.setString(k, std::get<std::string>(v));
  }
  return s;
}

TEST(DirectStart, TheMenusLocksAndTheStoresTrucksHold) {
  struct Case {
    const char* what;
    Store store;
    // Level 0 and mode 0 mean not given, and so does truck -1, because trucks count from zero: 2
    // is the one the messages call truck 3.
    int level, mode, truck;
    int startsAt;  // 0 = refused
    const char* error;
  };
  // Summer opens one level at a time: "levels" 4 allows 5 but not 6. Winter opens with summer 14,
  // and once "levels2" reaches 16 even level 30 may start. With no level given, the next one is
  // taken: "levels2" 20 gives 21, while a finished summer stays at 15 and does not run on into 16.
  const Case cases[] = {
      {"first run, level 1", {}, 1, 0, -1, 1, ""},
      {"first run, level 2", {}, 2, 0, -1, 0, "level 2 (summer 2) is locked: complete level 1 (summer 1) first"},
      {"the next summer level", {{"levels", 4}}, 5, 0, -1, 5, ""},
      {"past the next", {{"levels", 4}}, 6, 0, -1, 0, "level 6 (summer 6) is locked: complete level 5 (summer 5) first"},
      {"a mode alone: its next level", {{"levels", 4}}, 0, 1, -1, 5, ""},
      {"all summer done", {{"levels", 15}}, 0, 1, -1, 15, ""},
      {"winter while locked", {{"levels", 13}}, 16, 0, -1, 0,
       "the winter mode is locked: complete summer level 14 or unlock it in the store"},
      {"winter mode alone while locked", {}, 0, 2, -1, 0,
       "the winter mode is locked: complete summer level 14 or unlock it in the store"},
      {"winter after summer 14", {{"levels", 14}}, 16, 0, -1, 16, ""},
      {"winter bought", {{"lockwinter", std::string("FalsButton")}}, 0, 2, -1, 16, ""},
      {"winter's second level", {{"levels", 14}}, 17, 0, -1, 0, "level 17 (winter 2) is locked: complete level 16 (winter 1) first"},
      {"every winter level after the first", {{"levels", 14}, {"levels2", 16}}, 30, 0, -1, 30, ""},
      {"the last mode played", {{"levels", 14}, {"levels2", 20}, {"mode", 2}}, 0, 0, 0, 21, ""},
      {"truck 1 is owned on a first run", {}, 1, 0, 0, 1, ""},
      {"a truck not bought", {}, 1, 0, 2, 0, "truck 3 (Timber Hauler) is not yours yet: buy it in the store first"},
      {"a truck bought", {{"PlayerLock0", 1}, {"PlayerLock2", 1}}, 1, 0, 2, 1, ""},
      {"a truck locked again", {{"PlayerLock0", 0}}, 1, 0, 0, 0,
       "truck 1 (Haulroad Classic) is not yours yet: buy it in the store first"},
  };
  for (const Case& c : cases) {
    const eng::PrefStore prefs = storeOf(c.store);
    app::Options o;
    o.level = c.level;
    o.mode = c.mode;
    o.truck = c.truck;
    std::string error;
    // The options are changed in place, so a level of 0 comes back as the level chosen. That is
    // why o.level is compared with startsAt, even where the two were equal from the start.
    const bool ok = app::chooseDirectStart(o, prefs, &error);
    EXPECT_EQ(ok, c.startsAt != 0) << c.what << ": " << error;
    if (ok) EXPECT_EQ(o.level, c.startsAt) << c.what;
    else EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(DirectStart, StoresWhatTheMenuWouldAndOpensTheGameplayScene) {
  prefs_test::TempDir dir;
  prefs_test::writeFile(dir / "prefs.txt",
                        eng::PrefStore::serialize({{"levels", 14}, {"PlayerLock0", 1}, {"PlayerLock3", 1}}));
  app::Options o;
  o.dataDir = dir.path().string();
  o.level = 16;
  o.truck = 3;
  std::string error;
  // dataDir must be set before this call, since this overload gets no store. Truck 3 passes
  // because the file holds PlayerLock3 = 1.
  ASSERT_TRUE(app::chooseDirectStart(o, &error)) << error;
  app::Session session(o);
  eng::PrefStore& prefs = session.world().prefs();
  EXPECT_EQ(session.firstScene(), 2);
  EXPECT_EQ(SelectLevel::CurrentLevel, 16);
  EXPECT_EQ(prefs.getInt("mode"), 2) << "completing it raises the winter progress";
  EXPECT_EQ(prefs.getInt("SelectedPlayer"), 3);
  // The file has no TotalCash, so the 100 was put there during the start. The default of -1 would
  // show up if the key were still absent.
  EXPECT_EQ(prefs.getInt("TotalCash", -1), 100) << "the first-run coins are not lost to the completion bonus";
  EXPECT_EQ(prefs.getInt("PlayerLock3"), 1);
}

}  // namespace
