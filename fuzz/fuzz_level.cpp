// A level file: any bytes, parsed as the game parses its levels.
#include <cstdint>
#include <string>

#include "content/gameplay/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  content::parseLevel(std::string(reinterpret_cast<const char*>(data), size), "level_01.json");
  return 0;
}
