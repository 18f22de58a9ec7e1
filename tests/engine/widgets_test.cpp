// Buttons call registered operations by name; a press that cannot happen does nothing.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// Presses a button whose listeners name a target object, a component type, an operation and
// perhaps an argument, and reads from the probe's journal what ran. click() returns whether the
// press took place, not whether each listener worked. The last tests cover the search for a button
// in a subtree and the Animator's named booleans.
class WidgetsTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
  eng::Object* target = nullptr;
  eng::Button* button = nullptr;
  void SetUp() override {
    target = &w.create("Target");
    addProbe(*target, "t", j);
    eng::Object& b = w.create("Button");
    button = &b.add<eng::Button>();
    // Adding the probe already logs hooks; the tests want only what a press causes.
    j.clear();
  }
};

TEST_F(WidgetsTest, ClickCallsEveryListenerInOrderWithItsArgument) {
  button->addListener(target, "Probe", "Ping");
  button->addListener(target, "Probe", "Tag", std::string("menu"));
  EXPECT_TRUE(button->click());
  EXPECT_EQ(j, (Journal{"t.Ping", "t.Tag menu"}));
}

TEST_F(WidgetsTest, NoPressWhenNotInteractableOrInactive) {
  button->addListener(target, "Probe", "Ping");
  button->interactable = false;
  EXPECT_FALSE(button->click());
  // Each condition is undone before the next is set, so every refusal has a single cause.
  button->interactable = true;
  button->object().setActive(false);
  EXPECT_FALSE(button->click());
  button->object().setActive(true);
  button->setEnabled(false);
  EXPECT_FALSE(button->click());
  EXPECT_TRUE(j.empty());
}

TEST_F(WidgetsTest, BrokenBindingsAreLoggedAndTheOthersStillRun) {
  eng::Object& gone = w.create("Gone");
  button->addListener(&gone, "Probe", "Ping");
  button->addListener(target, "Probe", "Nope");
  button->addListener(target, "Probe", "Ping", 3);
  button->addListener(target, "Animator", "Ping");
  button->addListener(target, "Probe", "Ping");
  w.destroy(&gone);
  // Destruction waits for the end of a frame, so without this step Gone would still be there.
  w.step(kFrame);
  j.clear();
  // Four of the five bindings fail, and the press still counts.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(j, (Journal{"t.Ping"}));
  EXPECT_TRUE(w.log().containsSinceMark("button Button: its target object is gone"));
  EXPECT_TRUE(w.log().containsSinceMark("Probe has no operation 'Nope'"));
  EXPECT_TRUE(w.log().containsSinceMark("Probe.Ping was bound with the wrong argument"));
  EXPECT_TRUE(w.log().containsSinceMark("Target has no Animator"));
}

TEST_F(WidgetsTest, ListenerThatRebindsTheButtonDoesNotDisturbThePress) {
  auto& p = *target->get<Probe>();
  // The first listener empties onClick in the middle of the press, yet the second must still run,
  // so click() cannot depend on the live list.
  p.act["Ping"] = [&](Probe&) { button->onClick.clear(); };
  button->addListener(target, "Probe", "Ping");
  button->addListener(target, "Probe", "Tag", std::string("second"));
  button->click();
  EXPECT_EQ(j, (Journal{"t.Ping", "t.Tag second"}));
  EXPECT_TRUE(button->onClick.empty());
}

TEST_F(WidgetsTest, FirstButtonSearchesTheSubtreeIncludingInactiveParts) {
  eng::Object& panel = w.create("Panel");
  eng::Object& hidden = w.create("Hidden", &panel);
  hidden.setActive(false);
  auto& inner = w.create("Inner", &hidden).add<eng::Button>();
  EXPECT_EQ(eng::firstButton(&panel), &inner);
  EXPECT_EQ(eng::firstButton(target), nullptr);
  EXPECT_EQ(eng::firstButton(nullptr), nullptr);
}

TEST_F(WidgetsTest, AnimatorBooleans) {
  auto& a = target->add<eng::Animator>();
  EXPECT_FALSE(a.getBool("Run"));
  a.setBool("Run", true);
  a.setBool("Sit", false);
  a.setBool("Run", false);
  EXPECT_FALSE(a.getBool("Run"));
  // Setting Run twice keeps one entry, which with Sit makes two; reading an unset name gave false.
  EXPECT_EQ(a.bools.size(), 2u);
  a.play("Wave");
  EXPECT_EQ(a.state, "Wave");
}

}  // namespace
