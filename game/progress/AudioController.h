// Mutes the scene's audio unless the game runs at full speed and the two audio keys
// allow it: the music under one key, every other source under the other.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_reading.h"

class AudioController : public eng::Component {
  HR_COMPONENT(AudioController)
 public:
  eng::Ref<eng::AudioSource> BackGroundMusic;
  std::vector<eng::Ref<eng::AudioSource>> Audios;

  void start() override { checkAudio(); }
  void update() override { checkAudio(); }
  void checkAudio();

 private:
  void SetVolumeMute(bool isMute);
  struct AudioKeys {
    bool music = false, sound = false;
  };
  eng::PrefReading<AudioKeys> keys_;  // read every frame: looked up again only when the store changed
};
