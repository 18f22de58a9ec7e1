// The crane cut-scene, in the loading point's frame: the road runs along +Z through the
// origin (where the truck is held), the level's cargo waits beside it at kPile; in the
// yard beyond, the copy of the selected truck stands with its bed at kBed and the crane
// between them reaches both. The timeline (8 s, on real time) shows the copy and its
// camera, lifts the load, stops game time for the swing, lowers the load onto the bed
// and ends; at delivery the same timeline runs backwards, from the bed to the pile.
#include "content/gameplay/gameplay_cutscenes.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/art/crane_art.h"
#include "content/art/passenger_art.h"
#include "content/gameplay/gameplay_parts.h"
#include "engine/anim/pose_animator.h"
#include "engine/anim/timeline.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "game/missions/StartTrigger.h"
#include "game/missions/cargo_slots.h"
#include "game/missions/cutscenes.h"

namespace content::gameplay {
namespace {

using eng::Vec3;

const Vec3 kPile{kRoadWidth / 2 + 5, 0, 0};
const Vec3 kBed{kPile.x + 5.5f, 0, 0};
// The tower stands where the jib reaches both the pile and the bed.
const Vec3 kTower{(kPile.x + kBed.x) / 2, 0,
                  std::sqrt(art::kCraneReach * art::kCraneReach - (kBed.x - kPile.x) * (kBed.x - kPile.x) / 4)};
constexpr float kBedFloor = 2.0f;  // the trucks' load floor
constexpr float kLoadHeight = 1.4f;
constexpr double kDuration = 8;

eng::Camera& viewCamera(eng::World& w, eng::Object& parent, const char* name, Vec3 at, Vec3 target, int depth) {
  eng::Object& o = w.create(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(eng::Quat::lookRotation((at - target).normalized()));  // cameras look along -Z
  auto& cam = o.add<eng::Camera>();
  cam.depth = depth;
  return cam;
}

// Jib yaw that points the hook at `p` (degrees, 0 = +Z).
float yawTo(Vec3 p) { return std::atan2(p.x - kTower.x, p.z - kTower.z) * eng::kRadToDeg; }

eng::TimelinePlayer& craneTimeline(eng::World& w, eng::Object& scene, int slot, bool winter) {
  art::CraneParts crane = art::buildCrane(w, &scene, kTower, winter);
  eng::Object& load = w.create("Load", &scene);
  if (slot >= 0) art::buildCargoVisual(w, load, slot);
  auto& tl = scene.add<eng::TimelinePlayer>();
  tl.duration = kDuration;
  tl.playOnAwake = false;
  // The hook's height below the jib that puts a load's top (and the block) at `y`.
  auto hook = [](float y) { return Vec3{0, y + 0.2f - art::kCraneHeight, art::kCraneReach}; };
  const float up = kBedFloor + kLoadHeight + 1.5f;
  const float pileYaw = yawTo(kPile), bedYaw = yawTo(kBed) - 360;  // swing the short way, through -Z
  Vec3 mid = kTower + Vec3{0, 0, -art::kCraneReach};
  tl.tracks.push_back({crane.jib, {{0, {0, art::kCraneHeight, 0}, {0, pileYaw, 0}},
                                   {3, {0, art::kCraneHeight, 0}, {0, pileYaw, 0}},
                                   {5, {0, art::kCraneHeight, 0}, {0, bedYaw, 0}}}});
  tl.tracks.push_back({crane.hook, {{0, hook(kLoadHeight), {}}, {1.5, hook(kLoadHeight), {}}, {3, hook(up), {}},
                                    {5, hook(up), {}}, {6.5, hook(kBedFloor + kLoadHeight), {}},
                                    {7.5, hook(up + 1), {}}}});
  tl.tracks.push_back({&load, {{1.5, kPile, {}}, {3, kPile + Vec3{0, up - kLoadHeight, 0}, {0, 0, 0}},
                               {4, mid + Vec3{0, up - kLoadHeight, 0}, {0, 90, 0}},
                               {5, kBed + Vec3{0, up - kLoadHeight, 0}, {0, 180, 0}},
                               {6.5, kBed + Vec3{0, kBedFloor, 0}, {0, 180, 0}}}});
  tl.evaluate();
  return tl;
}

// One visual copy of each truck model, parked with its bed at kBed (hidden).
std::vector<eng::ObjectRef> truckCopies(eng::World& w, eng::Object& parent, const char* name) {
  std::vector<eng::ObjectRef> out;
  for (int model = 0; model < kTruckCount; ++model) {
    eng::Object& copy = w.create(std::string(name) + std::to_string(model), &parent);
    copy.transform().setLocalPosition(kBed + Vec3{0, 0, art::truckLength(model) * 0.18f});
    art::buildTruckVisual(w, copy, model);
    copy.setActive(false);
    out.push_back(&copy);
  }
  return out;
}

eng::Binding signal(eng::Object& o, const char* method) { return {&o, "PauseTimeline", method, {}}; }

// The scene is laid out with the yard on the road's right (+X); a yard on the left turns
// it half round, so the pile, the crane and the views stay on the yard's side.
void faceYard(eng::Object& o, float side) {
  if (side < 0) o.transform().setLocalRotation(eng::Quat::fromEulerDegrees({0, 180, 0}));
}

}  // namespace

void buildLoadingScene(eng::World& w, eng::Object& loading, StartTrigger& st, const LevelData& d, bool winter) {
  // The loading view: from behind and beside the truck, over it to the cargo waiting.
  eng::Object& view = w.create("LoadingView", &loading);
  viewCamera(w, view, "Camera", {-6, 6.5f, -15}, {kPile.x / 2, 1.2f, 0}, 1);
  faceYard(view, d.loadingSide);
  view.setActive(false);
  st.FadeCamera = &view;
  if (!d.cutscene) return;

  eng::Object& scene = w.create("Cutscene", &loading);
  faceYard(scene, d.loadingSide);
  scene.setActive(false);
  eng::TimelinePlayer& tl = craneTimeline(w, scene, cargo::slotForTag(d.cargo), winter);
  tl.playOnEnable = true;
  tl.unscaledTime = true;  // it goes on while its own signal has stopped game time
  auto& pause = scene.add<PauseTimeline>();
  pause.tukTuk = truckCopies(w, scene, "TukTuk");
  for (int model = 0; model < kTruckCount; ++model) {
    float back = art::truckLength(model) * 0.6f;
    eng::Camera& cam = viewCamera(w, scene, ("Camera" + std::to_string(model)).c_str(),
                                  {kPile.x - 6, 7, -11 - back}, {kTower.x, 2.5f, 0}, 2);
    cam.object().setActive(false);
    pause.cameras.push_back(&cam.object());
  }
  if (eng::Object* pile = st.ObjectToUnLoad.get()) pause.disableObjects.push_back(pile);  // the crane's load takes its place
  tl.signals = {{0.2, signal(scene, "StartTukTuk")}, {3, signal(scene, "TimeZero")},
                {5, signal(scene, "TimeOne")}, {7.8, signal(scene, "EndTimeline")}};
  st.cutscene = &scene;
}

eng::Object& buildUnloadingScene(eng::World& w, eng::Object& delivery, const LevelData& d, bool winter) {
  eng::Object& scene = w.create("UnloadingScene", &delivery);
  faceYard(scene, d.deliverySide);
  scene.setActive(false);
  if (d.cutscene) {
    // SpawnTukTuk mounts the selected truck's copy on its first child.
    eng::Object& mount = w.create("Mount", &scene);
    eng::Object& templates = w.create("Templates", &scene);
    templates.setActive(false);
    auto& spawn = scene.add<SpawnTukTuk>();
    spawn.tuktuk = truckCopies(w, templates, "Truck");
    for (auto& t : spawn.tuktuk) t.get()->setActive(true);  // the hidden parent keeps them out of sight
    craneTimeline(w, scene, cargo::slotForTag(d.cargo), winter).evaluate();
    scene.add<ReverseTimeline>();
    (void)mount;
    viewCamera(w, scene, "Camera", {kPile.x - 6, 7, -17}, {kTower.x, 2.5f, 0}, 1);
  } else {
    viewCamera(w, scene, "Camera", {-6, 6.5f, -15}, {kPile.x / 2, 1.2f, 0}, 1);
  }
  return scene;
}

}  // namespace content::gameplay

namespace content::gameplay {
namespace {

using Keys = std::vector<eng::PoseKey>;

// A stride: the limb swings forward and back `steps` times over [t0, t1].
Keys swing(double t0, double t1, int steps, float angle, float start, float end, bool opposite) {
  Keys k{{t0, {}, {start, 0, 0}}};
  for (int i = 1; i < 2 * steps; ++i)
    k.push_back({t0 + (t1 - t0) * i / (2 * steps), {}, {((i % 2 == 1) != opposite) ? angle : -angle, 0, 0}});
  k.push_back({t1, {}, {end, 0, 0}});
  return k;
}

eng::PoseTrack limb(eng::Object* joint, Keys keys) {
  // Limb keys only turn; they keep the joint where the figure put it.
  for (auto& key : keys) key.position = joint->transform().localPosition();
  return {joint, std::move(keys)};
}

void addFigureClips(std::vector<eng::PoseAnimator::Clip>& clips, const art::FigureJoints& j, float side,
                    float cabZ) {
  const Vec3 seat{side * 0.5f, 2.1f, cabZ}, door{side * 1.9f, art::kHipHeight, cabZ},
      away{side * 1.9f, art::kHipHeight, cabZ - 1.8f}, aside{side * 3.6f, art::kHipHeight, cabZ - 3.2f};
  const Vec3 face{0, side > 0 ? -90.0f : 90.0f, 0}, front{}, back{0, 180, 0};
  auto add = [&](const char* state, eng::PoseTrack t) {
    for (auto& c : clips)
      if (c.state == state) c.tracks.push_back(std::move(t));
  };
  // In: walk up to the door, turn, climb to the seat.
  add("getin", {j.hips, {{0, away, front}, {1.2, door, front}, {1.5, door, face}, {2.2, seat, front}}});
  add("getin", limb(j.legL, [&] { Keys k = swing(0, 1.2, 2, 28, 0, 0, false); k.push_back({2.2, {}, {-90, 0, 0}}); return k; }()));
  add("getin", limb(j.legR, [&] { Keys k = swing(0, 1.2, 2, 28, 0, 0, true); k.push_back({2.2, {}, {-90, 0, 0}}); return k; }()));
  add("getin", limb(j.armL, swing(0, 1.2, 2, 20, 0, 0, true)));
  add("getin", limb(j.armR, swing(0, 1.2, 2, 20, 0, 0, false)));
  // Seated: hands forward, a look around now and then.
  add("sit", {j.hips, {{0, seat, front}}});
  add("sit", limb(j.legL, {{0, {}, {-90, 0, 0}}}));
  add("sit", limb(j.legR, {{0, {}, {-90, 0, 0}}}));
  add("sit", limb(j.armL, {{0, {}, {-45, 0, 0}}}));
  add("sit", limb(j.armR, {{0, {}, {-45, 0, 0}}}));
  add("sit", limb(j.head, {{0, {}, {}}, {1.5, {}, {0, 25 * side, 0}}, {2.5, {}, {}}, {4, {}, {}}}));
  // Out: down from the seat, then a few steps away from the truck.
  add("exit", {j.hips, {{0, seat, front}, {0.6, door, face}, {0.9, door, back}, {2.6, aside, back}}});
  add("exit", limb(j.legL, [&] { Keys k{{0, {}, {-90, 0, 0}}}; for (auto& x : swing(0.6, 2.6, 3, 28, 0, 0, false)) k.push_back(x); return k; }()));
  add("exit", limb(j.legR, [&] { Keys k{{0, {}, {-90, 0, 0}}}; for (auto& x : swing(0.6, 2.6, 3, 28, 0, 0, true)) k.push_back(x); return k; }()));
  add("exit", limb(j.armL, swing(0.6, 2.6, 3, 20, -45, 0, true)));
  add("exit", limb(j.armR, swing(0.6, 2.6, 3, 20, -45, 0, false)));
  add("idle", limb(j.head, {{0, {}, {}}, {2, {}, {0, -20 * side, 0}}, {4, {}, {}}}));
}

}  // namespace

void buildPassengers(eng::World& w, eng::Object& passengers, float truckLength) {
  auto& group = passengers.add<ChangePassengerAnimations>();
  eng::Object& figures = w.create("Figures", &passengers);  // the first child: its animator
  auto& animator = figures.add<eng::Animator>();
  auto& poses = figures.add<eng::PoseAnimator>();
  auto& events = figures.add<AnimationEvents>();
  figures.add<ChangeAnimation>().driver = &animator;
  poses.entryState = "getin";
  poses.boolStates = {{"sit", "sit"}};
  poses.clips = {{"getin", 2.2, false, {}, {}}, {"sit", 4, true, {}, {}}, {"exit", 2.6, false, {}, {}},
                 {"idle", 4, true, {}, {}}};
  const float cabZ = truckLength / 2 - 2.0f;
  addFigureClips(poses.clips, art::buildFigure(w, &figures, 0x3a78c8ffu), -1, cabZ);
  addFigureClips(poses.clips, art::buildFigure(w, &figures, 0xc8503affu), 1, cabZ);
  auto call = [&](eng::Object& o, const char* type, const char* method, eng::Value arg = {}) {
    return eng::Binding{&o, type, method, std::move(arg)};
  };
  // The clips' events go through AnimationEvents to the listeners set here.
  poses.clips[0].events = {{0, call(figures, "AnimationEvents", "_OnAnimationStart")},
                           {2.2, call(figures, "AnimationEvents", "_OnAnimationEnd")}};
  poses.clips[2].events = {{0, call(figures, "AnimationEvents", "_OnAnimationStart")},
                           {2.6, call(figures, "AnimationEvents", "_CustomEvent", eng::Value(0))}};
  events.OnAnimationEnd.listeners = {call(passengers, "ChangePassengerAnimations", "ChangeAnimation")};
  AnimationEvents::AnimEvent standThere;
  standThere.listeners = {call(figures, "ChangeAnimation", "SetAnimation", eng::Value(std::string("idle")))};
  events.CustomEvent = {standThere};
  (void)group;
}

void addPassengersExit(eng::Object& point) { point.add<PassengersExit>(); }

}  // namespace content::gameplay
