// Sound: clips (mono samples made by code), sources on objects, and the mixer that a
// back end (SDL audio in a window, a null one headless) pulls stereo frames from.
//
// Sources are game state on the main thread; once a frame the audio system hands the
// mixer a snapshot of them. The mixer runs on the audio thread and only ever sees
// snapshots, so game code never locks anything. The global listener pause
// (AppServices::audioPaused) silences everything and holds every voice where it is;
// a muted source stays silent but keeps playing on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng {

// Mono 16-bit PCM, the phone's own sample format: half the memory of floats for the
// same sound (the music is most of the audio a level holds).
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;
  float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
  float sample(size_t i) const { return float(samples[i]) * (1.0f / 32767.0f); }
  // Stores `pcm` (-1..1, clipped beyond) as the clip's samples.
  void setSamples(const std::vector<float>& pcm);
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
  HR_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void onEnable() override;
  void onDisable() override { playing_ = false; }

 private:
  friend class AudioSystem;
  bool playing_ = false;
  uint32_t playToken_ = 0;  // bumped by Play(): the mixer restarts the clip
};

// One voice as the game wants it this frame.
struct VoiceState {
  uint64_t id = 0;
  AudioClipPtr clip;
  float volume = 1, pitch = 1;
  bool loop = false, mute = false;
  uint32_t token = 0;
};

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 44100) : rate_(outputRate) {}
  int outputRate() const { return rate_; }
  void setOutputRate(int r) { rate_ = r; }
  // Main thread: the full set of voices that should sound; voices not listed stop.
  // Steady frames allocate nothing: the voice lists keep their capacity.
  void submit(const std::vector<VoiceState>& voices, bool paused, float masterVolume = 1);
  void playOneShot(AudioClipPtr clip, float volume);
  // Ids of non-looping voices that ran to their end since the last call.
  std::vector<uint64_t> takeFinished();
  // Audio thread: mixes `frames` stereo frames (interleaved L, R) into `out`.
  void render(float* out, int frames);
  // Moves every voice on by `frames` output frames as render would, without making a
  // sample: where nobody listens, clips still run their course at no mixing cost.
  void skip(int frames);
  // Playback position of a voice in seconds (tests).
  double position(uint64_t id) const;

 private:
  struct Voice {
    VoiceState state;
    double pos = 0;  // in clip samples
    bool done = false;
  };
  // Lock held: moves every voice on, adding its samples to `out` unless it is null.
  void play(float* out, int frames);
  void playVoice(Voice& v, float* out, int frames) const;

  mutable std::mutex mu_;
  int rate_;
  bool paused_ = false;
  float master_ = 1;
  std::vector<Voice> voices_, next_;  // by id; next_ is submit's scratch list
  std::vector<Voice> oneShots_;
  std::vector<uint64_t> finished_;
};

// What plays the mixer: SDL audio in a window, nothing headless.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Called once a frame on the main thread with the frame's real time step.
  virtual void frame(AudioMixer&, float dt) { (void)dt; }
};

// The frame's audio pass: snapshots every active source into the mixer.
class AudioSystem : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;
  void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
  AudioMixer& mixer() { return mixer_; }
  void afterLateUpdate(World& w) override;
  void playOneShot(AudioClipPtr clip, float volume = 1) { mixer_.playOneShot(std::move(clip), volume); }
  float masterVolume = 1;

 private:
  AudioMixer mixer_;
  std::vector<VoiceState> voices_;  // this frame's snapshot, reused
  std::unique_ptr<AudioBackend> backend_;
};

// The world's audio system, added on first use with the null back end.
AudioSystem& audio(World& w);

}  // namespace eng
