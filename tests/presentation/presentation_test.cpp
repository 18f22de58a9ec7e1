// Showcase rotation, look adjusters and text effects, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/presentation/AdjustTerrain.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/RotateObject.h"
#include "game/presentation/look_adjusters.h"
#include "game/presentation/um_EnvirementManager.h"
#include "game/store/StoreManager.h"
#include "game/ui/text_effects.h"

namespace {

// With a fixed step, frame counts convert directly to game time: 60 frames are one second and no
// test waits on a real clock.
constexpr float kFrame = 1.0f / 60.0f;

void run(eng::World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.step(kFrame);
}

// Compares whole lines, so a message with any extra text does not count as found.
bool logged(eng::World& w, const std::string& text) {
  for (auto& l : w.log().lines())
    if (l.text == text) return true;
  return false;
}

TEST(Rotate, StandsStillWithoutATruckAndCirclesInThirtySecondsWithOne) {
  {
    eng::World w;
    auto& cam = w.create("Cam");
    cam.transform().setPosition({1, 2, 3});
    cam.add<Rotate>();
    run(w, 100);
    EXPECT_EQ(cam.transform().position(), (eng::Vec3{1, 2, 3}));
  }
  eng::World w;
  w.create("Truck").setTag("Player");
  auto& cam = w.create("Cam");
  auto& r = cam.add<Rotate>();
  // One frame runs first so that the starting yaw is read after the component has taken up its
  // orbit.
  run(w, 1);
  float startYaw = r.x;
  // 1800 frames are 30 seconds, one full circle at 12 degrees per second. The yaw is expected to
  // grow by 360 and not wrap back to its start.
  run(w, 1800);
  EXPECT_NEAR(r.x - startYaw, 360.0f, 0.05f);
  eng::Vec3 p = cam.transform().position();
  // The truck was never moved, so the camera's own x and z give the horizontal distance to it.
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 10.0f, 0.01f);  // `distance` from the truck
  EXPECT_NEAR(p.y, 1.0f, 0.01f);
}

TEST(RotateObject, TurnsAloneReversesAndFollowsTheFinger) {
  eng::World w;
  auto& o = w.create("Showcase");
  auto& r = o.add<RotateObject>();
  run(w, 10);
  EXPECT_EQ(o.transform().rotation(), eng::Quat{});  // speed 0, no touch
  r.speed = 20;
  r.rotateRight();
  EXPECT_FLOAT_EQ(r.speed, -20);
  // One second at -20 degrees per second gives -20, which the Euler angles report as 340.
  run(w, 60);
  EXPECT_NEAR(o.transform().eulerAngles().y, 340.0f, 0.5f);

  // Each call plays one frame of a moving finger. The touch and the mouse axis are set before the
  // step, since the step is where the component reads them.
  auto drag = [&](float dx) {
    w.input().beginFrame();
    w.input().setTouches({eng::Touch{0, {100, 100}, {dx, 0}, eng::TouchPhase::Moved}});
    w.input().setAxis("Mouse X", dx);
    w.step(kFrame);
  };
  // A drag of 100 turns by -175, or -1.75 per unit. The next drag of 200 adds -350 to that, which
  // makes the -525 that wraps.
  drag(100);
  EXPECT_NEAR(r.dragAngle(), -175.0f, 0.01f);
  drag(200);  // -525 wraps to -165
  EXPECT_NEAR(r.dragAngle(), -165.0f, 0.01f);
  w.input().setTouches({eng::Touch{0, {100, 100}, {}, eng::TouchPhase::Stationary}});
  w.input().setAxis("Mouse X", 0);
  w.step(kFrame);
  EXPECT_NEAR(r.dragAngle(), -165.0f, 0.01f);  // a still finger changes nothing
}

