// UI layout and pointers: which button a point presses (anchors at several window
// sizes, overlapping panels, disabled and hidden buttons), and clicks by touch phase.
#include <gtest/gtest.h>

#include "content/sandbox_scene.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_layout.h"

namespace {

using eng::Vec2;

struct UiFixture {
  eng::World w;
  content::SandboxProbe* probe = nullptr;
  eng::Object* canvas = nullptr;
  UiFixture() {
    w.beginBuild();
    probe = &w.create("Probe").add<content::SandboxProbe>();
    canvas = &w.create("Canvas");
    canvas->add<eng::RectTransform>().stretch();
  }
  eng::Object& box(const std::string& name, eng::Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    eng::Object& o = w.create(name, parent ? parent : canvas);
    o.add<eng::RectTransform>().place(anchor, pos, size);
    return o;
  }
  eng::Button& button(const std::string& name, eng::Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    eng::Object& o = box(name, parent, anchor, pos, size);
    o.add<eng::Image>();
    auto& b = o.add<eng::Button>();
    b.addListener(&probe->object(), "SandboxProbe", "Press");
    return b;
  }
  void done() { w.endBuild(); }
  std::string hit(Vec2 screen, Vec2 p) {
    eng::UiFrame f;
    eng::layoutUi(w, screen, f);
    eng::Button* b = eng::hitTest(f, p);
    return b ? b->object().name() : "none";
  }
};

TEST(UiHitTest, PointsMapToTheTopmostClickableButton) {
  UiFixture f;
  auto& stretched = f.w.create("Wide", f.canvas);
  stretched.add<eng::RectTransform>().stretch(0, 0, 0, 620);  // a 100 px bar along the bottom at 720
  stretched.add<eng::Image>();
  stretched.add<eng::Button>().addListener(&f.probe->object(), "SandboxProbe", "Press");
  f.button("BottomLeft", nullptr, {0, 0}, {100, 100}, {120, 80});  // drawn over the bar
  f.button("TopRight", nullptr, {1, 1}, {-80, -60}, {100, 60});
  // A panel right of centre, with a button of its own inside.
  eng::Object& panel = f.box("Panel", nullptr, {0.75f, 0.5f}, {0, 0}, {400, 300});
  panel.add<eng::Image>();
  f.button("InPanel", &panel, {0.5f, 0.5f}, {0, 0}, {100, 100});
  f.button("Disabled", nullptr, {0.25f, 0.5f}, {0, 0}, {100, 100}).interactable = false;
  eng::Object& hidden = f.box("Hidden", nullptr, {0.25f, 0.75f}, {0, 0}, {200, 200});
  hidden.add<eng::Image>();
  hidden.setActive(false);
  f.button("UnderHidden", nullptr, {0.25f, 0.75f}, {0, 0}, {100, 100});
  // The bottom-left button's label: text does not catch pointers, its button does.
  eng::Object& text = f.w.create("Text", f.w.findPath("Canvas/BottomLeft"));
  text.add<eng::RectTransform>().stretch();
  text.add<eng::Text>().text = "GO";
  f.done();

  struct Case { Vec2 screen, point; const char* want; };
  const Case cases[] = {
      {{1280, 720}, {100, 100}, "BottomLeft"},       // its pivot corner, scale 1
      {{1280, 720}, {219, 179}, "BottomLeft"},       // inside the far corner
      {{1280, 720}, {221, 181}, "none"},             // just outside it
      {{1280, 720}, {221, 99}, "Wide"},              // beside it: the bar below
      {{1280, 720}, {640, 99}, "Wide"},              // stretched bar anywhere along the bottom
      {{1280, 720}, {640, 101}, "none"},             // above the bar, nothing there
      {{1280, 720}, {1200, 660}, "TopRight"},        // anchored to the top-right corner
      {{2560, 1440}, {2400, 1320}, "TopRight"},      // twice the size: offsets scale too
      {{2560, 1440}, {200, 200}, "BottomLeft"},
      {{1280, 720}, {860, 360}, "InPanel"},          // a panel's own button is above it
      {{1280, 720}, {1000, 360}, "none"},            // the panel blocks what is under it
      {{1280, 720}, {320, 360}, "none"},             // a disabled button takes no click...
      {{1280, 720}, {320, 540}, "UnderHidden"},      // ...and a hidden panel blocks nothing
      {{2400, 1080}, {200, 200}, "BottomLeft"},      // a wide phone: still anchored bottom left
      {{2400, 1080}, {150, 30}, "Wide"},             // left of it, its offset scaled with the window
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.hit(c.screen, c.point), c.want) << "at " << c.point.x << "," << c.point.y << " on " << c.screen.x
                                                << "x" << c.screen.y;
}

TEST(UiHitTest, ScaleKeepsButtonsThumbSizedOnSmallWindows) {
  // A 150 px reference button on a 800x360 phone-sized window stays over 80 px.
  float s = eng::uiScale({800, 360});
  EXPECT_GT(150 * s, 80);
  EXPECT_NEAR(eng::uiScale({1280, 720}), 1.0f, 1e-6);
}

TEST(UiPointerTest, ClickNeedsDownAndUpOnTheSameButtonAndFingersAreIndependent) {
  UiFixture f;
  f.button("A", nullptr, {0, 0}, {100, 100}, {100, 100});
  f.button("B", nullptr, {1, 0}, {-100, 100}, {100, 100});
  f.done();
  eng::UiInputSystem ui;
  ui.setScreen({1280, 720});
  using P = eng::TouchPhase;
  auto touch = [](int id, Vec2 p, P ph) { return eng::Touch{id, p, {}, ph}; };

  ui.process(f.w, {touch(0, {100, 100}, P::Began)});
  EXPECT_TRUE(ui.isPressed(f.w.findByName("A")->get<eng::Button>()));
  ui.process(f.w, {touch(0, {100, 100}, P::Ended)});
  EXPECT_EQ(f.probe->presses, 1);

  // Dragged off before lifting: no click.
  ui.process(f.w, {touch(0, {100, 100}, P::Began)});
  ui.process(f.w, {touch(0, {600, 400}, P::Ended)});
  EXPECT_EQ(f.probe->presses, 1);

  // Two fingers on two buttons at once both click; a cancelled one does not.
  ui.process(f.w, {touch(1, {100, 100}, P::Began), touch(2, {1180, 100}, P::Began)});
  ui.process(f.w, {touch(1, {100, 100}, P::Ended), touch(2, {1180, 100}, P::Ended)});
  EXPECT_EQ(f.probe->presses, 3);
  ui.process(f.w, {touch(3, {100, 100}, P::Began)});
  ui.process(f.w, {touch(3, {100, 100}, P::Canceled)});
  EXPECT_EQ(f.probe->presses, 3);

  // A button switched off between down and up takes no click.
  ui.process(f.w, {touch(4, {100, 100}, P::Began)});
  f.w.findByName("A")->get<eng::Button>()->interactable = false;
  ui.process(f.w, {touch(4, {100, 100}, P::Ended)});
  EXPECT_EQ(f.probe->presses, 3);
}

TEST(UiLookTest, PressedAndDisabledTints) {
  EXPECT_EQ(eng::tintFor(0xffffffffu, eng::ButtonLook::Normal), 0xffffffffu);
  uint32_t pressed = eng::tintFor(0xffffffffu, eng::ButtonLook::Pressed);
  EXPECT_LT(pressed >> 24, 255u);
  EXPECT_EQ(pressed & 255u, 255u);  // pressed keeps its opacity
  uint32_t off = eng::tintFor(0xff0000ffu, eng::ButtonLook::Disabled);
  EXPECT_EQ((off >> 24) & 255u, (off >> 16) & 255u);  // greyed out
  EXPECT_LT(off & 255u, 255u);
}

}  // namespace

