/*
 * Plays one level with the autopilot, prints progress as it goes and turns the outcome into an
 * exit status. The level is set and its scene loaded first, because the route and the Manager are
 * taken from the running world. Each frame then feeds the controls, steps the world and looks at
 * the Manager's panels, which is how the end of the level is noticed.
 */
#include "app/headless_demo.h"

#include <cstdio>
#include <ostream>

#include "app/autopilot.h"
#include "app/replay/recorder.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"
#include "game/progress/keys.h"
#include "platform/vehicle/truck_controller.h"

namespace app {
namespace {

constexpr double kGiveUpAfter = 400;  // game seconds; every level's countdown is shorter
constexpr double kReportEvery = 15;

// An empty reference counts as not showing, and so does a panel whose parent is inactive.
bool panelShowing(const eng::ObjectRef& panel) {
  eng::Object* o = panel.get();
  return o && o->activeInHierarchy();
}

}  // namespace

// The demo plays a level as a careful driver would: the autopilot drives the chosen
// truck through the same controls a player uses, from the start marker to the finish.
int runHeadlessDemo(Session& session, const Options& options, std::ostream& out) {
  eng::World& w = session.world();
  int level = options.level > 0 ? options.level : 1;
  SelectLevel::CurrentLevel = level;
  out << "Haulroad headless demo: the autopilot plays level " << level;
  if (w.prefs().file().empty()) out << " (a demo: your progress is left alone)\n";
  else out << " (progress kept in " << session.prefsFile().string() << ")\n";
  // Read before the level runs, so that the difference at the end is what this run earned.
  int coinsBefore = w.prefs().getInt(keys::TotalCash.name, 0);
  w.loadSceneNow(2);
  w.step(scenario::kFrameStep);
  if (Manager* m = Manager::instance.get()) {  // the level's opening message
    replay::noteCall(w, "Manager.OnClickOK");
    m->OnClickOK();
  }

  Autopilot pilot(currentRoute(w));
  if (pilot.routeLength() <= 0) {
    out << "  this level has no route to drive\n";
    return 1;
  }
  // Without --frames the limit is 400 * 60 = 24000 frames. A given 0 is honoured: the loop is
  // skipped and the status is 0.
  long maxFrames = options.frames >= 0 ? options.frames : long(kGiveUpAfter * 60);
  double nextReport = 0;
  bool completed = false, failed = false;
  for (long f = 0; f < maxFrames && !w.app().quitRequested(); ++f) {
    // The order matters: input is opened for the new frame, the autopilot sets the controls, and
    // only then does the step act on them.
    w.input().beginFrame();
    driveOneFrame(w, pilot);
    w.step(scenario::kFrameStep);
    // Looked up again after each step rather than kept, since the step may have removed it; the
    // run then ends as merely stopped.
    Manager* m = Manager::instance.get();
    if (!m) break;
    if (w.time().time >= nextReport) {
      // Advances from the planned time, not the current one, so reports stay on multiples of 15
      // game seconds without drifting.
      nextReport += kReportEvery;
      float kmh = 0;
      if (eng::Object* truck = playerTruck(w))
        if (auto* tc = truck->get<platform::TruckController>()) kmh = tc->speedKmh();
      char line[160];
      std::snprintf(line, sizeof line, "  %5.0f s  %4.0f of %4.0f m  %3.0f km/h\n", w.time().time,
                    double(pilot.progress()), double(pilot.routeLength()), double(kmh));
      out << line << std::flush;
    }
    if (panelShowing(m->levelCompletePanel)) { completed = true; break; }
    if (panelShowing(m->levelFailedPanel) || panelShowing(m->levelFailedPanelForTimeEnd)) { failed = true; break; }
  }
  int coinsAfter = w.prefs().getInt(keys::TotalCash.name, 0);
  if (completed)
    out << "  level complete after " << int(w.time().time) << " s: " << (coinsAfter - coinsBefore)
        << " coins earned, " << coinsAfter << " in all\n";
  else if (failed)
    out << "  the level failed after " << int(w.time().time) << " s\n";
  else
    out << "  stopped after " << int(w.time().time) << " s of game time\n";
  // With --frames given, reaching the end of the run is enough for status 0, even if the level
  // failed; otherwise only a completed level gives 0.
  return completed || options.frames >= 0 ? 0 : 1;
}

}  // namespace app
