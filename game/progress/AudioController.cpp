/*
 * Works out the mute state of every audio source from the time scale and two stored switches.
 * checkAudio() sets the music itself and leaves the other sources to SetVolumeMute(), which also
 * refills Audios with the sources that exist now.
 */
#include "game/progress/AudioController.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

void AudioController::reflect(eng::TypeBuilder<AudioController>& t) {
  t.field("BackGroundMusic", &AudioController::BackGroundMusic);
  t.field("Audios", &AudioController::Audios);
  t.method("checkAudio", &AudioController::checkAudio);
}

void AudioController::checkAudio() {
  // Any scale other than exactly 1 mutes, slow motion as well as a pause.
  bool running = world().timeScale() == 1.0f;
  const AudioKeys& on = keys_.get(world().prefs(), [](const eng::PrefStore& prefs) {
    // An absent key reads as 0, which counts as off.
    return AudioKeys{prefs.getInt(keys::IsMusicAuio.name, 0) == 1, prefs.getInt(keys::IsSoundAuio.name, 0) == 1};
  });
  if (eng::AudioSource* music = BackGroundMusic.get()) music->mute = !(on.music && running);
  SetVolumeMute(!(on.sound && running));
}

void AudioController::SetVolumeMute(bool isMute) {
  // Runs every frame: walk the world's own list rather than copying it.
  Audios.clear();
  for (eng::Component* c : world().componentsOfType(eng::typeOf<eng::AudioSource>())) {
    auto* s = static_cast<eng::AudioSource*>(c);
    Audios.push_back(s);
    // The music is skipped because checkAudio() has already set it under its own switch.
    if (s != BackGroundMusic.get()) s->mute = isMute;
  }
}
