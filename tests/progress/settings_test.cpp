// Graphics quality levels and the muting component.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/presentation/look_adjusters.h"
#include "game/progress/AudioController.h"
#include "game/progress/QualitySelector.h"

namespace {

// The pointers are borrowed: the world given to build owns the objects, so use them only while
// that world lives.
struct QualityScene {
  eng::Camera* cam;
  eng::Light* sun;
  eng::Object* dialog;
  QualitySelector* selector;
  DistanceDrawByLayer* distances;
};

QualityScene build(eng::World& w) {
  w.beginBuild();
  auto& camObj = w.create("Main Camera");
  auto& cam = camObj.add<eng::Camera>();
  auto& dd = camObj.add<DistanceDrawByLayer>();
  auto& sun = w.create("Sun").add<eng::Light>();
  auto& dialog = w.create("QualityDialog");
  dialog.setActive(false);
  // The fields below must be set before endBuild, because the selector has acted on them by the
  // time it returns: the first-run test reads the results without a step.
  auto& q = w.create("Quality").add<QualitySelector>();
  q.cam = &cam;
  q.directionalLight = &sun;
  q.QuaitySettingDB = &dialog;
  q.propDis = 60;
  q.wallDis = 170;
  w.endBuild();
  return {&cam, &sun, &dialog, &q, &dd};
}

TEST(QualitySelector, FirstRunAppliesFourAndOffersTheDialogOnce) {
  // The process id keeps parallel runs apart, and the removal clears leftovers whose stored level
  // would make this no first run.
  auto dir = std::filesystem::temp_directory_path() / ("hr_quality_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto file = dir / "prefs.txt";
  {
    eng::World w;
    w.setPrefs(std::make_unique<eng::PrefStore>(file));
    QualityScene s = build(w);
    EXPECT_TRUE(s.sun->enabled());
    EXPECT_EQ(s.sun->shadows, eng::LightShadows::Soft);
    EXPECT_EQ(s.cam->farClip, 250);
    EXPECT_EQ(s.distances->roomPropsDis, 60);
    EXPECT_EQ(s.distances->roomWallDis, 170);
    EXPECT_TRUE(s.dialog->activeSelf());
    EXPECT_EQ(w.app().qualityLevel(), 4);
    EXPECT_TRUE(std::filesystem::exists(file));  // flushed at once
  }
  {
    // Only the file links the two runs, since the first world and its store are gone by now. The
    // dialog staying closed therefore shows that the first run was remembered on disk.
    eng::World w;  // the app started again
    w.setPrefs(std::make_unique<eng::PrefStore>(file));
    QualityScene s = build(w);
    EXPECT_FALSE(s.dialog->activeSelf());
  }
  std::filesystem::remove_all(dir);
}

TEST(QualitySelector, LevelsTable) {
  struct Case { int q; bool sun; float farClip; float props; };
  // Of these levels just 4 turns the sun on and passes propDis, 60, to the layer distances; 0 and
  // 2 leave that distance at 0 and pull the far clip in to 80 and 100.
  for (Case c : {Case{0, false, 80, 0}, Case{2, false, 100, 0}, Case{4, true, 250, 60}}) {
    eng::World w;
    QualityScene s = build(w);
    s.selector->SetQualityLevel(c.q);
    EXPECT_EQ(s.sun->enabled(), c.sun) << c.q;
    EXPECT_EQ(s.sun->shadows, c.sun ? eng::LightShadows::Soft : eng::LightShadows::None) << c.q;
    EXPECT_EQ(s.cam->farClip, c.farClip) << c.q;
    EXPECT_EQ(s.distances->roomPropsDis, c.props) << c.q;
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_EQ(w.prefs().getInt("qualityLevel"), c.q);
  }
  for (int q : {1, 3}) {  // only the preset and the stored value change
    eng::World w;
    QualityScene s = build(w);
    // Level 0 first gives a known starting look. If level 3 applied a look of its own, the far
    // clip would no longer be 80.
    s.selector->SetQualityLevel(0);
    s.selector->SetQualityLevel(q);
    EXPECT_FALSE(s.sun->enabled());
    EXPECT_EQ(s.cam->farClip, 80);
    EXPECT_EQ(w.app().qualityLevel(), q);
    EXPECT_EQ(w.prefs().getInt("qualityLevel"), q);
  }
}

TEST(AudioController, AudibleOnlyWhenAllowedAndAtFullSpeed) {
  struct Case { bool keys; float timeScale; bool muted; };
  for (Case c : {Case{false, 1, true}, Case{true, 1, false}, Case{true, 0.000001f, true}, Case{true, 0.001f, true},
                 Case{true, 0, true}}) {
    eng::World w;
    if (c.keys) {
      w.prefs().setInt("IsMusicAuio", 1);
      w.prefs().setInt("IsSoundAuio", 1);
    }
    w.beginBuild();
    auto& music = w.create("Music").add<eng::AudioSource>();
    auto& horn = w.create("Horn").add<eng::AudioSource>();
    auto& ctl = w.create("Muter").add<AudioController>();
    ctl.BackGroundMusic = &music;
    w.endBuild();
    w.setTimeScale(c.timeScale);
    w.step(1.0f / 60);
    EXPECT_EQ(music.mute, c.muted) << c.keys << " " << c.timeScale;
    EXPECT_EQ(horn.mute, c.muted) << c.keys << " " << c.timeScale;
    // The list was left unset here: the controller gathers both sources itself, the background
    // music among them.
    EXPECT_EQ(ctl.Audios.size(), 2u);
  }
}

// The keys are read again only when the store changed: a change in play still shows at
// the next frame, each key on its own sources.
TEST(AudioController, FollowsTheKeysChangedInPlay) {
  eng::World w;
  w.beginBuild();
  auto& music = w.create("Music").add<eng::AudioSource>();
  auto& horn = w.create("Horn").add<eng::AudioSource>();
  w.create("Muter").add<AudioController>().BackGroundMusic = &music;
  w.endBuild();
  struct Step { int musicKey, soundKey; bool musicMuted, hornMuted; };
  // Each step after the first flips one key, so one source alone should change: {1, 0} to {1, 1}
  // frees the horn and leaves the music audible.
  for (Step s : {Step{0, 0, true, true}, Step{1, 0, false, true}, Step{1, 1, false, false}, Step{0, 1, true, false}}) {
    w.prefs().setInt("IsMusicAuio", s.musicKey);
    w.prefs().setInt("IsSoundAuio", s.soundKey);
    w.step(1.0f / 60);
    EXPECT_EQ(music.mute, s.musicMuted) << s.musicKey << s.soundKey;
    EXPECT_EQ(horn.mute, s.hornMuted) << s.musicKey << s.soundKey;
  }
  // The horn was audible after the last step, so muting it now needs the controller to notice that
  // the store itself was swapped.
  w.setPrefs(std::make_unique<eng::PrefStore>());  // another store, both keys absent
  w.step(1.0f / 60);
  EXPECT_TRUE(music.mute);
  EXPECT_TRUE(horn.mute);
}

}  // namespace
