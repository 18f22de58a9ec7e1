// Writes an RGBA8 image as a PNG, a row at a time: the file is deflated as it goes, so
// writing a frame costs a few hundred kB beside the pixels, not two more copies of them.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Rows run top to bottom, `width * 4` bytes each. False if the file could not be written.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace app
