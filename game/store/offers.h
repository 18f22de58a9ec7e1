// What the store sells and gives, in coins: the one table the store's purchases and the
// buttons that show a price both read.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/core/check.h"

namespace offers {

// The bulk unlocks, in table order.
enum class Offer { AllTrucks, FirstTwoTrucks, LastTwoTrucks, AllLevels, SummerMode, WinterMode, WinterLock, Count };

struct Terms {
  Offer offer;
  int price;
  // The balance an offer sees when "TotalCash" is absent: the truck offers see the
  // first-run 100, the level offers nothing.
  int absentBalance;
};

inline constexpr Terms kTerms[] = {
    {Offer::AllTrucks, 18000, 100},  {Offer::FirstTwoTrucks, 5000, 100}, {Offer::LastTwoTrucks, 10000, 100},
    {Offer::AllLevels, 30000, 0},    {Offer::SummerMode, 10000, 0},      {Offer::WinterMode, 20000, 0},
    {Offer::WinterLock, 10000, 0},
};
static_assert(std::size(kTerms) == size_t(Offer::Count), "one row per offer");

constexpr const Terms& terms(Offer o) {
  HR_CHECK(size_t(o) < std::size(kTerms), "an offer past the table");
  return kTerms[size_t(o) < std::size(kTerms) ? size_t(o) : 0];
}
constexpr int price(Offer o) { return terms(o).price; }
inline std::string priceText(Offer o) { return std::to_string(price(o)); }

// Fixed grants.
inline constexpr int kDailyReward = 200;
inline constexpr int kVideoReward = 200;
inline constexpr int kVideoReward2 = 300;

}  // namespace offers
