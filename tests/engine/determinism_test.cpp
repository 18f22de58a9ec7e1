// Headless runs repeat exactly: the autopilot drives level 1 for 12,000 frames (through
// the loading and delivery scenes, the finish and the panels after it) and a hash of the
// truck's pose in every frame comes out the same in two runs, and the same as pinned here.
// A change that moves the truck on purpose updates the one pinned value below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "app/autopilot.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"

namespace {

constexpr uint64_t kPinnedPoseHash = 0x5323b08990012c74ull;

// FNV-1a over the bytes of every frame's position and rotation.
struct PoseHash {
  uint64_t h = 1469598103934665603ull;
  void add(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

uint64_t driveLevel1(int frames) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  content::installGame(w, content::Settings{});
  SelectLevel::CurrentLevel = 1;
  w.loadSceneNow(2);
  w.step(1.0f / 60);
  if (Manager* m = Manager::instance.get()) m->OnClickOK();
  app::Autopilot pilot(app::currentRoute(w));
  PoseHash hash;
  for (int f = 0; f < frames; ++f) {
    w.input().beginFrame();
    app::driveOneFrame(w, pilot);
    w.step(1.0f / 60);
    eng::Object* truck = app::playerTruck(w);
    if (!truck) continue;
    eng::Vec3 p = truck->transform().position();
    eng::Quat q = truck->transform().rotation();
    float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    hash.add(pose, sizeof pose);
  }
  return hash.h;
}

TEST(DeterminismTest, Level1AutopilotPosesRepeatExactly) {
  uint64_t first = driveLevel1(12000), second = driveLevel1(12000);
  EXPECT_EQ(first, second) << "two headless runs of level 1 drove differently";
  EXPECT_EQ(first, kPinnedPoseHash) << "the poses of level 1 changed; if that was meant, pin the new value: 0x"
                                    << std::hex << first << "ull";
}

}  // namespace
