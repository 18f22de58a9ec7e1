// The player's control settings: stored values out of range read as the default (named in
// the log once), the percent steps stay in bounds, and key bindings swap, refuse and restore.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/control_settings.h"

namespace {

size_t linesWith(const eng::Log& log, const std::string& text) {
  size_t n = 0;
  for (const auto& l : log.lines()) n += std::string(l.text).find(text) != std::string::npos;
  return n;
}

TEST(ControlSettings, OutOfRangeValuesReadAsTheDefaultAndAreReportedOnce) {
  struct Case {
    const char* key;
    std::optional<int> stored;
    const char* storedText;  // a string under an int key
    int sensitivity, hudScale;
    bool leftHanded, reported;
  };
  const Case cases[] = {
      {"SteerSensitivity", std::nullopt, nullptr, 100, 100, false, false},
      {"SteerSensitivity", 50, nullptr, 50, 100, false, false},
      {"SteerSensitivity", 150, nullptr, 150, 100, false, false},
      {"SteerSensitivity", 49, nullptr, 100, 100, false, true},
      {"SteerSensitivity", 151, nullptr, 100, 100, false, true},
      {"HudScale", 80, nullptr, 100, 80, false, false},
      {"HudScale", 130, nullptr, 100, 130, false, false},
      {"HudScale", 79, nullptr, 100, 100, false, true},
      {"HudScale", std::nullopt, "big", 100, 100, false, true},
      {"LeftHanded", 1, nullptr, 100, 100, true, false},
      {"LeftHanded", 2, nullptr, 100, 100, false, true},
  };
  for (const Case& c : cases) {
    eng::PrefStore prefs;
    eng::Log log;
    if (c.stored) prefs.setInt(c.key, *c.stored);
    if (c.storedText) prefs.setString(c.key, c.storedText);
    for (int twice = 0; twice < 2; ++twice) {
      controls::Settings s = controls::read(prefs, &log);
      EXPECT_EQ(s.sensitivity, c.sensitivity) << c.key;
      EXPECT_EQ(s.hudScale, c.hudScale) << c.key;
      EXPECT_EQ(s.leftHanded, c.leftHanded) << c.key;
    }
    // Once per run: a second log sees nothing for the same bad value.
    EXPECT_EQ(linesWith(log, c.key), c.reported ? 1u : 0u) << c.key;
  }
}

TEST(ControlSettings, PercentStepsStayWithinTheirBounds) {
  eng::PrefStore prefs;
  int v = 0;
  for (int i = 0; i < 10; ++i) v = controls::stepHudScale(prefs, 1);
  EXPECT_EQ(v, 130);
  for (int i = 0; i < 10; ++i) v = controls::stepHudScale(prefs, -1);
  EXPECT_EQ(v, 80);
  EXPECT_EQ(prefs.getInt("HudScale"), 80);
  prefs.setInt("SteerSensitivity", 500);  // a damaged value steps from the default
  EXPECT_EQ(controls::stepSensitivity(prefs, 1), 110);
  for (int i = 0; i < 10; ++i) v = controls::stepSensitivity(prefs, -1);
  EXPECT_EQ(v, 50);
}

TEST(ControlSettings, BindingSwapsATakenKeyRefusesReservedOnesAndRestores) {
  using controls::Action;
  eng::PrefStore prefs;
  auto bound = [&](Action a) { return controls::readBindings(prefs, nullptr)[size_t(a)]; };

  EXPECT_EQ(controls::bind(prefs, Action::Engine, "r"), "ENGINE is now R");
  EXPECT_EQ(bound(Action::Engine), "r");
  EXPECT_EQ(prefs.getString("KeyEngine"), "r");

  // "s" is the brake's: the two actions trade keys, so none is left without one.
  EXPECT_EQ(controls::bind(prefs, Action::Drive, "s"), "DRIVE is now S; BRAKE moved to W");
  EXPECT_EQ(bound(Action::Drive), "s");
  EXPECT_EQ(bound(Action::Brake), "w");

  for (const char* reserved : {"back", "up", "left"}) {
    std::string m = controls::bind(prefs, Action::Camera, reserved);
    EXPECT_NE(m.find("choose another key"), std::string::npos) << reserved << ": " << m;
    EXPECT_EQ(bound(Action::Camera), "c") << reserved;
  }
  EXPECT_NE(controls::bind(prefs, Action::Camera, "").find("cannot be bound"), std::string::npos);

  controls::restoreDefaultKeys(prefs);
  EXPECT_EQ(controls::readBindings(prefs, nullptr), controls::defaultBindings());
  EXPECT_FALSE(prefs.hasKey("KeyDrive"));
  EXPECT_FALSE(prefs.hasKey("KeyEngine"));
}

TEST(ControlSettings, DamagedBindingsFallBackToDefaults) {
  eng::PrefStore prefs;
  eng::Log log;
  prefs.setString("KeyLeft", "UP");      // not a name the window reports
  prefs.setString("KeyEngine", "q");
  prefs.setString("KeyCamera", "q");     // two actions on one key
  prefs.setInt("KeyHandbrake", 7);       // an int where a name belongs
  controls::Bindings b = controls::readBindings(prefs, &log);
  EXPECT_EQ(b, controls::defaultBindings());
  EXPECT_EQ(linesWith(log, "KeyLeft"), 1u);
  EXPECT_EQ(linesWith(log, "KeyCamera"), 1u);
  EXPECT_EQ(linesWith(log, "KeyHandbrake"), 1u);
}

}  // namespace
