#include "content/gameplay/level_crossing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/train_art.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/traffic_data.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/TruckHazardWatch.h"
#include "game/missions/traffic.h"

namespace content {
namespace {

constexpr float kLocomotive = 16, kWagon = 13, kCoupling = 1;  // lengths, metres
constexpr float kUpAngle = 85;                                  // degrees: a raised arm
constexpr float kArmLength = 9.4f;
constexpr float kInf = std::numeric_limits<float>::infinity();

float wrap(float t, float period) {
  float p = std::fmod(t, period);
  return p < 0 ? p + period : p;
}

void setShown(eng::Object* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

}  // namespace

float CrossingTimes::lengthOf(int wagons) { return kLocomotive + float(wagons) * (kWagon + kCoupling); }

float CrossingTimes::closedFor(const TrafficCrossing& c) { return CrossingTimes{c.speed, lengthOf(c.wagons)}.openAt(); }

void LevelCrossing::reflect(eng::TypeBuilder<LevelCrossing>& t) {
  t.field("period", &LevelCrossing::period);
  t.field("offset", &LevelCrossing::offset);
  t.field("lineFrom", &LevelCrossing::lineFrom);
  t.field("lineTo", &LevelCrossing::lineTo);
  t.property("closed", [](const LevelCrossing& c) { return eng::Value(c.closed()); });
  t.property("barrierDown", [](const LevelCrossing& c) { return eng::Value(c.barrierDown()); });
  t.property("trainOnLine", [](const LevelCrossing& c) { return eng::Value(c.trainOnLine()); });
  t.property("truckOn", [](const LevelCrossing& c) { return eng::Value(c.truckOn()); });
  t.method("TrainDueIn", &LevelCrossing::TrainDueIn);
}

float LevelCrossing::phase() const { return wrap(clock_ + offset, period); }

void LevelCrossing::TrainDueIn(float seconds) { offset = wrap(period - seconds - clock_, period); }

bool LevelCrossing::trainOnLine() const {
  const float front = times.frontAt(phase());
  return front > lineFrom && front - times.trainLength < lineTo;
}

void LevelCrossing::update() {
  clock_ += world().time().deltaTime;
  const float t = phase();
  // A truck destroyed or rebuilt elsewhere on the crossing never reports leaving.
  if (contacts_ > 0 && (!truck_.get() || !truck_.get()->activeInHierarchy())) contacts_ = 0;
  const bool lights = closed();
  holdStopLines(stopLines, holding_, lights, liftHeight);
  // Once on their way down they go on; they wait to start while the truck is on the crossing.
  const bool lower = t >= CrossingTimes::kWarning && t < times.raiseAt() && (down_ > 0 || contacts_ == 0);
  const float step = world().time().deltaTime / CrossingTimes::kLowering;
  const float was = down_;
  down_ = lower ? std::fmin(1.0f, down_ + step) : std::fmax(0.0f, down_ - step);
  if (down_ != was)
    for (size_t i = 0; i < barriers.size() && i < barrierYaw.size(); ++i) {
      eng::Object* pivot = barriers[i].get();
      if (!pivot) continue;
      pivot->transform().setLocalEulerAngles({0, barrierYaw[i], kUpAngle * (1 - down_)});
      // Solid only when down: a moving arm would shove whatever is under it.
      if (eng::Object* bar = pivot->child(1))
        if (auto* c = bar->get<eng::BoxCollider>()) c->setEnabled(down_ >= 1);
    }
  const bool blinkA = std::fmod(t, 1.0f) < 0.5f;
  for (size_t i = 0; i < lamps.size(); ++i) setShown(lamps[i].get(), lights && blinkA == (i % 2 == 0));
  moveTrain(t);
}

float LevelCrossing::railHeightAt(float x) const {
  if (rails.empty()) return 0;
  const float at = std::fmax(0.0f, (x - lineFrom) / kRailStep);
  const size_t i = std::min(size_t(at), rails.size() - 1);
  if (i + 1 >= rails.size()) return rails.back();
  return rails[i] + (rails[i + 1] - rails[i]) * (at - float(i));
}

// Each car shows only on the line: out of a tunnel, or from the line's end.
void LevelCrossing::moveTrain(float t) {
  const float front = times.frontAt(t);
  for (size_t i = 0; i < cars.size() && i < carBehind.size() && i < carLength.size(); ++i) {
    eng::Object* car = cars[i].get();
    if (!car) continue;
    const float x = front - carBehind[i], half = carLength[i] / 2;
    const bool on = x + half > lineFrom && x - half < lineTo;
    if (car->activeSelf() != on) {
      car->setActive(on);
      // It comes onto the line: a jump, not a drive that would sweep everything on the way.
      if (auto* rb = on ? car->get<eng::RigidBody>() : nullptr) rb->teleport();
    }
    if (!on) continue;
    const float rise = railHeightAt(x + half) - railHeightAt(x - half);
    car->transform().setLocalPosition({x, (railHeightAt(x + half) + railHeightAt(x - half)) / 2, 0});
    car->transform().setLocalEulerAngles({0, 0, std::atan2(rise, carLength[i]) * eng::kRadToDeg});
  }
}

float LevelCrossing::stopGap(eng::Vec3 nose, eng::Vec3 dir) const {
  if (!closed()) return kInf;
  const eng::Vec3 at = transform().inverseTransformPoint(nose);
  if (std::fabs(at.x) > CrossingTimes::kRoadHalf + 1) return kInf;
  const float along = dot(transform().forward(), dir);
  if (at.z < -barrierGap && along > 0.3f) return -barrierGap - at.z;
  if (at.z > barrierGap && along < -0.3f) return at.z - barrierGap;
  return kInf;
}

void LevelCrossing::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  truck_ = &other.object();
  ++contacts_;
}

void LevelCrossing::onTriggerExit(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  contacts_ = contacts_ > 0 ? contacts_ - 1 : 0;
}

void CrossingTrain::reflect(eng::TypeBuilder<CrossingTrain>& t) { (void)t; }

void CrossingTrain::onCollisionEnter(eng::Collision& c) {
  eng::Object* truck = c.rigidbody ? &c.rigidbody->object() : c.other;
  if (!truck || !truck->compareTag("Player")) return;
  if (auto* watch = truck->get<TruckHazardWatch>(); watch && !watch->lost()) {
    world().log().write("The train caught the truck");
    watch->lose("caught by the train", "failed.caught_by_train");
  }
}

namespace gameplay {
namespace {

void buildTrain(eng::World& w, eng::Object& line, LevelCrossing& lc, int wagons) {
  eng::Object& train = w.create("Train", &line);
  lc.train = &train;
  float behind = 0;
  for (int i = 0; i <= wagons; ++i) {
    eng::Object& car = w.create(i == 0 ? std::string("Locomotive") : "Wagon" + std::to_string(i), &train);
    car.setTag("failed");
    const eng::Vec3 size = art::buildTrainCar(w, car, i == 0, i);
    auto& rb = car.add<eng::RigidBody>();
    rb.mass = 60000;
    rb.setKinematic(true);
    car.add<CrossingTrain>();
    addBoxCollider(car, {size.x, size.y - 0.3f, size.z}, {0, 0.3f + (size.y - 0.3f) / 2, 0}, false);
    lc.cars.push_back(&car);
    lc.carBehind.push_back(behind + size.x / 2);
    lc.carLength.push_back(size.x);
    behind += size.x + kCoupling;
  }
}

// Top of rail along the line, in the crossing's frame: level with the road on it, then
// following the ground at a grade a train can climb. Where the ground rises faster the
// line goes into a tunnel and ends. Index 0 is at `from`, every kRailStep metres.
std::vector<float> railProfile(eng::Object& root, float railHalf, float roadTop, float& from, float& to) {
  constexpr float kGrade = 0.12f, kCutting = 2.0f;  // steep for a railway, but this is a light one
  const float step = LevelCrossing::kRailStep;
  auto side = [&](float dir) {
    std::vector<float> ys{roadTop};
    float y = roadTop;
    for (float x = step; x <= railHalf; x += step) {
      if (x > CrossingTimes::kRoadHalf + 2) {
        const eng::Vec3 p = root.transform().transformPoint({dir * x, 0, 0});
        const float want = terrainHeight(p.x, p.z) - root.transform().position().y + art::kRailTop;
        if (want - y > kCutting + kGrade * step) break;
        y += std::clamp(want - y, -kGrade * step, kGrade * step);
      }
      ys.push_back(y);
    }
    return ys;
  };
  std::vector<float> back = side(-1), ahead = side(1);
  from = -step * float(back.size() - 1);
  to = step * float(ahead.size() - 1);
  std::vector<float> out(back.rbegin(), back.rend());
  out.insert(out.end(), ahead.begin() + 1, ahead.end());
  return out;
}

}  // namespace

void buildLevelCrossing(eng::World& w, eng::Object& parent, const TrafficCrossing& c, int index) {
  eng::Object& root = w.create("Crossing" + std::to_string(index), &parent);
  root.transform().setPosition(c.position);
  root.transform().setRotation(eng::Quat::fromEulerDegrees({0, c.yaw, 0}));
  auto& lc = root.add<LevelCrossing>();
  lc.period = c.period;
  lc.offset = c.offset;
  lc.times = CrossingTimes{c.speed, CrossingTimes::lengthOf(c.wagons)};
  // The crossing itself, barrier to barrier: the barriers wait while the truck is on it.
  addBoxCollider(root, {kRoadWidth + 2, 6, 2 * lc.barrierGap + 2}, {0, 3, 0}, true);
  // Rails flush with the road, so the truck rolls over them.
  eng::Object& line = w.create("Railway", &root);
  lc.rails = railProfile(root, c.railHalf, 0.04f, lc.lineFrom, lc.lineTo);
  art::buildTrack(w, line, lc.lineFrom, LevelCrossing::kRailStep, lc.rails);
  if (lc.lineFrom > -c.railHalf + LevelCrossing::kRailStep) art::buildTunnelMouth(w, line, lc.lineFrom, lc.rails.front(), -1);
  if (lc.lineTo < c.railHalf - LevelCrossing::kRailStep) art::buildTunnelMouth(w, line, lc.lineTo, lc.rails.back(), 1);
  buildTrain(w, line, lc, c.wagons);

  const auto steel = colourMaterial("barrier post", 0x505458ff);
  // One approach from each end of the road; on each, the sign and the barrier stand on the
  // right-hand verge, the stop line in the right-hand lane.
  for (float side : {-1.0f, 1.0f}) {
    const float facing = side < 0 ? 0.0f : 180.0f;  // the sign looks at the traffic it warns
    eng::Object& sign = w.create(side < 0 ? "SignSouth" : "SignNorth", &root);
    sign.transform().setLocalPosition({-side * 5.6f, 0, side * (lc.barrierGap + 1.6f)});
    sign.transform().setLocalEulerAngles({0, facing, 0});
    const art::CrossingSign lamps = art::buildCrossingSign(w, sign);
    lc.lamps.push_back(lamps.lampA);
    lc.lamps.push_back(lamps.lampB);

    eng::Object& pivot = w.create(side < 0 ? "BarrierSouth" : "BarrierNorth", &root);
    pivot.transform().setLocalPosition({-side * 4.9f, 1.0f, side * lc.barrierGap});
    lc.barrierYaw.push_back(side < 0 ? 180.0f : 0.0f);
    pivot.transform().setLocalEulerAngles({0, lc.barrierYaw.back(), kUpAngle});
    art::buildBarrierArm(w, pivot, kArmLength);  // child 0
    eng::Object& bar = w.create("Bar", &pivot);  // child 1: what a truck runs into
    addBoxCollider(bar, {kArmLength, 0.4f, 0.4f}, {kArmLength / 2, 0, 0}, false).setEnabled(false);
    lc.barriers.push_back(&pivot);
    boxObject(w, "BarrierPost", &root, {0.5f, 1.2f, 0.5f}, steel)
        .transform()
        .setLocalPosition({-side * 4.9f, 0.6f, side * lc.barrierGap});

    eng::Object& stop = w.create(side < 0 ? "StopLineSouth" : "StopLineNorth", &root);
    stop.transform().setLocalPosition({-side * 2.4f, 0, side * (lc.barrierGap + 3.5f)});
    addBoxCollider(stop, {3.6f, 3, 2}, {0, 1.5f, 0}, true);
    stop.add<ToDetect>();
    lc.stopLines.push_back(&stop);
  }
}

}  // namespace gameplay
}  // namespace content
