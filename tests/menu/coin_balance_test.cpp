// The stored coin balance: exact whole coins at any size, no wrap-around.
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/pref_store.h"
#include "game/store/coin_balance.h"

namespace {

TEST(CoinBalance, SpendsExactlyAboveTheFloatRange) {
  eng::PrefStore p;
  // 2^24 + 1 is the first whole number a float cannot hold. Rounded to 16777216 on the way, the
  // purchase of 1 would leave 16777215.
  p.setInt("TotalCash", 16777217);
  EXPECT_TRUE(coins::spend(p, 1, 100));
  EXPECT_EQ(p.getInt("TotalCash"), 16777216);
  EXPECT_TRUE(coins::spend(p, 16777216, 100));
  EXPECT_EQ(p.getInt("TotalCash"), 0);
  // A stored 0 is a real balance, so the default of 100 does not pay for this.
  EXPECT_FALSE(coins::spend(p, 1, 100));
  EXPECT_EQ(p.getInt("TotalCash"), 0);
}

TEST(CoinBalance, AbsentBalanceReadsTheCallersDefault) {
  eng::PrefStore p;
  EXPECT_FALSE(coins::spend(p, 50, 0));
  EXPECT_FALSE(p.hasKey("TotalCash")) << "a failed purchase stores nothing";
  // The default counts as the balance: 100 - 50 leaves 50, which is now stored.
  EXPECT_TRUE(coins::spend(p, 50, 100));
  EXPECT_EQ(p.getInt("TotalCash"), 50);
}

TEST(CoinBalance, GrantsSaturateInsteadOfWrapping) {
  eng::PrefStore p;
  p.setInt("TotalCash", std::numeric_limits<int>::max() - 10);
  EXPECT_EQ(coins::add(p, 300, 100), std::numeric_limits<int>::max());
  EXPECT_EQ(p.getInt("TotalCash"), std::numeric_limits<int>::max());
}

TEST(CoinBalance, PricesAndGeneralFormat) {
  EXPECT_EQ(coins::wholeCoins(3000.0f), 3000);
  // Converting infinity to an integer is undefined in C++, so the price has to be capped first.
  EXPECT_EQ(coins::wholeCoins(std::numeric_limits<float>::infinity()), std::numeric_limits<long long>::max());
  EXPECT_EQ(coins::formatGeneral(3000), "3000");
  EXPECT_EQ(coins::formatGeneral(0), "0");
  EXPECT_EQ(coins::formatGeneral(2.5f), "2.5");
  EXPECT_EQ(coins::formatGeneral(-7), "-7");
}

}  // namespace
