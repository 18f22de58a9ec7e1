// The mixer under the listener pause and per-source mute, and sources in a world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace {

eng::AudioClipPtr tone(float seconds, int rate = 1000) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = "tone";
  c->sampleRate = rate;
  std::vector<float> pcm(size_t(seconds * float(rate)));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.5f * std::sin(float(i) * 0.3f);
  c->setSamples(pcm);
  return c;
}

float peak(const std::vector<float>& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

TEST(AudioMixerTest, PauseHoldsVoicesMuteKeepsThemRunning) {
  eng::AudioMixer m(1000);
  auto clip = tone(2);
  std::vector<float> buf(200);  // 100 stereo frames = 0.1 s
  auto submit = [&](bool mute, bool paused) {
    m.submit({{1, clip, 1, 1, true, false, 1}, {2, clip, 1, 1, true, mute, 1}}, paused);
  };

  submit(false, false);
  m.render(buf.data(), 100);
  EXPECT_GT(peak(buf), 0.5f);  // both voices sound
  EXPECT_NEAR(m.position(1), 0.1, 1e-6);

  submit(false, true);  // listener pause: silence, nothing advances
  m.render(buf.data(), 100);
  EXPECT_EQ(peak(buf), 0.0f);
  EXPECT_NEAR(m.position(1), 0.1, 1e-6);

  submit(true, false);  // voice 2 muted: voice 1 alone, both advance
  m.render(buf.data(), 100);
  EXPECT_GT(peak(buf), 0.2f);
  EXPECT_LT(peak(buf), 0.51f);
  EXPECT_NEAR(m.position(1), 0.2, 1e-6);
  EXPECT_NEAR(m.position(2), 0.2, 1e-6);

  m.submit({}, false);  // a voice no longer listed stops
  m.render(buf.data(), 100);
  EXPECT_EQ(peak(buf), 0.0f);
}

TEST(AudioMixerTest, OneShotsEndAndLoopsWrap) {
  eng::AudioMixer m(1000);
  m.submit({{7, tone(0.05f), 1, 1, false, false, 1}, {8, tone(0.05f), 1, 2, true, false, 1}}, false);
  m.playOneShot(tone(0.05f), 1);
  std::vector<float> buf(400);
  m.render(buf.data(), 10);
  EXPECT_NEAR(m.position(8), 0.02, 1e-6);  // pitch 2 plays twice as fast
  EXPECT_TRUE(m.takeFinished().empty());
  m.render(buf.data(), 190);
  auto done = m.takeFinished();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], 7u);
  EXPECT_LT(m.position(8), 0.05);  // wrapped round
  m.render(buf.data(), 200);
  EXPECT_GT(peak(buf), 0.0f);  // the loop alone is still heard
}

// Headless, voices are moved on without mixing: they must end and wrap where mixing
// would have ended and wrapped them.
TEST(AudioMixerTest, SkippingMovesVoicesAsMixingWould) {
  struct Case { bool loop; float pitch; int chunk; } cases[] = {
      {false, 1, 7}, {false, 1.5f, 100}, {true, 1, 33}, {true, 2, 100}, {false, 0.7f, 1},
  };
  for (const Case& c : cases) {
    eng::AudioMixer mixed(1000), skipped(1000);
    auto clip = tone(0.25f);
    for (eng::AudioMixer* m : {&mixed, &skipped}) m->submit({{3, clip, 1, c.pitch, c.loop, false, 1}}, false);
    std::vector<float> buf(size_t(c.chunk) * 2);
    for (int done = 0; done < 400; done += c.chunk) {
      mixed.render(buf.data(), c.chunk);
      skipped.skip(c.chunk);
      ASSERT_NEAR(mixed.position(3), skipped.position(3), 1e-6) << c.loop << " " << c.pitch << " at " << done;
      ASSERT_EQ(mixed.takeFinished(), skipped.takeFinished()) << c.loop << " " << c.pitch << " at " << done;
    }
  }
}

TEST(AudioSystemTest, SourcesFollowTheWorldPauseAndTheirMuteFlag) {
  eng::World w;
  eng::AudioSystem& audio = eng::audio(w);
  auto& src = w.create("Music").add<eng::AudioSource>();
  src.clip = tone(1);
  src.Play();
  w.step(0.1f);
  EXPECT_NEAR(audio.mixer().position(src.sequence()), 0.1, 0.01);
  w.app().setAudioPaused(true);
  w.step(0.1f);
  w.step(0.1f);
  EXPECT_NEAR(audio.mixer().position(src.sequence()), 0.1, 0.01);
  w.app().setAudioPaused(false);
  src.loop = false;
  for (int i = 0; i < 12; ++i) w.step(0.1f);
  EXPECT_FALSE(src.isPlaying());  // ran to its end
}

}  // namespace
