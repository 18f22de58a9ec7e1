/*
 * Drives a looping hum from the truck controller on the same object: start() secures a source and
 * its clip, then update() plays or stops it with the engine and sets pitch and volume.
 */
#include "content/presentation/engine_sound.h"

#include "content/art/sounds.h"
#include "engine/core/world.h"
#include "platform/vehicle/truck_controller.h"

namespace content {

void EngineSound::reflect(eng::TypeBuilder<EngineSound>& t) {
  t.field("source", &EngineSound::source);
  t.field("volume", &EngineSound::volume);
}

void EngineSound::start() {
  if (!source) {
    auto* s = object().get<eng::AudioSource>();
    if (!s) s = &object().add<eng::AudioSource>();
    source = s;
  }
  source->clip = art::engineHumClip();
  source->loop = true;
}

void EngineSound::update() {
  eng::AudioSource* s = source.get();
  auto* truck = truck_.on(&object());
  if (!s || !truck) return;
  if (truck->engineState() == platform::EngineState::Stopped) {
    if (s->isPlaying()) s->Stop();
    return;
  }
  if (!s->isPlaying()) s->Play();
  // Example: 1700 rpm lies halfway from 800 to 2600, so the pitch is 1.35.
  float k = eng::clamp01((truck->engineRpm() - idleRpm) / (maxRpm - idleRpm));
  s->pitch = eng::lerp(minPitch, maxPitch, k);
  float load = std::fabs(truck->controls().throttle);
  // Reverse throttle loads the engine like forward throttle.
  s->volume = volume * (truck->engineState() == platform::EngineState::Starting ? 0.6f : 0.7f + 0.3f * load);
}

}  // namespace content
