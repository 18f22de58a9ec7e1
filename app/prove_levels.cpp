/*
 * Lets the autopilot drive a range of levels and reports whether each is finished in a reasonable
 * share of its countdown. proveLevels loads a level, builds a pilot from the current route and
 * gives both to drive, which steps the world until an outcome panel shows, the level controller
 * disappears or the frames run out. The resulting Outcome becomes one line of the report, together
 * with the route length, the start pose, the hazards near the route and the traffic count. The
 * levels share one world, so they run strictly one after another.
 */
#include "app/prove_levels.h"

#include <cmath>
#include <cstdio>

#include "app/autopilot.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#include "content/gameplay/level_data.h"
#include "engine/physics/physics.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"
#include "game/play/level_rules.h"

namespace app {
namespace {

// Percent of the countdown, both ends included. A finish outside this window is printed as
// finished but does not count as good.
constexpr float kWindowLow = 40, kWindowHigh = 70;

bool showing(const eng::ObjectRef& panel) {
  eng::Object* o = panel.get();
  return o && o->activeInHierarchy();
}

// A hazard lies on the route when the route passes within a few metres of its volume.
bool nearRoute(const eng::Object& o, const std::vector<eng::Vec3>& route, float margin) {
  const auto* box = o.get<eng::BoxCollider>();
  if (!box) return false;
  const eng::Transform& t = o.transform();
  eng::Vec3 half = box->size * 0.5f;
  for (const eng::Vec3& p : route) {
    // The point is moved into the hazard's own space, so a turned box can be tested along its
    // axes. Height is ignored. With a box 6 wide and a margin of 10, the point must lie within 13
    // of the centre on that axis.
    eng::Vec3 local = t.inverseTransformPoint(p) - box->center;
    if (std::fabs(local.x) < half.x + margin && std::fabs(local.z) < half.z + margin) return true;
  }
  return false;
}

// What one drive came to. seconds has meaning only after a finish and why only without one. Keep
// the order of the fields, since proveLevels fills one in by position.
struct Outcome {
  bool finished = false;
  eng::Vec3 truck{};  // where the truck was last seen
  std::string why;  // when not finished
  float seconds = 0;
};

Outcome drive(eng::World& w, Autopilot& pilot, float limit) {
  Outcome o;
  const double started = w.time().time;
  // The 40 s on top leave time for the outcome panel to appear after the countdown ends: a limit
  // of 120 allows 9600 frames.
  const long maxFrames = long((limit + 40) * 60);
  double waitingSince = -1;  // the waiting panel comes before every outcome panel
  for (long f = 0; f < maxFrames; ++f) {
    // The input frame opens first, then the pilot acts, and then the step plays the frame with
    // what the pilot set.
    w.input().beginFrame();
    driveOneFrame(w, pilot);
    w.step(scenario::kFrameStep);
    if (eng::Object* t = playerTruck(w)) o.truck = t->transform().position();
    // Fetched anew each frame, because a step may take the level controller away.
    Manager* m = Manager::instance.get();
    if (!m) { o.why = "the level controller went away"; return o; }
    // Only the first sight of the panel is kept, so the time it stays up is not charged to the
    // drive.
    if (waitingSince < 0 && showing(m->loadingPanel)) waitingSince = w.time().time - started;
    if (showing(m->levelFailedPanelForTimeEnd)) { o.why = "the countdown ran out"; return o; }
    if (showing(m->levelFailedPanel)) { o.why = "the truck was lost"; return o; }
    if (showing(m->levelCompletePanel)) {
      // The finish line holds the truck for 1 s before the waiting panel.
      o.seconds = float(waitingSince - 1);
      o.finished = true;
      return o;
    }
  }
  o.why = "the autopilot did not reach the finish";
  return o;
}

}  // namespace

int proveLevels(Session& session, int first, int last, std::ostream& out) {
  eng::World& w = session.world();
  int good = 0;
  for (int level = first; level <= last; ++level) {
    // The order matters: the level is chosen, the gameplay scene loads and steps once, and only
    // then are the controller and the route asked for.
    SelectLevel::CurrentLevel = level;
    w.loadSceneNow(2);
    w.step(scenario::kFrameStep);
    if (Manager* m = Manager::instance.get()) m->OnClickOK();  // the opening message, if any
    Autopilot pilot(currentRoute(w));
    const float limit = level_rules::timeLimit(level);
    // Without a route nothing is driven, and the truck position in the report stays at zero.
    Outcome o = pilot.routeLength() > 0 ? drive(w, pilot, limit) : Outcome{false, {}, "there is no route", 0};
    // The index is not checked here, so first and last must lie within the shipped levels, counted
    // from 1.
    const content::LevelData& d = content::shippedLevels()[size_t(level - 1)].data;
    int hazards = 0;
    for (const char* tag : {"failed", "water"})
      for (eng::Object* h : w.findAllWithTag(tag)) hazards += nearRoute(*h, d.route, 10) ? 1 : 0;
    const int traffic = int(w.findAllWithTag("trafic").size());
    // 80 s of a 150 s countdown gives 53 percent, which is inside the window.
    const float share = 100 * o.seconds / limit;
    char line[320];
    if (o.finished) {
      std::snprintf(line, sizeof line,
                    "level %d: finished, used %.0f%% of the countdown (%.0f of %.0f s), route %.0f m, start %.1f %.1f %.0f, "
                    "hazards %d, traffic %d",
                    level, double(share), double(o.seconds), double(limit), double(pilot.routeLength()),
                    double(d.start.position.x), double(d.start.position.z), double(d.start.yaw), hazards, traffic);
    } else {
      std::snprintf(line, sizeof line, "level %d: failed, %s, route %.0f m, start %.1f %.1f %.0f, hazards %d, traffic %d",
                    level, o.why.c_str(), double(pilot.routeLength()), double(d.start.position.x),
                    double(d.start.position.z), double(d.start.yaw), hazards, traffic);
    }
    out << line;
    if (!o.finished) {
      char where[96];
      std::snprintf(where, sizeof where, " (stopped at %.0f m of the route, truck at %.0f %.1f %.0f)",
                    double(pilot.progress()), double(o.truck.x), double(o.truck.y), double(o.truck.z));
      out << where;
    }
    // Flushed per level so that progress can be followed during a long run.
    out << "\n" << std::flush;
    if (o.finished && share >= kWindowLow && share <= kWindowHigh) ++good;
  }
  const int n = last - first + 1;
  out << good << " of " << n << " levels finished within the window\n";
  // One level that fails or misses the window makes the exit status 1.
  return good == n ? 0 : 1;
}

}  // namespace app
