/*
 * Carries the state of audio sources into mixed stereo output. Once a frame afterLateUpdate
 * collects the voices that ended, then submits a snapshot, which the mixer merges with the
 * playback positions it holds; render or skip moves the voices on. A voice is matched to its
 * source by sequence(), and a new play token or another clip starts it from the top. The voice
 * lists are guarded by mu_: the mixer's public calls that touch them lock it, while play and
 * playVoice expect it held.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioClip::setSamples(const std::vector<float>& pcm) {
  samples.resize(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // NaN is replaced first because clamp would let it through to lround. Scaling by 32767 keeps
    // both ends symmetric: -1 becomes -32767, and 0.5 becomes 16384.
    float v = std::isnan(pcm[i]) ? 0.0f : std::clamp(pcm[i], -1.0f, 1.0f);
    samples[i] = int16_t(std::lround(v * 32767.0f));
  }
}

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

// The token stays as it is; the voice ends because the next snapshot leaves this source out.
void AudioSource::Stop() { playing_ = false; }

void AudioSource::onEnable() {
  if (playOnAwake) Play();
}

void AudioMixer::submit(const std::vector<VoiceState>& voices, bool paused, float masterVolume) {
  std::lock_guard lock(mu_);
  paused_ = paused;
  master_ = masterVolume;
  next_.clear();
  size_t hint = 0;  // both lists are mostly in the same order
  auto previous = [&](uint64_t id) -> const Voice* {
    // The search starts just after the last match and wraps round, so lists in the same order
    // match at the first try. With no voices the loop, and its modulo, never runs.
    for (size_t k = 0; k < voices_.size(); ++k) {
      size_t i = (hint + k) % voices_.size();
      if (voices_[i].state.id != id) continue;
      hint = i + 1;
      return &voices_[i];
    }
    return nullptr;
  };
  for (const VoiceState& v : voices) {
    Voice voice;
    const Voice* old = previous(v.id);
    if (old && old->state.token == v.token && old->state.clip == v.clip) {
      if (old->done) continue;  // ran out; the system learns it from takeFinished
      // Keeps the position reached so far; the new state then replaces volume, pitch and the
      // flags.
      voice = *old;
    }
    voice.state = v;
    next_.push_back(std::move(voice));
  }
  voices_.swap(next_);
  // Releases at once the clips held by the voices just replaced.
  next_.clear();
}

void AudioMixer::playOneShot(AudioClipPtr clip, float volume) {
  // playVoice returns early for an empty clip without setting done, so such a one-shot would never
  // be erased.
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
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.state.id == id; });
  if (it == voices_.end() || !it->state.clip) return 0;
  const Voice& v = *it;
  double n = double(v.state.clip->samples.size());
  double pos = v.state.loop && n > 0 ? std::fmod(v.pos, n) : v.pos;
  return pos / v.state.clip->sampleRate;
}

void AudioMixer::playVoice(Voice& v, float* out, int frames) const {
  const AudioClip* c = v.state.clip.get();
  if (!c || c->samples.empty() || v.done || frames <= 0) return;
  // Clip samples per output frame: 22050 Hz into 44100 Hz at pitch 1 gives 0.5. The floor on pitch
  // keeps the step above zero, so a clip reaches its end.
  double step = double(c->sampleRate) / double(rate_) * std::max(0.05f, v.state.pitch);
  size_t n = c->samples.size();
  if (!out) {
    // The position mixing would reach, in one step.
    double last = v.pos + step * double(frames - 1);
    // With 10 samples, pos 8, step 0.5 and 8 frames, last is 11.5, so the voice stops after ceil(2
    // / 0.5) = 4 steps at pos 10, just where the mixing loop would stop.
    if (last >= double(n) && !v.state.loop) {
      v.pos += std::max(0.0, std::ceil((double(n) - v.pos) / step)) * step;
      v.done = true;
      return;
    }
    v.pos = last + step;
    if (v.state.loop && v.pos >= double(n)) v.pos = std::fmod(v.pos, double(n));
    return;
  }
  float gain = v.state.mute ? 0.0f : v.state.volume * master_;
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= double(n)) {
      if (!v.state.loop) { v.done = true; break; }
      // fmod keeps the part of a step that ran past the end, so the loop does not drift.
      v.pos = std::fmod(v.pos, double(n));
    }
    size_t a = size_t(v.pos);
    // At pos 9.5 of 10 samples a loop blends sample 9 into sample 0; otherwise sample 9 blends
    // with itself.
    size_t b = a + 1 < n ? a + 1 : (v.state.loop ? 0 : a);
    float f = float(v.pos - double(a));
    float s = (c->sample(a) * (1 - f) + c->sample(b) * f) * gain;
    out[2 * i] += s;
    out[2 * i + 1] += s;
    v.pos += step;
  }
}

void AudioMixer::play(float* out, int frames) {
  if (paused_) return;  // the listener pause holds every voice where it is
  for (Voice& v : voices_) {
    // A finished voice stays listed until the next submit, so only the change to done reports its
    // id.
    bool was = v.done;
    playVoice(v, out, frames);
    if (v.done && !was) finished_.push_back(v.state.id);
  }
  for (auto& v : oneShots_) playVoice(v, out, frames);
  std::erase_if(oneShots_, [](const Voice& v) { return v.done; });
}

void AudioMixer::render(float* out, int frames) {
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  std::lock_guard lock(mu_);
  play(out, frames);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::skip(int frames) {
  std::lock_guard lock(mu_);
  play(nullptr, frames);
}

namespace {
// Headless: nothing is heard, but clips still run their course in real time.
class NullBackend : public AudioBackend {
 public:
  void frame(AudioMixer& m, float dt) override {
    int frames = int(std::lround(double(dt) * m.outputRate()));
    if (frames > 0) m.skip(frames);
  }
};
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullBackend>()) {}
AudioSystem::~AudioSystem() { backend_.reset(); }

void AudioSystem::afterLateUpdate(World& w) {
  const std::vector<Component*>& sources = w.componentsOfType(typeOf<AudioSource>());
  // Must come before the snapshot: submit drops a finished voice, and a source still marked as
  // playing in a later frame would start over as a new one.
  for (uint64_t id : mixer_.takeFinished())
    for (Component* c : sources) {
      auto* s = static_cast<AudioSource*>(c);
      if (s->isActiveAndEnabled() && s->sequence() == id && !s->loop) s->playing_ = false;
    }
  voices_.clear();
  for (Component* c : sources) {
    auto* s = static_cast<AudioSource*>(c);
    if (!s->isActiveAndEnabled() || !s->playing_ || !s->clip) continue;
    voices_.push_back({s->sequence(), s->clip, s->volume, s->pitch, s->loop, s->mute, s->playToken_});
  }
  mixer_.submit(voices_, w.app().audioPaused(), masterVolume);
  if (backend_) backend_->frame(mixer_, w.time().unscaledDeltaTime);
}

AudioSystem& audio(World& w) {
  if (auto* a = w.system<AudioSystem>()) return *a;
  return w.addSystem(std::make_unique<AudioSystem>());
}

}  // namespace eng
