// The truck's engine hum: a looping source on the truck whose pitch follows the
// engine's revs and which falls silent while the engine is off.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"

namespace platform {
class TruckController;
}

namespace content {

class EngineSound : public eng::Component {
  HR_COMPONENT(EngineSound)
 public:
  float idleRpm = 800, maxRpm = 2600;
  float minPitch = 0.7f, maxPitch = 2.0f;
  float volume = 0.45f;
  eng::Ref<eng::AudioSource> source;  // made on the same object when empty
  void start() override;
  void update() override;

 private:
  eng::KeptComponent<platform::TruckController> truck_;
};

}  // namespace content
