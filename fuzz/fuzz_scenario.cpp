// A scenario script: any bytes, through the script parser's public entry point.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = scenario::parseScript("fuzz.hrs", std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!script && !error.starts_with("fuzz.hrs")) std::abort();  // errors name the file
  return 0;
}
