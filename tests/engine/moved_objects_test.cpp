// The World's list of moved objects, and the counts of watched records that let its taker
// skip subtrees with none.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"

namespace {

std::vector<std::string> namesOf(const std::vector<eng::Object*>& v) {
  std::vector<std::string> out;
  for (auto* o : v) out.push_back(o->name());
  return out;
}

}  // namespace

TEST(MovedObjects, EachWatchedMovedObjectIsListedOnceUntilTaken) {
  eng::World w;
  eng::Object& root = w.create("Root");
  eng::Object& kid = w.create("Kid", &root);
  eng::Object& other = w.create("Other");
  eng::Object& loose = w.create("Loose");
  root.watchMoves(1);
  kid.watchMoves(1);
  std::vector<eng::Object*> moved;
  w.takeMovedObjects(moved);
  EXPECT_TRUE(moved.empty()) << "a new object has not moved";

  root.transform().setPosition({1, 0, 0});
  root.transform().setEulerAngles({0, 30, 0});
  loose.transform().setPosition({5, 0, 0});  // nothing watched at or below it
  kid.transform().setLocalScale({2, 2, 2});
  w.takeMovedObjects(moved);
  EXPECT_EQ(namesOf(moved), (std::vector<std::string>{"Root", "Kid"}));
  w.takeMovedObjects(moved);
  EXPECT_TRUE(moved.empty());

  kid.setParent(&other);  // a re-parented object is listed though its world pose stays
  w.takeMovedObjects(moved);
  EXPECT_EQ(namesOf(moved), std::vector<std::string>{"Kid"});

  other.transform().setPosition({0, 1, 0});  // watched below now: the kid came
  w.destroy(&other);  // the destroyed leave the list with their subtree
  root.transform().setPosition({2, 0, 0});
  w.step(1 / 60.0f);
  w.takeMovedObjects(moved);
  EXPECT_EQ(namesOf(moved), std::vector<std::string>{"Root"});
}

// A version read before and after a re-parenting differs even when the new parents were
// moved fewer times than the old ones.
TEST(MovedObjects, ReparentingAlwaysRaisesTheSubtreeVersions) {
  eng::World w;
  eng::Object& from = w.create("From");
  for (int i = 0; i < 5; ++i) from.transform().setPosition({float(i), 0, 0});
  eng::Object& to = w.create("To");
  eng::Object& kid = w.create("Kid", &from);
  eng::Object& grandkid = w.create("Grandkid", &kid);
  uint64_t k = kid.transform().version(), g = grandkid.transform().version();
  kid.setParent(&to, false);
  EXPECT_GT(kid.transform().version(), k);
  EXPECT_GT(grandkid.transform().version(), g);
}

TEST(MovedObjects, WatchedCountsFollowTheHierarchy) {
  eng::World w;
  eng::Object& a = w.create("A");
  eng::Object& b = w.create("B");
  eng::Object& mid = w.create("Mid", &a);
  eng::Object& leaf = w.create("Leaf", &mid);
  leaf.watchMoves(2);
  mid.watchMoves(1);
  EXPECT_EQ(a.movesWatchedBelow(), 3);
  EXPECT_EQ(a.movesWatchedHere(), 0);
  EXPECT_EQ(mid.movesWatchedHere(), 1);

  mid.setParent(&b);
  EXPECT_EQ(a.movesWatchedBelow(), 0);
  EXPECT_EQ(b.movesWatchedBelow(), 3);

  leaf.watchMoves(-2);
  EXPECT_EQ(b.movesWatchedBelow(), 1);

  w.destroy(&mid);  // its subtree's records leave its old parents' counts with it
  w.step(1 / 60.0f);
  EXPECT_EQ(b.movesWatchedBelow(), 0);
}
