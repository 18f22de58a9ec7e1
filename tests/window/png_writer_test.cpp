// The screenshot's PNG writer: what it writes reads back as the same pixels, whatever the
// rows hold (each row picks its own filter), and a file it cannot write is an error.
#include <gtest/gtest.h>

#if defined(HAULROAD_HAS_WINDOW)
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/window/png_writer.h"

namespace {

TEST(PngWriter, ReadsBackTheSamePixels) {
  struct Case { int w, h; int kind; };  // kind: 0 noise, 1 gradient, 2 flat
  for (Case c : {Case{1, 1, 0}, Case{7, 5, 0}, Case{64, 3, 1}, Case{33, 40, 2}, Case{300, 200, 0}}) {
    std::vector<uint8_t> px(size_t(c.w) * size_t(c.h) * 4);
    std::mt19937 rng(uint32_t(c.w * 131 + c.h));
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = c.kind == 0 ? uint8_t(rng()) : c.kind == 1 ? uint8_t(i * 3 + i / 97) : uint8_t(0x5a);
    std::string path = testing::TempDir() + "hr_png_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    ASSERT_TRUE(app::writePng(path, c.w, c.h, px.data())) << path;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), back)) << c.w << "x" << c.h;
    stbi_image_free(back);
    std::remove(path.c_str());
  }
}

TEST(PngWriter, ReportsWhatItCannotWrite) {
  uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_FALSE(app::writePng("/nonexistent-dir/shot.png", 1, 1, px));
  EXPECT_FALSE(app::writePng(testing::TempDir() + "hr_png_empty.png", 0, 1, px));
}

}  // namespace
#endif