// A modal card created before other elements still draws and takes pointers above them,
// and its backdrop blocks every button outside it, even ones drawn later.
TEST(UiHitTest, ModalCardTopsItsCanvasAndBlocksWhatIsOutside) {
  UiFixture f;
  eng::Object& card = f.box("Card", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 300});
  card.get<eng::RectTransform>()->modal = true;
  card.add<eng::Image>();
  f.button("InCard", &card, {0.5f, 0.5f}, {0, 0}, {100, 100});
  f.button("Later", nullptr, {0.5f, 0.5f}, {0, 0}, {120, 120});  // under the card's button
  f.button("Outside", nullptr, {0, 0}, {100, 100}, {120, 80});
  f.done();
  const Vec2 screen{1280, 720};
  EXPECT_EQ(f.hit(screen, {640, 360}), "InCard");
  EXPECT_EQ(f.hit(screen, {100, 100}), "none");
  eng::UiFrame frame;
  eng::layoutUi(f.w, screen, frame);
  ASSERT_GE(frame.nodes.size(), 3u);
  EXPECT_EQ(frame.nodes[frame.nodes.size() - 3].backdrop, true);
  EXPECT_EQ(frame.nodes.back().object->name(), "InCard");
  card.setActive(false);
  EXPECT_EQ(f.hit(screen, {100, 100}), "Outside");
  EXPECT_EQ(f.hit(screen, {640, 360}), "Later");
}
