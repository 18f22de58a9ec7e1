#include "engine/audio/audio.h"

#include <cmath>

namespace eng {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
  t.field("mute", &AudioSource::mute);
  t.field("loop", &AudioSource::loop);
  t.field("volume", &AudioSource::volume);
  t.property("isPlaying", [](const AudioSource& s) { return Value(s.isPlaying()); });
  t.property("clip", [](const AudioSource& s) { return Value(s.clip ? s.clip->name : ""); });
}

void AudioSource::Play() {
  playing_ = true;
  ++playToken_;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::onEnable() {
  if (playOnAwake) Play();
}

void AudioMixer::submit(std::vector<VoiceState> voices, bool paused, float masterVolume) {
  std::lock_guard lock(mu_);
  paused_ = paused;
  master_ = masterVolume;
  std::unordered_map<uint64_t, Voice> next;
  next.reserve(voices.size());
  for (auto& v : voices) {
    auto it = voices_.find(v.id);
    Voice voice;
    if (it != voices_.end() && it->second.state.token == v.token && it->second.state.clip == v.clip) {
      voice = it->second;
      if (voice.done) continue;  // ran out; the system learns it from takeFinished
    }
    voice.state = std::move(v);
    next.emplace(voice.state.id, std::move(voice));
  }
  voices_ = std::move(next);
}

void AudioMixer::playOneShot(AudioClipPtr clip, float volume) {
  if (!clip || clip->samples.empty()) return;
  std::lock_guard lock(mu_);
  Voice v;
  v.state.clip = std::move(clip);
  v.state.volume = volume;
  oneShots_.push_back(std::move(v));
}

std::vector<uint64_t> AudioMixer::takeFinished() {
  std::lock_guard lock(mu_);
  return std::exchange(finished_, {});
}

double AudioMixer::position(uint64_t id) const {
  std::lock_guard lock(mu_);
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.state.clip) return 0;
  const Voice& v = it->second;
  double n = double(v.state.clip->samples.size());
  double pos = v.state.loop && n > 0 ? std::fmod(v.pos, n) : v.pos;
  return pos / v.state.clip->sampleRate;
}

void AudioMixer::render(float* out, int frames) {
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  std::lock_guard lock(mu_);
  if (paused_) return;  // the listener pause holds every voice where it is
  auto mixVoice = [&](Voice& v) {
    const AudioClip* c = v.state.clip.get();
    if (!c || c->samples.empty() || v.done) return;
    double step = double(c->sampleRate) / double(rate_) * std::max(0.05f, v.state.pitch);
    float gain = v.state.mute ? 0.0f : v.state.volume * master_;
    size_t n = c->samples.size();
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= double(n)) {
        if (!v.state.loop) { v.done = true; break; }
        v.pos = std::fmod(v.pos, double(n));
      }
      size_t a = size_t(v.pos);
      size_t b = a + 1 < n ? a + 1 : (v.state.loop ? 0 : a);
      float f = float(v.pos - double(a));
      float s = (c->samples[a] * (1 - f) + c->samples[b] * f) * gain;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.pos += step;
    }
  };
  for (auto& [id, v] : voices_) {
    bool was = v.done;
    mixVoice(v);
    if (v.done && !was) finished_.push_back(id);
  }
  for (auto& v : oneShots_) mixVoice(v);
  std::erase_if(oneShots_, [](const Voice& v) { return v.done; });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {
// Headless: nothing is heard, but clips still run their course in real time.
class NullBackend : public AudioBackend {
 public:
  void frame(AudioMixer& m, float dt) override {
    int frames = int(std::lround(double(dt) * m.outputRate()));
    if (frames <= 0) return;
    scratch_.resize(size_t(frames) * 2);
    m.render(scratch_.data(), frames);
  }

 private:
  std::vector<float> scratch_;
};
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullBackend>()) {}
AudioSystem::~AudioSystem() { backend_.reset(); }

void AudioSystem::afterLateUpdate(World& w) {
  for (uint64_t id : mixer_.takeFinished())
    for (AudioSource* s : w.findObjectsOfType<AudioSource>())
      if (s->sequence() == id && !s->loop) s->playing_ = false;
  std::vector<VoiceState> voices;
  for (AudioSource* s : w.findObjectsOfType<AudioSource>()) {
    if (!s->playing_ || !s->clip) continue;
    voices.push_back({s->sequence(), s->clip, s->volume, s->pitch, s->loop, s->mute, s->playToken_});
  }
  mixer_.submit(std::move(voices), w.app().audioPaused(), masterVolume);
  if (backend_) backend_->frame(mixer_, w.time().unscaledDeltaTime);
}

AudioSystem& audio(World& w) {
  if (auto* a = w.system<AudioSystem>()) return *a;
  return w.addSystem(std::make_unique<AudioSystem>());
}

}  // namespace eng
