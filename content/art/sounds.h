// The game's sounds, synthesised at start-up: the engine hum (a seamless loop whose
// pitch the engine sound raises with the revs), three looping music tracks, and short
// blips for buttons and popups.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace content::art {

eng::AudioClipPtr engineHumClip();
std::vector<eng::AudioClipPtr> musicTracks();  // three loops
eng::AudioClipPtr uiClickClip();
eng::AudioClipPtr popupChimeClip();
// By name: "engine_hum", "music0".."music2", "ui_click", "popup_chime"; null otherwise.
eng::AudioClipPtr soundClip(const std::string& name);

}  // namespace content::art
