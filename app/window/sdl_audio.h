// The SDL audio device as the mixer's back end. Without a device the game runs silent.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace app {

// Opens the default device and starts pulling `mixer`; returns null (with the reason)
// when there is no device.
std::unique_ptr<eng::AudioBackend> openSdlAudio(eng::AudioMixer& mixer, std::string* why);

}  // namespace app
