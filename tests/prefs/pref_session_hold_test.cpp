// Keys held for a session: the run sees and changes its own value, the file keeps the
// stored one, and the rest of the store saves as usual.
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

TEST(PrefSessionHold, TheRunSeesItsValueTheFileKeepsTheStoredOne) {
  prefs_test::TempDir dir;
  const auto file = dir / "prefs.txt";
  prefs_test::writeFile(file, eng::PrefStore::serialize({{"qualityLevel", 2}, {"name", std::string("old")}}));
  {
    eng::PrefStore s(file);
    s.holdForSession("qualityLevel", 0);
    s.holdForSession("fresh", std::string("x"));
    EXPECT_EQ(s.getInt("qualityLevel"), 0);
    EXPECT_EQ(s.getString("fresh"), "x");
    EXPECT_TRUE(s.hasString("fresh"));
    s.setInt("qualityLevel", 4);
    EXPECT_EQ(s.getInt("qualityLevel"), 4);
    EXPECT_FALSE(s.dirty()) << "a held key costs no write";
    s.deleteKey("fresh");
    EXPECT_FALSE(s.hasKey("fresh"));
    s.setString("fresh", "y");
    EXPECT_EQ(s.getString("fresh"), "y");
    EXPECT_EQ(s.entries().at("qualityLevel"), eng::PrefStore::Entry(2));
    s.setString("name", "new");  // not held: saved
    EXPECT_TRUE(s.commit());
  }
  eng::PrefStore after(file);
  EXPECT_EQ(after.getInt("qualityLevel"), 2);
  EXPECT_FALSE(after.hasKey("fresh"));
  EXPECT_EQ(after.getString("name"), "new");
}

}  // namespace
