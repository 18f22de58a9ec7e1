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

void beginPlayback(eng::World& w, const Replay& r) {
  SelectLevel::CurrentLevel = r.level;
  w.prefs().setInt(keys::SelectedPlayer.name, r.truck);
  w.loadSceneNow(2);
}

bool applyFrame(eng::World& w, const Replay& r, size_t i, std::string* why) {
  const Frame& f = r.frames[i];
  for (const std::string& e : f.events) {
    std::string arg = e.substr(e.find(' ') + 1);
    if (e.rfind("click ", 0) == 0) {
      eng::Button* b = eng::firstButton(w.findPath(arg));
      if (!b || !b->click()) { *why = "no button to press at " + arg; return false; }
    } else {
      size_t dot = arg.find('.');
      std::string err;
      eng::Component* c = scenario::findComponent(w, arg.substr(0, dot), &err);
      const eng::MethodInfo* m = c ? c->typeInfo().method(arg.substr(dot + 1)) : nullptr;
      if (!m || m->arg != eng::ArgKind::None) { *why = "no operation " + arg + " to call"; return false; }
      m->call(*c, {});
    }
  }
  w.input().beginFrame();
  if (eng::Object* truck = w.findWithTag("Player"))
    if (auto* tc = truck->get<platform::TruckController>()) tc->setControls(f.controls);
  return true;
}

int runHeadlessReplay(eng::World& w, const std::string& path, std::ostream& out, std::ostream& err) {
  std::string error;
  auto r = readReplay(path, &error);
  if (!r) {
    err << "replay: " << error << "\n";
    return 2;
  }
  if (r->build != buildId())
    err << "replay: " << path << " was made with build " << r->build << ", this is " << buildId()
        << "; it may not repeat\n";
  auto& rec = w.system<Recorder>() ? *w.system<Recorder>() : w.addSystem(std::make_unique<Recorder>());
  beginPlayback(w, *r);
  for (size_t i = 0; i < r->frames.size(); ++i) {
    if (!applyFrame(w, *r, i, &error)) {
      out << "replay: diverged at frame " << i << " (" << error << ")\n";
      return 1;
    }
    w.step(scenario::kFrameStep);
    if (i % kHashEvery == kHashEvery - 1 && i / kHashEvery < r->hashes.size() &&
        rec.lastHash() != r->hashes[i / kHashEvery]) {
      // The hash covers the last kHashEvery frames: name the first of them.
      out << "replay: diverged at frame " << (i + 1 - size_t(kHashEvery)) << "\n";
      return 1;
    }
  }
  if (rec.lastHash() != r->finalHash) {
    out << "replay: diverged at frame " << (r->frames.size() - r->frames.size() % kHashEvery) << "\n";
    return 1;
  }
  out << "replay: matched (" << r->frames.size() << " frames of level " << r->level << ", truck " << r->truck << ")\n";
  return 0;
}

}  // namespace app::replay
