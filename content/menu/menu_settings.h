// What the menu scene is made of that a designer would tune: the outside links and the
// trucks of the store (their order is the gameplay scene's order of player trucks and
// of the truck art models).
#pragma once

#include <array>

#include "game/menu/links.h"

namespace content {

struct TruckOffer {
  const char* name;
  float price;
};

// Priced so that each bulk offer of the shop is a saving over buying the trucks one by one
// (trucks 1 + 2 cost 7000 against 5000, 3 + 4 13000 against 10000, all 20000 against 18000).
inline constexpr std::array<TruckOffer, 5> kStoreTrucks{{
    {"Haulroad Classic", 0},
    {"Ridge Runner", 3000},
    {"Timber Hauler", 4000},
    {"Iron Mule", 6000},
    {"Summit King", 7000},
}};

// Paints of the repaintable truck 0, by index.
inline constexpr std::array<unsigned, 4> kTruckPaints{{0xc83c32ff, 0x2d5fb4ff, 0xf0c828ff, 0x32a050ff}};

// Coin packs paid with rewarded videos: videos needed and coins paid.
struct CoinPack {
  int videos;
  int coins;
};
inline constexpr std::array<CoinPack, 3> kCoinPacks{{{1, 500}, {3, 2000}, {5, 4000}}};

inline MenuLinks menuLinks() {
  return MenuLinks{"https://haulroad.example/privacy-policy", "https://apps.haulroad.example", "Haulroad+Games"};
}

}  // namespace content
