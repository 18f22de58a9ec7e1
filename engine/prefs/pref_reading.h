// What a reader worked out from the preference store, kept until the store changes:
// for values read every frame, where looking the keys up again would find the same.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/prefs/pref_store.h"

namespace eng {

template <class T>
class PrefReading {
 public:
  // `read(prefs)` runs on the first use and again whenever the store's revision moved.
  template <class Read>
  const T& get(const PrefStore& prefs, Read&& read) {
    if (prefs.revision() != seen_) {
      value_ = std::forward<Read>(read)(prefs);
      seen_ = prefs.revision();
    }
    return value_;
  }

 private:
  T value_{};
  uint64_t seen_ = 0;  // no store has revision 0
};

}  // namespace eng
