// The showroom's orbit camera under drags, pinches and the wheel, and its drag switch.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "game/presentation/CamMovement.h"
#include "game/presentation/CameraDragger.h"

namespace {

// Steps a CamMovement through 1/60 s frames and compares the yaw, pitch and distance it reaches,
// then checks how CameraDragger switches it. Orbit builds a world with a target and a camera, and
// its frame() writes the input before it steps, so results can be read straight after the call. A
// dragger test that uses Orbit adds its component in a second build and steps one frame before
// relying on it.
constexpr float kFrame = 1.0f / 60.0f;

// The delta is given, not worked out from earlier positions, so a resting finger can carry a delta
// of 50 px and still have to count for nothing.
eng::Touch touch(int id, eng::Vec2 pos, eng::Vec2 delta, eng::TouchPhase phase = eng::TouchPhase::Moved) {
  eng::Touch t;
  t.id = id;
  t.position = pos;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

struct Orbit {
  eng::World w;
  eng::Object* cameraObj = nullptr;
  eng::Object* target = nullptr;
  CamMovement* cam = nullptr;
  // tune runs after the defaults here and before the first step, so it can override them, canDrag
  // included. An empty function changes nothing.
  explicit Orbit(const std::function<void(CamMovement&)>& tune = {}) {
    w.beginBuild();
    target = &w.create("Truck");
    cameraObj = &w.create("Camera-4-Orbit");
    cameraObj->transform().setEulerAngles({0, 180, 0});  // looking along +Z: orbit yaw 0
    cameraObj->add<eng::Camera>();
    cam = &cameraObj->add<CamMovement>();
    cam->target = target;
    cam->canDrag = true;
    if (tune) tune(*cam);
    w.endBuild();
  }
  // One frame with this input (touches stay down only for this frame).
  void frame(std::vector<eng::Touch> touches = {}, float wheel = 0, eng::Vec2 mouse = {}) {
    // Input is written before step(), where the camera uses it. Each call sets all three axes, so
    // a wheel or mouse value does not carry over to the next frame.
    w.input().beginFrame();
    w.input().setTouches(std::move(touches));
    w.input().setAxis("Mouse ScrollWheel", wheel);
    w.input().setAxis("Mouse X", mouse.x);
    w.input().setAxis("Mouse Y", mouse.y);
    w.step(kFrame);
  }
};

// The turn is folded before the limits apply: -400 becomes -40, which is then raised to 10, while
// 95 needs no folding and is cut to 80.
TEST(OrbitCamera, ClampAngleFoldsOneTurnThenClamps) {
  EXPECT_FLOAT_EQ(CamMovement::ClampAngle(-370, -1000, 1000), -10);
  EXPECT_FLOAT_EQ(CamMovement::ClampAngle(370, -1000, 1000), 10);
  EXPECT_FLOAT_EQ(CamMovement::ClampAngle(-400, 10, 80), 10);
  EXPECT_FLOAT_EQ(CamMovement::ClampAngle(45, 10, 80), 45);
  EXPECT_FLOAT_EQ(CamMovement::ClampAngle(95, 10, 80), 80);
}

TEST(OrbitCamera, InputRules) {
  using Touches = std::vector<eng::Touch>;
  struct Case {
    const char* what;
    std::function<void(CamMovement&)> tune;
    std::function<void(Orbit&)> input;  // frames after the first, idle one
    float yaw, pitch, distance;
  };
  auto right100 = Touches{touch(0, {300, 300}, {100, 0})};
  const Case cases[] = {
      {"idle: pitch clamps up to the lowest limit", {}, [](Orbit&) {}, 0, 10, 1.5f},
      {"one finger 100 px right turns 350 degrees", {}, [&](Orbit& o) { o.frame(right100); }, 350, 10, 1.5f},
      {"one finger 100 px up is clamped at the low pitch", {},
       [](Orbit& o) { o.frame({touch(0, {0, 0}, {0, 100})}); }, 0, 10, 1.5f},
      {"one finger down raises the pitch up to the top limit", {},
       [](Orbit& o) { o.frame({touch(0, {0, 0}, {0, -100})}); }, 0, 80, 1.5f},
      {"a resting finger does nothing", {},
       [](Orbit& o) { o.frame({touch(0, {0, 0}, {50, 0}, eng::TouchPhase::Stationary)}); }, 0, 10, 1.5f},
      {"yaw grows without bound", {}, [&](Orbit& o) { o.frame(right100); o.frame(right100); }, 700, 10, 1.5f},
      {"wheel 0.1 at radius 1 gives 1.1", [](CamMovement& c) { c.distance = 1; },
       [](Orbit& o) { o.frame({}, 0.1f); }, 0, 10, 1.1f},
      {"wheel 0.1 at radius 1.5 is clamped back", {}, [](Orbit& o) { o.frame({}, 0.1f); }, 0, 10, 1.5f},
      {"wheel back is clamped at the smallest radius", {}, [](Orbit& o) { o.frame({}, -0.9f); }, 0, 10, 0.5f},
      {"pinch speed 0 changes nothing", {},
       [](Orbit& o) { o.frame({touch(0, {0, 0}, {-10, 0}), touch(1, {100, 0}, {10, 0})}); }, 0, 10, 1.5f},
      {"first pinch frame counts as spreading and may pass the clamp",
       [](CamMovement& c) { c.pinchSpeed = 1; },
       [](Orbit& o) { o.frame({touch(0, {0, 0}, {-10, 0}), touch(1, {100, 0}, {10, 0})}); }, 0, 10, 3.5f},
      {"closing fingers brings it nearer, then the wheel step clamps",
       [](CamMovement& c) { c.pinchSpeed = 1; },
       [](Orbit& o) {
         o.frame({touch(0, {0, 0}, {0, 0}), touch(1, {100, 0}, {1, 0})});     // spread: +0.1
         // 1.5 + 0.1 - 2 is negative, and a pinch may leave the distance outside its limits, so
         // 0.5 can only be read after one more frame.
         o.frame({touch(0, {0, 0}, {0, 0}), touch(1, {50, 0}, {-20, 0})});    // close: -2
         o.frame();                                                            // clamp
       },
       0, 10, 0.5f},
      {"two fingers orbit with the pointer axes", {},
       [](Orbit& o) {
         // Both fingers rest, so the turn comes from the mouse axes alone.
         o.frame({touch(0, {0, 0}, {0, 0}, eng::TouchPhase::Stationary), touch(1, {9, 0}, {0, 0}, eng::TouchPhase::Stationary)},
                 0, {2, -4});
       },
       7, 16, 1.5f},
      {"three fingers do not orbit", {},
       [](Orbit& o) {
         auto s = eng::TouchPhase::Stationary;
         o.frame({touch(0, {0, 0}, {0, 0}, s), touch(1, {9, 0}, {0, 0}, s), touch(2, {5, 5}, {0, 0}, s)}, 0, {2, -4});
       },
       0, 10, 1.5f},
      {"canDrag off ignores everything", [](CamMovement& c) { c.canDrag = false; },
       [&](Orbit& o) { o.frame(right100, 0.5f); }, 0, 0, 1.5f},
  };
  for (const Case& c : cases) {
    Orbit o(c.tune);
    // This frame lifts the pitch from 0 to 10 before the input arrives, except with canDrag off,
    // where it stays 0. No case runs past four frames, well short of the pause after which the yaw
    // jumps.
    o.frame();
    c.input(o);
    EXPECT_NEAR(o.cam->yaw(), c.yaw, 1e-3) << c.what;
    EXPECT_NEAR(o.cam->pitch(), c.pitch, 1e-3) << c.what;
    EXPECT_NEAR(o.cam->distance, c.distance, 1e-4) << c.what;
  }
}

// The orbit centre is the target's position raised by yOffset, here (10, 0.5, 4). A dot product
// above 0.9999 lets the view miss it by less than one degree.
TEST(OrbitCamera, SitsBehindTheCentreLookingAtIt) {
  Orbit o([](CamMovement& c) { c.yOffset = 0.5f; });
  o.target->transform().setPosition({10, 0, 4});
  o.frame();
  eng::Vec3 centre{10, 0.5f, 4};
  eng::Transform& t = o.cameraObj->transform();
  EXPECT_NEAR(eng::distance(t.position(), centre), 1.5f, 1e-4);
  eng::Vec3 toCentre = (centre - t.position()).normalized();
  EXPECT_GT(eng::dot(-t.forward(), toCentre), 0.9999f) << "cameras look along their local -Z";
  EXPECT_GT(t.position().y, centre.y) << "a positive pitch looks down from above";
}

// The first frame places the camera while dragging is on; after that the comparison is exact,
// because a frozen camera must keep its position to the last bit.
TEST(OrbitCamera, FrozenCameraDoesNotFollowAMovingTarget) {
  Orbit o;
  o.frame();
  eng::Vec3 before = o.cameraObj->transform().position();
  o.cam->canDrag = false;
  o.target->transform().setPosition({5, 0, 0});
  o.frame();
  EXPECT_EQ(o.cameraObj->transform().position(), before);
}

// Yaw starts at 300 - 180 = 120 and pitch at the negated x angle, 30. The jump falls between frame
// 17 (0.283 s) and frame 19 (0.317 s); the test does not fix which frame.
TEST(OrbitCamera, YawJumpsToTheSceneValueAfterASettlingPause) {
  Orbit o;
  // Looking with yaw 120 and pitch 30 (down) along the camera's -Z.
  o.cameraObj->transform().setEulerAngles({-30, 300, 0});
  o.frame();
  EXPECT_NEAR(o.cam->yaw(), 120, 1e-3) << "starts from the camera's own yaw";
  EXPECT_NEAR(o.cam->pitch(), 30, 1e-3);
  for (int i = 0; i < 16; ++i) o.frame();  // 0.283 s
  EXPECT_NEAR(o.cam->yaw(), 120, 1e-3);
  for (int i = 0; i < 2; ++i) o.frame();
  EXPECT_NEAR(o.cam->yaw(), -15, 1e-3);
}

TEST(CameraDragger, FindsTheOrbitCameraByNameAndSwitchesIt) {
  Orbit o;
  eng::World& w = o.w;
  w.beginBuild();
  eng::Object& area = w.create("DragArea");
  auto& dragger = area.add<CameraDragger>();
  w.endBuild();
  o.frame();
  ASSERT_EQ(dragger.cm.get(), o.cam);
  EXPECT_TRUE(dragger.enabled());
  dragger.EnableDrag(false);
  EXPECT_FALSE(o.cam->canDrag);
  dragger.EnableDrag(true);
  EXPECT_TRUE(o.cam->canDrag);
}

TEST(CameraDragger, DisablesItselfWithoutAnOrbitCamera) {
  eng::World w;
  w.beginBuild();
  auto& dragger = w.create("DragArea").add<CameraDragger>();
  w.endBuild();
  w.step(kFrame);
  EXPECT_FALSE(dragger.enabled());
}

TEST(CameraDragger, SwitchesTheOrbitCameraOnItsOwnObject) {
  Orbit o;
  o.w.beginBuild();
  auto& dragger = o.cameraObj->add<CameraDragger>();
  o.w.endBuild();
  o.frame();
  // DisableDrag turns the whole component off, unlike EnableDrag(false), which clears canDrag. The
  // form without arguments turns the component on again.
  dragger.DisableDrag();
  EXPECT_FALSE(o.cam->enabled());
  EXPECT_TRUE(o.w.log().containsSinceMark("disable"));
  dragger.EnableDrag();
  EXPECT_TRUE(o.cam->enabled());
}

// UI events and timed calls reach both forms of EnableDrag by name.
TEST(CameraDragger, BothEnableDragFormsAreCallableByName) {
  Orbit o;
  o.w.beginBuild();
  auto& dragger = o.cameraObj->add<CameraDragger>();
  o.w.endBuild();
  o.frame();
  // One entry serves both overloads and chooses by the argument: none or a bool fits, but an int
  // does not, so 3 is not taken as true.
  const eng::MethodInfo* m = dragger.typeInfo().method("EnableDrag");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->fits(eng::Value{}));
  EXPECT_TRUE(m->fits(eng::Value{true}));
  EXPECT_FALSE(m->fits(eng::Value{3}));
  EXPECT_EQ(dragger.typeInfo().methodFor(static_cast<void (CameraDragger::*)()>(&CameraDragger::EnableDrag)), m);

  // Switched off first, so that the empty call has something to change.
  dragger.DisableDrag();
  m->call(dragger, {});
  EXPECT_TRUE(o.cam->enabled());
  m->call(dragger, true);
  EXPECT_TRUE(o.cam->canDrag);
  m->call(dragger, false);
  EXPECT_FALSE(o.cam->canDrag);
  EXPECT_TRUE(o.cam->enabled());  // the bool form leaves the component switched on
}

}  // namespace
