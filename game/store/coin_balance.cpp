/*
 * Balance arithmetic on the stored coin count: spend and add read it, work in long long so an int
 * cannot overflow, clamp and write it back. The caller chooses the balance an absent key stands
 * for.
 */
#include "game/store/coin_balance.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace coins {

int read(const eng::PrefStore& prefs, int absent) { return prefs.getInt(keys::TotalCash.name, absent); }

bool spend(eng::PrefStore& prefs, long long price, int absent) {
  long long balance = read(prefs, absent);
  if (balance < price) return false;
  long long left = balance - price;
  // A negative price would grow the balance: keep it within the stored range.
  if (left > std::numeric_limits<int>::max()) left = std::numeric_limits<int>::max();
  prefs.setInt(keys::TotalCash.name, int(left));
  return true;
}

int add(eng::PrefStore& prefs, long long amount, int absent) {
  long long sum = (long long)read(prefs, absent) + amount;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  prefs.setInt(keys::TotalCash.name, int(sum));
  return int(sum);
}

long long wholeCoins(float price) {
  // An infinite or NaN price becomes the largest long long, which no int balance covers, so spend
  // refuses it.
  if (!std::isfinite(price)) return std::numeric_limits<long long>::max();
  return std::llround(double(price));
}

std::string formatGeneral(float v) {
  // 18000 prints as "18000"; from 1e7 up %.7g takes over, so 20000000 prints as "2e+07".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e7f) return std::to_string((long long)v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(v));
  return buf;
}

}  // namespace coins
