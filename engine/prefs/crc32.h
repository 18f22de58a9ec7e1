// CRC-32 (IEEE 802.3, the one zip and PNG use), for spotting damaged files.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

uint32_t crc32(std::string_view data, uint32_t crc = 0);

}  // namespace eng
