// The preference file as read at start: any bytes. What parses must write back to the
// same entries, and its text must parse again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto parsed = eng::PrefStore::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!parsed) {
    if (!error.starts_with("line ")) std::abort();  // every fault names its line
    return 0;
  }
  const std::string text = eng::PrefStore::serialize(*parsed);
  auto again = eng::PrefStore::parse(text, &error);
  if (!again || *again != *parsed) std::abort();
  return 0;
}
