// Real frames from the renderer, offscreen: the game binary writes a PNG of a scene at a
// summer and a winter level. Without a display or GL ES 3 the binary says so and exits
// with 3, and these tests report a skip (never a silent pass).
#include <gtest/gtest.h>

#if defined(HAULROAD_HAS_WINDOW)
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGBA, top row first
  const unsigned char* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Runs the binary; returns its exit code (or -1 when it could not run).
int screenshot(const std::string& out, int scene, int level, Shot& shot) {
  std::string data = testing::TempDir() + "hr_shot_data_" + std::to_string(scene) + "_" + std::to_string(level);
  std::string cmd = "SDL_VIDEODRIVER=offscreen '" + std::string(HAULROAD_BINARY) + "' --screenshot '" + out +
                    "' --scene " + std::to_string(scene) + " --level " + std::to_string(level) +
                    " --frames 45 --size 1280x720 --fresh-data --data-dir '" + data + "' > /dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  if (rc == -1 || !WIFEXITED(rc)) return -1;
  rc = WEXITSTATUS(rc);
  if (rc != 0) return rc;
  int n = 0;
  unsigned char* p = stbi_load(out.c_str(), &shot.w, &shot.h, &n, 4);
  if (!p) return -1;
  shot.px.assign(p, p + size_t(shot.w) * size_t(shot.h) * 4);
  stbi_image_free(p);
  return 0;
}

struct Stats {
  double mean[3] = {0, 0, 0};
  double spread = 0;  // standard deviation of brightness
};

Stats stats(const Shot& s) {
  Stats st;
  double sum = 0, sq = 0;
  size_t n = size_t(s.w) * size_t(s.h);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = &s.px[i * 4];
    for (int c = 0; c < 3; ++c) st.mean[c] += p[c];
    double l = (p[0] + p[1] + p[2]) / 3.0;
    sum += l;
    sq += l * l;
  }
  for (double& m : st.mean) m /= double(n);
  double mu = sum / double(n);
  st.spread = std::sqrt(std::max(0.0, sq / double(n) - mu * mu));
  return st;
}

double meanDifference(const Shot& a, const Shot& b) {
  double d = 0;
  for (size_t i = 0; i < a.px.size(); ++i) d += std::abs(int(a.px[i]) - int(b.px[i]));
  return d / double(a.px.size());
}

// Pixels of a region (in 1280x720 coordinates, from the top left) that are near `rgb`.
int countNear(const Shot& s, int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = s.at(x, y);
      if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++n;
    }
  return n;
}

class ScreenshotTest : public testing::TestWithParam<int> {};

TEST_P(ScreenshotTest, SummerAndWinterFramesAreDrawnAndDiffer) {
  const int scene = GetParam();
  Shot summer, winter;
  std::string dir = testing::TempDir();
  int rc = screenshot(dir + "shot_summer_" + std::to_string(scene) + ".png", scene, 1, summer);
  if (rc == 3) GTEST_SKIP() << "no display or GL ES 3 here: the renderer cannot run";
  ASSERT_EQ(rc, 0) << "the screenshot run failed";
  ASSERT_EQ(screenshot(dir + "shot_winter_" + std::to_string(scene) + ".png", scene, 16, winter), 0);
  ASSERT_EQ(summer.w, 1280);
  ASSERT_EQ(summer.h, 720);

  Stats s = stats(summer), w = stats(winter);
  EXPECT_GT(s.spread, 12) << "summer frame is flat";
  EXPECT_GT(w.spread, 12) << "winter frame is flat";
  EXPECT_GT(meanDifference(summer, winter), 6) << "summer and winter look the same";
  // Winter is the lighter, bluer look.
  EXPECT_GT(w.mean[0] + w.mean[1] + w.mean[2], s.mean[0] + s.mean[1] + s.mean[2]);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenshotTest, testing::Values(2, 97),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 2 ? std::string("Gameplay") : std::string("RenderSandbox"); });

TEST(ScreenshotHudTest, HudPanelsAndLabelsAreDrawnOverTheWorld) {
  Shot shot;
  int rc = screenshot(testing::TempDir() + "shot_hud.png", 97, 1, shot);
  if (rc == 3) GTEST_SKIP() << "no display or GL ES 3 here: the renderer cannot run";
  ASSERT_EQ(rc, 0);
  // The timer panel (top left, dark) with white text on it.
  int panel = countNear(shot, 30, 30, 268, 90, 0x2c, 0x3a, 0x52, 40);
  int text = countNear(shot, 30, 30, 268, 90, 255, 255, 255, 30);
  EXPECT_GT(panel, 4000) << "timer panel missing";
  EXPECT_GT(text, 300) << "timer text missing";
  // Real glyphs leave most of their box dark; solid blocks would not.
  int x0 = 1280, y0 = 720, x1 = 0, y1 = 0;
  for (int y = 30; y < 90; ++y)
    for (int x = 30; x < 268; ++x)
      if (countNear(shot, x, y, x + 1, y + 1, 255, 255, 255, 30)) {
        x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x + 1); y1 = std::max(y1, y + 1);
      }
  ASSERT_GT(x1, x0);
  EXPECT_LT(double(text) / double((x1 - x0) * (y1 - y0)), 0.5) << "timer text is drawn as blocks";
  // The gas pedal (bottom right, green) and the pause button (top right, amber).
  EXPECT_GT(countNear(shot, 1010, 440, 1140, 590, 0x2a, 0x9a, 0x4a, 40), 8000) << "gas pedal missing";
  EXPECT_GT(countNear(shot, 1120, 76, 1200, 160, 0xe0, 0xa0, 0x20, 30), 4000) << "pause button missing";
}

}  // namespace

#endif  // HAULROAD_HAS_WINDOW
