// The store that the gameplay scene carries: no showroom, no menu, only stored effects.
#include <gtest/gtest.h>

#include "content/menu/store_in_scene.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/store/StoreManager.h"

namespace {

// Runs the store in an otherwise empty world and checks what it leaves in the preferences.
// GameplayStore builds the store and steps one frame; the tests then call its operations and read
// the keys back. Where a test sets a balance it does so after build(), so the store has to use the
// stored value at the time of the call.
constexpr float kFrame = 1.0f / 60.0f;

struct GameplayStore {
  eng::World w;
  // Bound to the preferences of w on construction, so it must stay declared after w.
  eng::PrefStore& p = w.prefs();
  StoreManager* store = nullptr;
  void build() {
    w.beginBuild();
    store = content::addStoreToScene(w).get<StoreManager>();
    w.endBuild();
    w.step(kFrame);
  }
};

TEST(StoreOutsideMenu, StartsWithoutSeedingKeysOrResettingThePaint) {
  GameplayStore g;
  // Set before build(), because the store's first frame runs there. The colour is static and
  // outlives this world, so the test puts it back to 0 at the end.
  StoreManager::truckcolor = 3;
  g.build();
  EXPECT_EQ(StoreManager::instance.get(), g.store);
  EXPECT_EQ(StoreManager::truckcolor, 3) << "the paint chosen in the menu reaches the level";
  EXPECT_EQ(g.p.size(), 0u);
  StoreManager::truckcolor = 0;
}

TEST(StoreOutsideMenu, VideoGrantAddsToTheStoredBalance) {
  GameplayStore g;
  g.build();
  g.p.setInt("TotalCash", 1200);
  // Adds 300 to the 1200 stored, and the field must follow the stored key.
  g.store->RewardForWatchVideo2();
  EXPECT_EQ(g.p.getInt("TotalCash"), 1500);
  EXPECT_FLOAT_EQ(g.store->_TotalCash, 1500);
}

TEST(StoreOutsideMenu, AllLevelsPaysFromTheStoredBalance) {
  GameplayStore g;
  g.build();
  g.p.setInt("TotalCash", 29999);
  g.store->UnLockAllLevels();
  EXPECT_EQ(g.p.getInt("TotalCash"), 29999);
  EXPECT_FALSE(g.p.hasKey("levels"));
  EXPECT_FALSE(g.p.hasKey("AllLevels"));
  // Exactly the price is enough and leaves 0.
  g.p.setInt("TotalCash", 30000);
  g.store->UnLockAllLevels();
  EXPECT_EQ(g.p.getInt("TotalCash"), 0);
  EXPECT_EQ(g.p.getInt("levels"), 14);
  EXPECT_EQ(g.p.getInt("levels2"), 30);
  EXPECT_EQ(g.p.getString("lockwinter"), "FalsButton");
  EXPECT_EQ(g.p.getString("AllLevels"), "true");
  EXPECT_EQ(g.p.getInt("unlocked"), 1);
  EXPECT_EQ(g.w.scheduler().pendingCalls(), 0u) << "no timed calls on menu objects";
}

TEST(StoreOutsideMenu, AllTrucksPaysAndOwnsTrucksOneToFour) {
  GameplayStore g;
  g.build();
  g.p.setInt("TotalCash", 17999);
  g.store->UnlockAllTruck();
  EXPECT_EQ(g.p.getInt("TotalCash"), 17999);
  EXPECT_FALSE(g.p.hasKey("PlayerLock1"));
  // 18500 - 18000 leaves 500, and the locks written run from 1 to 4, so PlayerLock0 stays absent.
  g.p.setInt("TotalCash", 18500);
  g.store->UnlockAllTruck();
  EXPECT_EQ(g.p.getInt("TotalCash"), 500);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.p.getInt("PlayerLock" + std::to_string(i)), 1) << i;
  EXPECT_FALSE(g.p.hasKey("PlayerLock0"));
  EXPECT_EQ(g.p.getString("alltrucks"), "true");
  EXPECT_EQ(g.w.scheduler().pendingCalls(), 0u);
}

TEST(StoreOutsideMenu, BalanceOnlyLevelPricesReadAnAbsentBalanceAsNothing) {
  GameplayStore g;
  g.build();
  g.store->UnLockAllLevels();
  g.store->UnLockSummerMode();
  EXPECT_FALSE(g.p.hasKey("TotalCash"));
  // The refused purchases above must not create the balance key, while a grant does: the starting
  // 100 plus 200 gives 300.
  g.store->RewardForWatchVideo();
  EXPECT_EQ(g.p.getInt("TotalCash"), 300) << "grants start from the first-run 100";
}

}  // namespace
