/*
 * Builds the PNG chunk by chunk: signature, IHDR, the deflated rows as IDAT chunks, then IEND.
 * Each row goes through filterRow, and the chosen variant is fed to one zlib stream that runs
 * through the whole image, with its output written in pieces of up to 64 KiB. A failed step
 * returns false at once, and the file and the stream are released by their owners.
 */
#include "app/window/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace app {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// Length, type, data, CRC; the CRC covers type and data but not the length.
bool chunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
  uint8_t head[8];
  put32(head, uint32_t(size));
  std::copy_n(type, 4, head + 4);
  uLong crc = crc32(0, head + 4, 4);
  // IEND has no data, and zlib's crc32 returns its initial value when given a null buffer, which
  // would lose the CRC of the type.
  if (size) crc = crc32(crc, data, uInt(size));
  uint8_t tail[4];
  put32(tail, uint32_t(crc));
  return std::fwrite(head, 1, 8, f) == 8 && (!size || std::fwrite(data, 1, size, f) == size) &&
         std::fwrite(tail, 1, 4, f) == 4;
}

// Picks the neighbour closest to a + b - c, ties going to a, then b: for 10, 20, 12 the estimate
// is 18, the distances are 8, 2 and 6, so the result is 20.
uint8_t paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered each of the five ways; the one with the smallest sum of magnitudes
// usually deflates best.
void filterRow(const uint8_t* row, const uint8_t* prev, size_t bytes, std::array<std::vector<uint8_t>, 5>& out,
               int& best) {
  long bestScore = -1;
  for (int k = 0; k < 5; ++k) {
    std::vector<uint8_t>& o = out[size_t(k)];
    o[0] = uint8_t(k);
    long score = 0;
    for (size_t x = 0; x < bytes; ++x) {
      int a = x >= 4 ? row[x - 4] : 0, b = prev ? prev[x] : 0, c = prev && x >= 4 ? prev[x - 4] : 0;
      int pred = k == 1 ? a : k == 2 ? b : k == 3 ? (a + b) / 2 : k == 4 ? paeth(a, b, c) : 0;
      // Wraps modulo 256, which the reader undoes by adding: 3 - 5 is stored as 254 and scored as
      // 2 below.
      uint8_t v = uint8_t(row[x] - pred);
      o[x + 1] = v;
      score += v < 128 ? v : 256 - v;
    }
    if (bestScore < 0 || score < bestScore) {
      bestScore = score;
      best = k;
    }
  }
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  uint8_t header[13] = {};
  put32(header, uint32_t(width));
  put32(header + 4, uint32_t(height));
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  if (std::fwrite(kSignature, 1, 8, f.get()) != 8 || !chunk(f.get(), "IHDR", header, sizeof header)) return false;

  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  std::unique_ptr<z_stream, int (*)(z_stream*)> zGuard(&z, deflateEnd);
  const size_t bytes = size_t(width) * 4;
  std::array<std::vector<uint8_t>, 5> filtered;
  for (auto& v : filtered) v.resize(bytes + 1);
  std::vector<uint8_t> out(64 * 1024);
  auto pump = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      // Z_BUF_ERROR is let through: it just means there was nothing left to do, as when the call
      // before filled the buffer exactly.
      int rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) return false;
      size_t made = out.size() - z.avail_out;
      if (made && !chunk(f.get(), "IDAT", out.data(), made)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + size_t(y) * bytes;
    int best = 0;
    filterRow(row, y ? row - bytes : nullptr, bytes, filtered, best);
    z.next_in = filtered[size_t(best)].data();
    z.avail_in = uInt(bytes + 1);
    if (!pump(Z_NO_FLUSH)) return false;
  }
  if (!pump(Z_FINISH) || !chunk(f.get(), "IEND", nullptr, 0)) return false;
  // Buffered bytes can still fail to be written, and FileCloser drops the result of fclose, so the
  // flush is checked here.
  return std::fflush(f.get()) == 0 && !std::ferror(f.get());
}

}  // namespace app
