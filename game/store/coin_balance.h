// The coin balance "TotalCash", kept as an exact integer in the preference store. Every
// purchase and grant works on the stored integer, so no coin is lost to rounding however
// large the balance grows, and a grant never wraps the balance negative.
#pragma once

#include <string>

namespace eng { class PrefStore; }

namespace coins {

int read(const eng::PrefStore& prefs, int absent);
// Pays `price` from the stored balance when it covers it; otherwise changes nothing.
bool spend(eng::PrefStore& prefs, long long price, int absent);
// Adds `amount`, saturating at the largest storable balance. Returns the new balance.
int add(eng::PrefStore& prefs, long long amount, int absent);
// A price held as a float in the scene, as a whole number of coins.
long long wholeCoins(float price);
// A float shown the way the store shows numbers: whole numbers without a fraction part.
std::string formatGeneral(float v);

}  // namespace coins
