/*
 * Connects the mixer to SDL's default output: SDL calls callback on its own audio thread, which
 * renders straight into SDL's buffer. The returned SdlAudio owns the device and the audio
 * subsystem; SDL holds the mixer by bare pointer, so the mixer must outlive that object.
 */
#include "app/window/sdl_audio.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {
namespace {

class SdlAudio : public eng::AudioBackend {
 public:
  explicit SdlAudio(SDL_AudioDeviceID dev) : dev_(dev) {}
  ~SdlAudio() override {
    SDL_CloseAudioDevice(dev_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  SDL_AudioDeviceID dev_;
};

void callback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<eng::AudioMixer*>(user);
  // len is in bytes and a stereo float frame is 8 of them: 8192 bytes are 1024 frames.
  mixer->render(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

}  // namespace

// The sound libraries print pages of complaints on a machine with no sound card; the
// game's own one line says it better.
class QuietStderr {
 public:
#if defined(__linux__) && !defined(__ANDROID__)
  QuietStderr() : saved_(dup(2)) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) { dup2(null, 2); close(null); }
  }
  ~QuietStderr() {
    if (saved_ >= 0) { dup2(saved_, 2); close(saved_); }
  }

 private:
  int saved_;
#endif
};

std::unique_ptr<eng::AudioBackend> openSdlAudio(eng::AudioMixer& mixer, std::string* why) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = &mixer;
  // SDL converts format and channels if needed, but the device may keep its own rate, so have.freq
  // has to reach the mixer before the device is unpaused.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!dev) {
    *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixer.setOutputRate(have.freq);
  SDL_PauseAudioDevice(dev, 0);
  return std::make_unique<SdlAudio>(dev);
}

}  // namespace app
