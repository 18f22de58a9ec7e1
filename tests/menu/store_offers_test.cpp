// The bulk offers: each operation charges its own price from the stored balance, one coin
// short changes nothing, and every button that names a price names the one charged.
#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "content/menu/store_in_scene.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/store/StoreManager.h"
#include "game/store/offers.h"

namespace {

// Runs each bulk offer against a store in a bare world to check what it charges, then loads the
// menu scene to check that its labels name the right sums. Each Row pairs an operation, called
// through its member pointer, with the price it must take and a key it must write. The first test
// takes its prices from this table and the second from offers::price, so a price change has to
// reach both.
struct Row {
  const char* operation;
  void (StoreManager::*buy)();
  int price;
  const char* key;  // a key the purchase writes
};
const Row kRows[] = {
    {"UnlockAllTruck", &StoreManager::UnlockAllTruck, 18000, "alltrucks"},
    {"UnLock1st2Trucks", &StoreManager::UnLock1st2Trucks, 5000, "AllTruckButton"},
    {"UnLocklast2Trucks", &StoreManager::UnLocklast2Trucks, 10000, "AllTruckButton"},
    {"UnLockAllLevels", &StoreManager::UnLockAllLevels, 30000, "AllLevels"},
    {"UnLockSummerMode", &StoreManager::UnLockSummerMode, 10000, "AllLevelsButton"},
    {"UnLockWinterMode", &StoreManager::UnLockWinterMode, 20000, "AllLevelsButton2"},
    {"UnLockWinterlock", &StoreManager::UnLockWinterlock, 10000, "lockwinter"},
};

TEST(StoreOffers, EachChargesItsPriceAndOneCoinShortChangesNothing) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.operation);
    // A new world for each row keeps keys apart: two of the truck offers write the same
    // AllTruckButton key.
    eng::World w;
    w.beginBuild();
    auto* store = content::addStoreToScene(w).get<StoreManager>();
    w.endBuild();
    w.step(1.0f / 60.0f);
    // One coin short, such as 17999 for 18000. This half has to come first, since a successful
    // purchase leaves the key behind.
    w.prefs().setInt("TotalCash", r.price - 1);
    (store->*r.buy)();
    EXPECT_EQ(w.prefs().getInt("TotalCash"), r.price - 1);
    EXPECT_FALSE(w.prefs().hasKey(r.key));
    // The 7 coins left over show that the price is subtracted and the balance not simply emptied.
    w.prefs().setInt("TotalCash", r.price + 7);
    (store->*r.buy)();
    EXPECT_EQ(w.prefs().getInt("TotalCash"), 7);
    EXPECT_TRUE(w.prefs().hasKey(r.key));
  }
}

TEST(StoreOffers, MenuLabelsShowThePricesCharged) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  content::installGame(w, content::Settings{});
  w.loadSceneNow(1);
  struct Label {
    const char* path;
    offers::Offer offer;
  };
  const Label labels[] = {
      {"Canvas/MenuPanel/AllTrucksButton", offers::Offer::AllTrucks},
      {"Canvas/MenuPanel/AllLevelsButton", offers::Offer::AllLevels},
      {"Canvas/ShopPanel/FirstTwoTrucks", offers::Offer::FirstTwoTrucks},
      {"Canvas/ShopPanel/LastTwoTrucks", offers::Offer::LastTwoTrucks},
      {"Canvas/ShopPanel/SummerMode", offers::Offer::SummerMode},
      {"Canvas/ShopPanel/WinterMode", offers::Offer::WinterMode},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.path);
    eng::Object* o = w.findPath(l.path);
    ASSERT_NE(o, nullptr);
    eng::Text* t = o->getInChildren<eng::Text>(true);
    ASSERT_NE(t, nullptr);
    std::string price = std::to_string(offers::price(l.offer));
    // The label has to end in the plain digits of the price: for 18000 the last five characters
    // are compared, so a separator or a word after it fails.
    EXPECT_EQ(t->text.substr(t->text.size() - price.size()), price) << t->text;
  }
}

}  // namespace
