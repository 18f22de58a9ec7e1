#include "content/art/sounds.h"

#include <cmath>
#include <thread>

namespace content::art {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// A clip being made: sounds are mixed in floats, then stored as 16-bit samples.
struct Draft {
  std::string name;
  std::vector<float> samples;
  eng::AudioClipPtr done() const {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->setSamples(samples);
    return c;
  }
};

Draft make(const std::string& name, float seconds) { return {name, std::vector<float>(size_t(seconds * kRate), 0.0f)}; }

// A plucked note with a soft attack and an exponential tail, added into `out`. The
// oscillator and the tail run as recurrences (a rotating phasor, a decay factor), not as
// a sine and an exponential per sample: the music is made when the first level loads.
void note(std::vector<float>& out, float start, float dur, float freq, float gain, int timbre) {
  size_t a = size_t(start * kRate), n = size_t(dur * kRate);
  double w = double(kTau) * double(freq) / kRate;
  double rc = std::cos(w), rs = std::sin(w), c = 1, sn = 0;  // cos and sin of the phase
  double decay = std::exp(-(timbre == 0 ? 2.5 : 5.0) / kRate), tail = 1;
  double cycles = 0, perSample = double(freq) / kRate;  // the square wave's phase, in cycles
  for (size_t i = 0; i < n && a + i < out.size(); ++i) {
    float env = std::min(1.0f, float(i) * (80.0f / kRate)) * float(tail);
    float s = timbre == 0 ? float(sn + 0.3 * 2 * sn * c)                     // bass: sin + sin 2x
              : timbre == 1 ? float(sn + 0.25 * (3 * sn - 4 * sn * sn * sn))  // lead: sin + sin 3x
                            : (cycles < 0.5 ? 0.6f : -0.6f);                 // arpeggio square
    out[a + i] += s * env * gain;
    double nc = c * rc - sn * rs;
    sn = sn * rc + c * rs;
    c = nc;
    tail *= decay;
    cycles += perSample;
    if (cycles >= 1) cycles -= 1;
  }
}

float midi(int n) { return 440.0f * std::pow(2.0f, float(n - 69) / 12.0f); }

eng::AudioClipPtr track(int index) {
  struct Style { const char* name; float bpm; int root; int prog[4]; };
  static const Style styles[3] = {{"music0", 112, 45, {0, 5, 7, 3}},   // easy road
                                  {"music1", 128, 50, {0, 3, 5, 7}},   // driving
                                  {"music2", 96, 43, {0, 8, 5, 7}}};  // winter
  const Style& s = styles[index];
  float beat = 60.0f / s.bpm;
  const int bars = 8;
  auto c = make(s.name, beat * 4 * bars);
  static const int penta[5] = {0, 3, 5, 7, 10};
  uint32_t seed = 99u + uint32_t(index) * 7u;
  auto rnd = [&] { seed = seed * 1664525u + 1013904223u; return int(seed >> 16); };
  for (int bar = 0; bar < bars; ++bar) {
    int chord = s.root + s.prog[bar % 4];
    float t0 = float(bar) * 4 * beat;
    for (int b = 0; b < 4; ++b) note(c.samples, t0 + float(b) * beat, beat * 0.95f, midi(chord - 12), 0.32f, 0);
    for (int e = 0; e < 8; ++e)
      note(c.samples, t0 + float(e) * beat / 2, beat * 0.45f, midi(chord + 12 + (e % 3) * 4 - (e % 3 == 2 ? 1 : 0)),
           0.06f, 2);
    for (int m = 0; m < 4; ++m) {
      if (rnd() % 4 == 0) continue;
      int deg = penta[rnd() % 5];
      note(c.samples, t0 + float(m) * beat + (rnd() % 2 ? beat / 2 : 0), beat * 1.2f, midi(s.root + 24 + deg), 0.16f, 1);
    }
  }
  // Fold the tail of the last bar into the start so the loop is seamless.
  return c.done();
}

eng::AudioClipPtr blip(const std::string& name, float f0, float f1, float dur, float gain) {
  auto c = make(name, dur);
  float ph = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = float(i) / kRate, k = t / dur;
    float f = f0 + (f1 - f0) * k;
    ph += kTau * f / kRate;
    c.samples[i] = std::sin(ph) * gain * std::min(1.0f, t * 400) * (1 - k) * (1 - k);
  }
  return c.done();
}

}  // namespace

eng::AudioClipPtr engineHumClip() {
  // Never destroyed: made in the background with the music (art_prewarm.h).
  static const auto* clip = new eng::AudioClipPtr([] {
    // One second with whole-hertz partials: it loops without a click.
    auto c = make("engine_hum", 1.0f);
    uint32_t seed = 5;
    float rough = 0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
      float t = float(i) / kRate;
      seed = seed * 1664525u + 1013904223u;
      rough = rough * 0.97f + (float(seed >> 8) / float(1 << 24) - 0.5f) * 0.03f;
      float firing = std::sin(kTau * 40 * t) * 0.5f + std::sin(kTau * 80 * t) * 0.3f + std::sin(kTau * 120 * t) * 0.15f +
                     std::sin(kTau * 200 * t) * 0.05f;
      c.samples[i] = (firing * (0.85f + 0.15f * std::sin(kTau * 10 * t)) + rough * 4) * 0.5f;
    }
    return c.done();
  }());
  return *clip;
}

std::vector<eng::AudioClipPtr> musicTracks() {
  // The three tracks at once, two of them off this thread. Never destroyed: the start
  // scene has them made in the background (art_prewarm.h), which may outlast the process.
  static const auto* list = [] {
    auto* tracks = new std::vector<eng::AudioClipPtr>(3);
    std::thread second([&] { (*tracks)[1] = track(1); }), third([&] { (*tracks)[2] = track(2); });
    (*tracks)[0] = track(0);
    second.join();
    third.join();
    return tracks;
  }();
  return *list;
}

eng::AudioClipPtr uiClickClip() {
  static eng::AudioClipPtr c = blip("ui_click", 1200, 700, 0.06f, 0.35f);
  return c;
}

eng::AudioClipPtr popupChimeClip() {
  static eng::AudioClipPtr c = [] {
    auto out = make("popup_chime", 0.6f);
    note(out.samples, 0, 0.5f, midi(76), 0.3f, 1);
    note(out.samples, 0.12f, 0.45f, midi(81), 0.3f, 1);
    return out.done();
  }();
  return c;
}

eng::AudioClipPtr soundClip(const std::string& name) {
  if (name == "engine_hum") return engineHumClip();
  if (name == "ui_click") return uiClickClip();
  if (name == "popup_chime") return popupChimeClip();
  if (name.size() == 6 && name.rfind("music", 0) == 0 && name[5] >= '0' && name[5] <= '2')
    return musicTracks()[size_t(name[5] - '0')];
  return nullptr;
}

}  // namespace content::art
