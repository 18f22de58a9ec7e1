// A turning rect carries its children round its centre, and a clipping rect leaves out
// what lies wholly outside it and marks the rest to be drawn inside it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace {

using eng::Vec2;

const eng::UiNode* node(const eng::UiFrame& f, const std::string& name) {
  for (const eng::UiNode& n : f.nodes)
    if (n.object->name() == name) return &n;
  return nullptr;
}

struct MapFixture {
  eng::World w;
  eng::Object *window = nullptr, *content = nullptr;
  MapFixture() {
    w.beginBuild();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::RectTransform>().stretch();
    // At 1280x720 the UI scale is 1: a 200 px window centred at (640, 360).
    window = &w.create("Window", &canvas);
    window->add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 200});
    window->add<eng::Image>();
    content = &w.create("Content", window);
    content->add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {0, 0});
  }
  eng::Object& piece(const std::string& name, eng::Object* parent, Vec2 at) {
    eng::Object& o = w.create(name, parent);
    o.add<eng::RectTransform>().place({0.5f, 0.5f}, at, {10, 4});
    o.add<eng::Image>();
    return o;
  }
  eng::UiFrame layout() {
    eng::UiFrame f;
    eng::layoutUi(w, {1280, 720}, f);
    return f;
  }
};

TEST(UiTurnClip, TurnedContentCarriesItsChildrenRoundItsCentre) {
  MapFixture m;
  m.piece("East", m.content, {50, 0}).get<eng::RectTransform>()->rotationDeg = 10;
  eng::Object& group = m.piece("Group", m.content, {0, 40});
  group.get<eng::RectTransform>()->turnChildren = true;
  group.get<eng::RectTransform>()->rotationDeg = 90;
  m.piece("Inner", &group, {20, 0});
  m.w.endBuild();
  auto* rt = m.content->get<eng::RectTransform>();
  rt->turnChildren = true;
  rt->anchoredPosition = {30, 0};
  rt->rotationDeg = 90;
  const struct { const char* name; Vec2 centre; float turnDeg; } cases[] = {
      {"East", {670, 410}, 100},   // (50, 0) turned a quarter: straight up from the content's centre
      {"Group", {630, 360}, 180},  // (0, 40) to the left; its own turn adds to the content's
      {"Inner", {610, 360}, 180},  // (20, 0) from the group, turned by both: left of it
  };
  const eng::UiFrame f = m.layout();
  for (auto& c : cases) {
    const eng::UiNode* n = node(f, c.name);
    ASSERT_NE(n, nullptr) << c.name;
    EXPECT_NEAR(n->rect.center().x, c.centre.x, 1e-3f) << c.name;
    EXPECT_NEAR(n->rect.center().y, c.centre.y, 1e-3f) << c.name;
    EXPECT_NEAR(std::remainder(n->rotation * eng::kRadToDeg - c.turnDeg, 360.0f), 0, 1e-3f) << c.name;
    EXPECT_FALSE(n->clipped) << c.name;  // nothing clips yet
  }
}

TEST(UiTurnClip, ClippedDescendantsAreMarkedAndThoseOutsideLeftOut) {
  MapFixture m;
  m.window->get<eng::RectTransform>()->clipChildren = true;
  m.piece("Inside", m.content, {0, 0});
  m.piece("Across", m.content, {100, 0});  // half over the window's right edge
  m.piece("Outside", m.content, {0, 130});
  eng::Object& far = m.piece("FarParent", m.content, {300, 0});
  m.piece("BackInside", &far, {-300, 20});  // a child's place counts, not its parent's
  m.w.endBuild();
  const eng::UiFrame f = m.layout();
  EXPECT_FALSE(node(f, "Window")->clipped);  // the window itself is drawn whole
  for (const char* name : {"Inside", "Across", "BackInside"}) {
    const eng::UiNode* n = node(f, name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_TRUE(n->clipped) << name;
    EXPECT_FLOAT_EQ(n->clip.x, 540);
    EXPECT_FLOAT_EQ(n->clip.w, 200);
  }
  EXPECT_EQ(node(f, "Outside"), nullptr);
  EXPECT_EQ(node(f, "FarParent"), nullptr);
}

}  // namespace