TEST(RotateObject, ClampXAngle) {
  struct Case { float angle, min, max, want; };
  // Angles past a full turn are wrapped before they are clamped: -400 becomes -40, where clamping
  // first would give -360. Exactly -360 is left alone, and 0 is raised to the lower limit of 10.
  for (Case c : {Case{-400, -360, 360, -40}, Case{400, -360, 360, 40}, Case{100, -50, 50, 50},
                 Case{-360, -360, 360, -360}, Case{0, 10, 20, 10}})
    EXPECT_FLOAT_EQ(RotateObject::ClampXAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

TEST(LookAdjusters, ScrollingTextureUsesItsOwnMaterialCopy) {
  eng::World w;
  auto shared = std::make_shared<eng::Material>();
  auto& a = w.create("River");
  a.add<eng::MeshRenderer>().material = shared;
  a.add<AdjustOffset>();
  auto& b = w.create("Lake");
  b.add<eng::MeshRenderer>().material = shared;
  // Ten seconds at -0.5 per second scroll the texture by -5.
  run(w, 600);
  // The material is fetched again through the renderer because the component has replaced the
  // shared one with its own copy.
  eng::Vec2 off = a.get<eng::MeshRenderer>()->material->textureOffset;
  EXPECT_NEAR(off.x, -5.0f, 0.02f);
  EXPECT_EQ(off.y, 0.0f);
  EXPECT_EQ(shared->textureOffset.x, 0.0f);
  EXPECT_EQ(b.get<eng::MeshRenderer>()->material, shared);
}

TEST(LookAdjusters, TerrainLayersFollowTheLevel) {
  // Levels 15 and 16 sit on either side of the switch, and 1 and 30 lie well inside each range.
  // The layer that stays ends at 179 and the other at 0.
  struct Case { int level; uint8_t want0, want1; };
  for (Case c : {Case{15, 179, 0}, Case{16, 0, 179}, Case{1, 179, 0}, Case{30, 0, 179}}) {
    eng::World w;
    auto splat = std::make_shared<eng::Texture>();
    splat->width = 2;
    splat->height = 1;
    // Two pixels of four bytes each: 77/255 is about 0.3 and 179/255 about 0.7.
    splat->pixels = {77, 179, 0, 0, 77, 179, 0, 0};  // weights 0.3 and 0.7
    auto mat = std::make_shared<eng::Material>();
    mat->splatMap = splat;
    auto& terrain = w.create("Terrain");
    terrain.add<eng::MeshRenderer>().material = mat;
    // The level is static and outlives each world, so every case sets it before the first frame.
    SelectLevel::CurrentLevel = c.level;
    w.create("Adjuster").add<AdjustTerrain>().EnvTerrain = &terrain;
    run(w, 1);
    EXPECT_EQ(splat->pixels[0], c.want0) << "level " << c.level;
    EXPECT_EQ(splat->pixels[1], c.want1) << "level " << c.level;
    EXPECT_EQ(logged(w, "terain texture changed"), c.level >= 16);
  }
}

TEST(LookAdjusters, DrawDistancesOnlyForPropsAndWalls) {
  eng::World w;
  auto& cam = w.create("Cam");
  cam.add<eng::Camera>();
  cam.add<DistanceDrawByLayer>();
  run(w, 1);
  auto& d = cam.get<eng::Camera>()->layerCullDistances;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(d[size_t(i)], i == 10 ? 50.0f : i == 11 ? 150.0f : 0.0f) << i;
}

TEST(LookAdjusters, LockOverlaysHideOnlyWhenEverythingIsBought) {
  // Only a stored value of exactly 1 hides the overlays. An absent key, 0 and 3 must all leave
  // them showing.
  struct Case { std::optional<int> unlocked; bool hidden; };
  for (Case c : {Case{std::nullopt, false}, Case{3, false}, Case{0, false}, Case{1, true}}) {
    eng::World w;
    if (c.unlocked) w.prefs().setInt("unlocked", *c.unlocked);
    auto& locked = w.create("Locked");
    auto& unlock = w.create("Unlock");
    auto& off = w.create("Lock").add<OffLock>();
    off.locked = &locked;
    off.unlock = &unlock;
    run(w, 1);
    EXPECT_EQ(locked.activeSelf(), !c.hidden);
    EXPECT_EQ(unlock.activeSelf(), !c.hidden);
  }
}

TEST(LookAdjusters, BodyPaintCanvasAndAnimatorFollowTheirComponent) {
  eng::World w;
  auto mat = std::make_shared<eng::Material>();
  std::vector<eng::TexturePtr> paints;
  for (int i = 0; i < 4; ++i) paints.push_back(std::make_shared<eng::Texture>());
  // Picks the third of the four paints. The value is shared by the whole test program, which is
  // why the last line of this test sets it back to 0.
  StoreManager::truckcolor = 2;
  w.beginBuild();  // references are set before the hooks run, as in a scene
  auto& body = w.create("Body").add<SetMaterial>();
  body.bodymaterial = mat;
  body.bodytextures = paints;
  auto& canvas = w.create("Canvas");
  auto& dc = w.create("Hider").add<DisableCanvas>();
  dc.canvas = &canvas;
  auto& anim = w.create("Anim").add<eng::Animator>();
  // The animator starts switched off so that the final check can see it being woken when the other
  // component is disabled.
  anim.setEnabled(false);
  auto& ea = w.create("Wake").add<EnableAnimator>();
  ea.anim = &anim;
  w.endBuild();
  run(w, 1);
  EXPECT_EQ(mat->mainTexture, paints[2]);
  EXPECT_FALSE(canvas.activeSelf());
  dc.setEnabled(false);
  EXPECT_TRUE(canvas.activeSelf());
  ea.setEnabled(false);
  EXPECT_TRUE(anim.enabled());
  StoreManager::truckcolor = 0;
}

TEST(LookAdjusters, ForestLookKeepsTheSnowSky) {
  eng::World w;
  auto snowSky = std::make_shared<eng::Material>(), forestSky = std::make_shared<eng::Material>();
  auto road = std::make_shared<eng::Material>(), sides = std::make_shared<eng::Material>();
  auto forestRoad = std::make_shared<eng::Texture>(), forestSide = std::make_shared<eng::Texture>();
  auto& snowFall = w.create("SnowFall");
  auto& snowThings = w.create("Snow");
  auto& forestThings = w.create("Forest");
  // Starts hidden so that the check for it being active proves the component switched it on.
  forestThings.setActive(false);
  auto& env = w.create("Env").add<um_EnvirementManager>();
  env.EnvirementName = um_EName::Forest;
  env.SnowSkyBox = snowSky;
  env.ForestSkyBox = forestSky;
  env.Road = road;
  env.RoadSides = sides;
  env.ForestRoadTexture = forestRoad;
  env.ForestSideTexture = forestSide;
  env.SnowFall = &snowFall;
  env.SnowEnvirementEelemets = &snowThings;
  env.ForestEnvirementElements = &forestThings;
  run(w, 2);
  EXPECT_EQ(road->mainTexture, forestRoad);
  EXPECT_FLOAT_EQ(road->color.r, 0.4f);
  EXPECT_EQ(sides->mainTexture, forestSide);
  EXPECT_FALSE(snowFall.activeSelf());
  EXPECT_FALSE(snowThings.activeSelf());
  EXPECT_TRUE(forestThings.activeSelf());
  // The forest sky is assigned above, yet the snow sky is the one expected. The forest setting
  // changes the road, its sides and the scenery but not the sky.
  EXPECT_EQ(eng::renderSettings(w).skybox, snowSky);
  env.setEnabled(false);
  EXPECT_TRUE(logged(w, "script was removed"));
}

TEST(TextEffects, TyperWriterTypesAfterThreeSecondsThenShowsNext) {
  for (std::string story : {std::string(""), std::string("Go!")}) {
    eng::World w;
    w.beginBuild();
    auto& o = w.create("Story");
    o.add<eng::Text>().text = story;
    auto& next = w.create("Next");
    next.setActive(false);
    auto& tw = o.add<TyperWriter>();
    tw.textTimer = 0.5f;
    tw.next = &next;
    w.endBuild();
    EXPECT_EQ(o.get<eng::Text>()->text, "");
    // 179 frames are about 2.98 seconds, just short of the three-second wait. The two frames after
    // that cross it.
    run(w, 179);
    EXPECT_EQ(o.get<eng::Text>()->text, "");
    run(w, 2);
    // For the empty story this is still an empty string. With nothing to type, the next object
    // shows as soon as the wait is over.
    EXPECT_EQ(o.get<eng::Text>()->text, story.substr(0, 1));
    EXPECT_EQ(next.activeSelf(), story.empty());
    run(w, 120);
    EXPECT_EQ(o.get<eng::Text>()->text, story);
    EXPECT_TRUE(next.activeSelf());
  }
}

TEST(TextEffects, TypewriterListsAndEmptyEntries) {
  {
    eng::World w;
    auto& text = w.create("T").add<eng::Text>();
    text.text = "keep";
    auto& tw = w.create("W").add<Typewriter>();
    tw.text1 = &text;
    // With an empty list the outer loop ends at once and the inner one is not entered, so the
    // existing text stays untouched.
    run(w, 2);
    EXPECT_TRUE(logged(w, "called"));
    EXPECT_TRUE(logged(w, "Outer loop terminated"));
    EXPECT_FALSE(logged(w, "Inner loop terminated"));
    EXPECT_EQ(text.text, "keep");
  }
  eng::World w;
  auto& text = w.create("T").add<eng::Text>();
  auto& tw = w.create("W").add<Typewriter>();
  tw.text1 = &text;
  tw.S = {"", "ab"};
  run(w, 2);
  EXPECT_EQ(tw.Max, 2);
  EXPECT_EQ(text.text, "");
  run(w, 60);  // the empty string's 1 s pause
  EXPECT_EQ(text.text, "a");
  run(w, 200);
  EXPECT_EQ(text.text, "ab");  // the last string stays
  EXPECT_TRUE(logged(w, "Outer loop terminated"));
}

TEST(TextEffects, EnableButtonsRestartsOnEveryEnable) {
  eng::World w;
  auto& row = w.create("Row");
  std::vector<eng::Object*> bs;
  for (int i = 0; i < 3; ++i) bs.push_back(&w.create("B" + std::to_string(i), &row));
  w.beginBuild();
  auto& eb = w.create("Driver", &row).add<EnableButtons>();
  eb.delay = 0.5f;
  for (auto* b : bs) eb.buttons.push_back(b);
  w.endBuild();
  for (auto* b : bs) EXPECT_FALSE(b->activeSelf());
  // 32 frames are about 0.53 seconds, past the first half-second delay but short of the second.
  run(w, 32);
  EXPECT_TRUE(bs[0]->activeSelf());
  EXPECT_FALSE(bs[1]->activeSelf());
  // The driver sits under the row, so switching the row off and on disables and enables it, and
  // the sequence begins again with all buttons hidden.
  row.setActive(false);  // mid-sequence
  row.setActive(true);
  for (auto* b : bs) EXPECT_FALSE(b->activeSelf());
  // Three delays of 0.5 seconds need 90 frames, and five more leave room for rounding.
  run(w, 95);
  for (auto* b : bs) EXPECT_TRUE(b->activeSelf());
}

TEST(TextEffects, CharacterLengthNeverSplitsACharacter) {
  std::string s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x9a\xc3";  // a, é, €, 🚚, cut-short byte
  std::vector<size_t> lens;
  // The loop moves on by the returned length, so a result of 0 would never end. The last byte
  // announces a two-byte character that is not there and must count as 1, not reach past the end.
  for (size_t i = 0; i < s.size(); i += characterLength(s, i)) lens.push_back(characterLength(s, i));
  EXPECT_EQ(lens, (std::vector<size_t>{1, 2, 3, 4, 1}));
}

}  // namespace
