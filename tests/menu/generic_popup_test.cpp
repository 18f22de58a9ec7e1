// Named popups: look-up by key, texts, the effect object, sound, closing, scene loads.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ui/GenericPopup.h"

namespace {

// Sixty steps make a second; the frame counts below rely on it.
constexpr float kFrame = 1.0f / 60.0f;

// Plain pointers to the objects behind one popup, so that tests can look at them without going
// through the service. They do not notice when an object is destroyed.
struct Entry {
  eng::Object* panel;
  eng::Text* heading;
  eng::Text* description;
  eng::Button* ok;
  eng::Object* effect;
};

// Builds a world with one popup service, its audio source and a panel with texts, OK button, sound
// and effect for each name given. Names may repeat, and the order given is the order of the
// service's table.
struct PopupFixture {
  eng::World w;
  GenericPopup* service = nullptr;
  eng::AudioSource* source = nullptr;
  std::vector<Entry> entries;
  // Entries by name, in table order.
  explicit PopupFixture(std::vector<std::string> names) {
    // A second scene, for the test that loads away from the one the popups were built in.
    w.scenes().add(5, "Other", [](eng::World& world) { world.create("Other"); });
    w.beginBuild();
    eng::Object& root = w.create("Popups");
    service = &root.add<GenericPopup>();
    source = &root.add<eng::AudioSource>();
    service->startAudioSource = source;
    for (size_t i = 0; i < names.size(); ++i) {
      Popup p;
      p.popupName = names[i];
      eng::Object& panel = w.create("Panel" + std::to_string(i), &root);
      p.panel = &panel;
      p.heading = &w.create("Heading", &panel).add<eng::Text>();
      p.description = &w.create("Description", &panel).add<eng::Text>();
      p.btn_ok = &w.create("Ok", &panel).add<eng::Button>();
      auto clip = std::make_shared<eng::AudioClip>();
      clip->name = "chime" + std::to_string(i);
      p.audio = clip;
      eng::Object& effect = w.create("Effect", &panel);
      // Hidden at first, so that a visible effect can only come from showing the popup.
      effect.setActive(false);
      p.additionalObjs.push_back(&effect);
      // Has to come before the move below, which hands the popup's contents to the service.
      entries.push_back({&panel, p.heading.get(), p.description.get(), p.btn_ok.get(), &effect});
      service->popups.push_back(std::move(p));
    }
    w.endBuild();
    w.step(kFrame);
  }
};

TEST(GenericPopup, WakesWithEveryPanelHiddenAndSurvivesSceneLoads) {
  PopupFixture f({"complete"});
  EXPECT_EQ(GenericPopup::instance.get(), f.service);
  EXPECT_FALSE(f.entries[0].panel->activeSelf());
  f.w.loadSceneNow(5);
  ASSERT_TRUE(GenericPopup::instance);
  EXPECT_TRUE(GenericPopup::instance->ShowPopup("complete", "H", "D", false));
}

TEST(GenericPopup, UnknownKeysAndTheNullKeyShowNothing) {
  // An entry really is named "null", so the refusal further down comes from the key itself and not
  // from a failed look-up.
  PopupFixture f({"null", "complete"});
  EXPECT_FALSE(f.service->ShowPopup("Complete", "H", "D", false)) << "keys are case-sensitive";
  EXPECT_TRUE(f.w.log().containsSinceMark("popup Complete not available."));
  EXPECT_FALSE(f.service->ShowPopup("null", "H", "D", false));
  EXPECT_TRUE(f.w.log().containsSinceMark("popup null not available."));
  EXPECT_FALSE(f.entries[0].panel->activeSelf());
  EXPECT_FALSE(f.entries[1].panel->activeSelf());
}

TEST(GenericPopup, TheFirstEntryOfAKeyShowsTheCallersTexts) {
  PopupFixture f({"complete", "complete"});
  ASSERT_TRUE(f.service->ShowPopup("complete", "CONGRATULATIONS", "Pack Purchased Successfully", false));
  EXPECT_TRUE(f.entries[0].panel->activeSelf());
  EXPECT_EQ(f.entries[0].heading->text, "CONGRATULATIONS");
  EXPECT_EQ(f.entries[0].description->text, "Pack Purchased Successfully");
  EXPECT_FALSE(f.entries[1].panel->activeSelf());
  f.entries[0].ok->click();
  EXPECT_FALSE(f.entries[0].panel->activeSelf()) << "OK closes the panel";
}

TEST(GenericPopup, TheEffectShowsWithTheFirstShowingOnly) {
  PopupFixture f({"complete"});
  // A reference that turns false once its object is destroyed; the plain pointer in the entry
  // would be left dangling.
  eng::ObjectRef effect = f.entries[0].effect;
  f.service->ShowPopup("complete", "a", "b", false);
  EXPECT_TRUE(effect->activeSelf());
  // 62 frames are 1.03 s, just past the effect's one second.
  for (int i = 0; i < 62; ++i) f.w.step(kFrame);
  EXPECT_FALSE(effect) << "destroyed a second later";
  // The popup's list of extra objects still had the destroyed effect put into it, and the second
  // showing has to cope with that.
  EXPECT_TRUE(f.service->ShowPopup("complete", "c", "d", false));
  EXPECT_EQ(f.entries[0].heading->text, "c");
}

TEST(GenericPopup, PlaysItsSoundOnlyWhenSoundIsExactlyOne) {
  PopupFixture f({"complete"});
  f.service->ShowPopup("complete", "a", "b", false);
  EXPECT_FALSE(f.source->isPlaying()) << "\"Sound\" absent: silent";
  // Any value but 1 is silent, so 2 must not pass as "on".
  f.w.prefs().setInt("Sound", 2);
  f.service->ShowPopup("complete", "a", "b", false);
  EXPECT_FALSE(f.source->isPlaying());
  f.w.prefs().setInt("Sound", 1);
  f.service->ShowPopup("complete", "a", "b", false);
  EXPECT_TRUE(f.source->isPlaying());
  ASSERT_TRUE(f.source->clip);
  EXPECT_EQ(f.source->clip->name, "chime0");
}

TEST(GenericPopup, ClosesItselfAfterThreeSecondsWhenAsked) {
  PopupFixture f({"complete"});
  f.service->ShowPopup("complete", "a", "b", true);
  // 170 frames are 2.83 s, still short of three seconds; the 12 after them make 3.03 s.
  for (int i = 0; i < 170; ++i) f.w.step(kFrame);
  EXPECT_TRUE(f.entries[0].panel->activeSelf());
  for (int i = 0; i < 12; ++i) f.w.step(kFrame);
  EXPECT_FALSE(f.entries[0].panel->activeSelf());
}

}  // namespace
