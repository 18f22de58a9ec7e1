/*
 * Feeds a recording back into the world frame by frame and compares state hashes as it goes. The
 * constructor chooses level and truck and loads the scene; each stepFrame() then clears the input,
 * runs the frame's events, sets the controls and steps, in that order. The world's Recorder runs
 * during playback too, and its lastHash() is what the stored hashes are held against. The first
 * mismatch or impossible event ends the run, and verdict() words the result.
 */
#include "app/replay/player.h"

#include <ostream>

#include "app/replay/recorder.h"
#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/core/registry.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"
#include "game/progress/keys.h"

namespace app::replay {
namespace {

// A frame's recorded presses, keys and operations; false with a reason when one cannot be
// carried out (its button or operation is missing).
bool runEvents(eng::World& w, const Frame& f, std::string* why) {
  for (const std::string& e : f.events) {
    // Cut at the first space only, so an object path with spaces in it stays whole.
    std::string arg = e.substr(e.find(' ') + 1);
    if (e.rfind("key ", 0) == 0) {
      w.input().pressKey(arg);
    } else if (e.rfind("click ", 0) == 0) {
      eng::Button* b = eng::firstButton(w.findPath(arg));
      if (!b || !b->click()) { *why = "no button to press at " + arg; return false; }
    } else {
      size_t dot = arg.find('.');
      std::string err;
      eng::Component* c = scenario::findComponent(w, arg.substr(0, dot), &err);
      const eng::MethodInfo* m = c ? c->typeInfo().method(arg.substr(dot + 1)) : nullptr;
      // Recorded calls carry no arguments, so an operation that needs some is refused here.
      if (!m || !m->fits({})) { *why = "no operation " + arg + " to call"; return false; }
      m->call(*c, {});
    }
  }
  return true;
}

}  // namespace

Playback::Playback(eng::World& w, Replay r) : w_(w), replay_(std::move(r)) {
  // The recorder has to be in the world before the first step, and it reads the level and truck
  // set below when that step begins.
  hashes_ = &recorderOf(w);
  SelectLevel::CurrentLevel = replay_.level;
  w.prefs().setInt(keys::SelectedPlayer.name, replay_.truck);
  w.loadSceneNow(2);
}

void Playback::stepFrame(const std::function<void()>& beforeStep) {
  if (done()) return;
  size_t i = next_++;
  const Frame& f = replay_.frames[i];
  // Only the recording drives: whatever else reached the input is dropped.
  w_.input() = eng::Input{};
  // Comes after the input is cleared, or the recorded keys would be wiped with it.
  if (!runEvents(w_, f, &why_)) {
    diverged_ = true;
    divergedAt_ = i;
    return;
  }
  if (eng::Object* truck = w_.findWithTag("Player"))
    if (auto* tc = truck->get<platform::TruckController>()) {
      tc->setSteeringMode(platform::SteeringMode::Buttons);  // the recorded steer is what the truck followed
      tc->setControls(f.controls);
    }
  if (beforeStep) beforeStep();
  w_.step(f.dt);
  bool last = next_ == replay_.frames.size();
  // The last frame is held against finalHash, others only where a hash was stored: with a
  // kHashEvery of 10, frame 9 uses hashes[0] and frame 19 hashes[1]. In between, want is the
  // current hash itself, so the test passes.
  uint64_t want = last ? replay_.finalHash
                       : (i % kHashEvery == kHashEvery - 1 && i / kHashEvery < replay_.hashes.size()
                              ? replay_.hashes[i / kHashEvery]
                              : hashes_->lastHash());
  if (hashes_->lastHash() != want) {
    diverged_ = true;
    divergedAt_ = i + 1 - size_t(kHashEvery);  // the hash covers the last kHashEvery frames
  }
}

std::string Playback::verdict() const {
  if (diverged_)
    return "replay: diverged at frame " + std::to_string(divergedAt_) + (why_.empty() ? "" : " (" + why_ + ")");
  return "replay: matched (" + std::to_string(replay_.frames.size()) + " frames of level " +
         std::to_string(replay_.level) + ", truck " + std::to_string(replay_.truck) + ")";
}

std::optional<Replay> openReplay(const std::string& path, std::ostream& err) {
  std::string error;
  auto r = readReplay(path, &error);
  if (!r) {
    err << "replay: " << error << "\n";
    return std::nullopt;
  }
  // Only a warning: the hashes will tell whether the run still repeats.
  if (r->build != buildId())
    err << "replay: " << path << " was made with build " << r->build << ", this is " << buildId()
        << "; it may not repeat\n";
  if (r->poses.empty())
    err << "replay: " << path << " is of format " << r->version << " and keeps no poses: it plays, but gives no ghost\n";
  return r;
}

int runHeadlessReplay(eng::World& w, const std::string& path, std::ostream& out, std::ostream& err) {
  auto r = openReplay(path, err);
  if (!r) return 2;
  Playback play(w, std::move(*r));
  while (!play.done()) play.stepFrame();
  out << play.verdict() << "\n";
  return play.matched() ? 0 : 1;
}

}  // namespace app::replay
