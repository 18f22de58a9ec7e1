/*
 * Writes down what drives an attempt and fingerprints what came of it. beforeUpdate() appends a
 * frame with the controls, the time and the events gathered since the last one; afterLateUpdate()
 * hashes the state that frame led to and at intervals stores the hash and a pose. Events arrive in
 * between through the button observer and noteCall(). A scene unload stops recording but keeps the
 * attempt, so it can still be saved until the gameplay scene starts another.
 */
#include "app/replay/recorder.h"

#include <algorithm>
#include <iostream>

#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"
#include "game/progress/keys.h"

namespace app::replay {
namespace {

constexpr int kGameplayScene = 2;

void mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;  // FNV-1a
  }
}

}  // namespace

uint64_t stateHash(eng::World& w, double since) {
  eng::Object* truck = w.findWithTag("Player");
  if (!truck) return 0;
  uint64_t h = 0xcbf29ce484222325ull;
  eng::Vec3 p = truck->transform().position();
  eng::Quat q = truck->transform().rotation();
  // Hashed by bits, not by closeness: a difference in the last digit of one float changes the
  // result.
  float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  mix(h, v, sizeof v);
  if (auto* rb = truck->get<eng::RigidBody>()) {
    eng::Vec3 lin = rb->velocity(), ang = rb->angularVelocity();
    float m[6] = {lin.x, lin.y, lin.z, ang.x, ang.y, ang.z};
    mix(h, m, sizeof m);
  }
  // Counted from the attempt's start, which leaves out the time spent in menus before it.
  double t = w.time().time - since;
  mix(h, &t, sizeof t);
  return h;
}

Recorder::Recorder() {
  // The observer is one slot shared by all buttons and holds this recorder's address, so the
  // destructor must empty it.
  eng::Button::observer = [this](eng::Button& b) {
    // Only the scene's own buttons: the ad overlay and the popups outlive scene loads,
    // belong to the platform, and decide nothing in the attempt.
    const eng::Object* root = &b.object();
    while (root->parent()) root = root->parent();
    if (!root->keptAcrossLoads()) pendingEvents_.push_back("click " + eng::objectPath(&b.object()));
  };
}

Recorder::~Recorder() { eng::Button::observer = nullptr; }

void Recorder::noteCall(const std::string& typeDotMethod) { pendingEvents_.push_back("call " + typeDotMethod); }

Recorder& recorderOf(eng::World& w) {
  if (auto* r = w.system<Recorder>()) return *r;
  return w.addSystem(std::make_unique<Recorder>());
}

int saveAttempt(eng::World& w, const std::string& file, int rc) {
  Replay r;
  std::string error;
  auto* rec = w.system<Recorder>();
  if (!rec || !rec->attempt(r)) {
    std::cerr << "haulroad: no level was played, so no replay was written to " << file << "\n";
    // An earlier failure keeps its own code: 0 becomes 1, but 3 stays 3.
    return rc == 0 ? 1 : rc;
  }
  if (!writeReplay(file, r, &error)) {
    std::cerr << "haulroad: the replay could not be written to " << file << ": " << error << "\n";
    return rc == 0 ? 1 : rc;
  }
  std::cout << "replay: " << r.frames.size() << " frames of level " << r.level << " written to " << file << std::endl;
  return rc;
}

void noteCall(eng::World& w, const std::string& typeDotMethod) {
  if (auto* r = w.system<Recorder>()) r->noteCall(typeDotMethod);
}

void Recorder::onSceneUnloaded(eng::World&) {
  fresh_ = true;
  recording_ = false;
  // A press that led to the unload must not land in the next level's first frame.
  pendingEvents_.clear();
}

void Recorder::beforeUpdate(eng::World& w) {
  if (fresh_) {
    fresh_ = false;
    if (w.sceneIndex() != kGameplayScene) return;
    // A new attempt replaces the last one.
    current_ = {};
    current_.build = buildId();
    current_.level = SelectLevel::CurrentLevel;
    current_.truck = w.prefs().getInt(keys::SelectedPlayer.name, keys::SelectedPlayer.absent);
    recording_ = true;
    startTime_ = w.time().time - w.time().deltaTime;  // this frame's clock already moved
  }
  if (!recording_) {
    pendingEvents_.clear();
    return;
  }
  Frame f;
  eng::Object* truck = w.findWithTag("Player");
  if (auto* tc = truck ? truck->get<platform::TruckController>() : nullptr) {
    f.controls = tc->controls();
    f.controls.steer = tc->steerInput();  // the wheel or tilt, when one of those steers
  }
  f.dt = w.time().unscaledDeltaTime;
  f.events = std::move(pendingEvents_);
  pendingEvents_.clear();
  // Keys that went down this frame act during its step (the back key, the engine key).
  std::vector<std::string> keys(w.input().keysDown().begin(), w.input().keysDown().end());
  // Sorted so the same presses give the same lines whatever order the input holds them in.
  std::sort(keys.begin(), keys.end());
  for (const std::string& k : keys) f.events.push_back("key " + k);
  current_.frames.push_back(std::move(f));
}

void Recorder::afterLateUpdate(eng::World& w) {
  if (!recording_) return;
  // Taken every recorded frame, not just when stored, because attempt() and Playback need the
  // latest.
  lastHash_ = stateHash(w, startTime_);
  // The frame is already counted: with a kHashEvery of 10 the first hash follows frame 9.
  if (current_.frames.size() % kHashEvery == 0) current_.hashes.push_back(lastHash_);
  // Poses belong to frames 0, kPoseEvery and so on, and a pose's index stands for its frame. With
  // a kPoseEvery of 6, two poses allow a third only at 13 frames. If one is missed, as with no
  // truck at the start, none follow, which keeps the index true.
  if ((current_.frames.size() - 1) % kPoseEvery == 0 && current_.poses.size() * kPoseEvery + 1 == current_.frames.size()) {
    const float t = float(w.time().time - startTime_);
    // A truck gone (lost, failed) leaves its ghost where it was last seen.
    if (eng::Object* truck = w.findWithTag("Player"))
      current_.poses.push_back({t, truck->transform().position(), truck->transform().rotation()});
    else if (!current_.poses.empty())
      current_.poses.push_back({t, current_.poses.back().position, current_.poses.back().rotation});
  }
}

bool Recorder::attempt(Replay& out) const {
  if (current_.frames.empty()) return false;
  out = current_;
  out.finalHash = lastHash_;
  return true;
}

}  // namespace app::replay
