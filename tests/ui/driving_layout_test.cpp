// The driving controls follow the player's hand and HUD size: left-handed mirrors the
// pedals and the steering (the left button stays left of the right one), the scale sizes
// them around their corners, and the top row (pause, camera, steering choice) keeps its place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "game/menu/SelectLevel.h"

namespace {

const eng::Vec2 kScreen{1280, 720};

// The HUD laid out with the stored settings; `inPlay`, when given, changes them after the
// first frame and one more frame runs.
std::map<std::string, eng::UiRect> hudRects(int leftHanded, int hudScale,
                                            const std::function<void(eng::PrefStore&)>& inPlay = {}) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  w.prefs().setInt("LeftHanded", leftHanded);
  w.prefs().setInt("HudScale", hudScale);
  content::installGame(w, content::Settings{});
  SelectLevel::CurrentLevel = 1;
  w.loadSceneNow(2);
  w.input().beginFrame();
  w.step(1.0f / 60.0f);
  if (inPlay) {
    inPlay(w.prefs());
    w.step(1.0f / 60.0f);
  }
  // Show the steering wheel too, so both steering layouts are measured.
  for (eng::Object* root : w.roots())
    if (eng::Object* hud = root->findChild("GamePlayPanel"))
      if (eng::Object* wheel = hud->findChild("DrivingControls")->findChild("SteeringWheel")) wheel->setActive(true);
  eng::UiFrame f;
  eng::layoutUi(w, kScreen, f);
  std::map<std::string, eng::UiRect> out;
  for (const eng::UiNode& n : f.nodes)
    if (!n.backdrop && n.object->activeInHierarchy()) out[n.object->name()] = n.rect;
  return out;
}

TEST(DrivingLayout, LeftHandedMirrorsTheControlsAndTheScaleSizesThem) {
  auto right = hudRects(0, 100), left = hudRects(1, 100), big = hudRects(0, 130), small = hudRects(1, 80);
  const float mid = kScreen.x / 2;
  for (const char* name : {"GasPedal", "BrakePedal", "LeftButton", "RightButton", "SteeringWheel", "EngineButton"}) {
    ASSERT_TRUE(right.count(name) && left.count(name)) << name;
    const eng::UiRect r = right[name], l = left[name];
    EXPECT_NEAR(r.w, l.w, 0.5f) << name;
    EXPECT_NEAR(r.y, l.y, 0.5f) << name;
    EXPECT_NEAR(big[name].w, r.w * 1.3f, 1.0f) << name;
    EXPECT_NEAR(small[name].h, r.h * 0.8f, 1.0f) << name;
    // Each control sits on the other side, as far from the other edge.
    EXPECT_NE(r.center().x < mid, l.center().x < mid) << name;
  }
  EXPECT_NEAR(left["GasPedal"].x, kScreen.x - right["GasPedal"].x - right["GasPedal"].w, 0.5f);
  EXPECT_NEAR(left["SteeringWheel"].x, kScreen.x - right["SteeringWheel"].x - right["SteeringWheel"].w, 0.5f);
  EXPECT_LT(left["LeftButton"].x, left["RightButton"].x) << "the arrows keep their order";
  // Scaled around the corner: the bottom-right gas pedal keeps its corner side.
  EXPECT_GT(big["GasPedal"].x + big["GasPedal"].w, kScreen.x - 60);
  for (const char* name : {"PauseButton", "CameraButton", "SteeringButton", "TimeText"}) {
    ASSERT_TRUE(right.count(name)) << name;
    for (auto* other : {&left, &big, &small}) {
      EXPECT_NEAR((*other)[name].x, right[name].x, 0.5f) << name;
      EXPECT_NEAR((*other)[name].y, right[name].y, 0.5f) << name;
    }
  }
}

TEST(DrivingLayout, FollowsASettingChangedInPlay) {
  const auto changed = hudRects(0, 100, [](eng::PrefStore& p) {
    p.setInt("LeftHanded", 1);
    p.setInt("HudScale", 80);
  });
  const auto storedSo = hudRects(1, 80);
  for (const char* name : {"GasPedal", "BrakePedal", "LeftButton", "RightButton", "SteeringWheel"}) {
    ASSERT_TRUE(changed.count(name) && storedSo.count(name)) << name;
    EXPECT_NEAR(changed.at(name).x, storedSo.at(name).x, 0.5f) << name;
    EXPECT_NEAR(changed.at(name).w, storedSo.at(name).w, 0.5f) << name;
  }
}

}  // namespace
