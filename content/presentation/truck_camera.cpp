#include "content/presentation/truck_camera.h"

#include <cmath>

#include "engine/core/angle_wrap.h"
#include "engine/core/number_convert.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_list.h"

namespace content {

void TruckCamera::reflect(eng::TypeBuilder<TruckCamera>& t) {
  t.method("NextView", &TruckCamera::NextView);
  t.field("mode", &TruckCamera::mode);
  t.field("distance", &TruckCamera::distance);
  t.field("height", &TruckCamera::height);
  t.field("target", &TruckCamera::target);
}

void TruckCamera::NextView() { mode = (mode + 1) % 3; }

namespace {
bool hasGrid(const eng::TerrainCollider& t) { return t.heights && t.rows >= 2 && t.cols >= 2; }

// The higher of `best` and the terrain's ground under p, its grid's corner at o.
float higherGround(const eng::TerrainCollider& t, eng::Vec3 o, eng::Vec3 p, float best) {
  float fx = (p.x - o.x) / t.cell, fz = (p.z - o.z) / t.cell;
  // A point off the grid (or NaN, from a truck thrown into bad numbers) has no ground here.
  auto col = eng::toInt(std::floor(fx), 0, t.cols - 1), row = eng::toInt(std::floor(fz), 0, t.rows - 1);
  if (!col || !row || fx > float(t.cols - 1) || fz > float(t.rows - 1)) return best;
  int cc = std::min(*col, t.cols - 2), r = std::min(*row, t.rows - 2);
  float ax = fx - float(cc), az = fz - float(r);
  const auto& h = *t.heights;
  if (h.size() < size_t(t.rows) * size_t(t.cols)) return best;
  auto at = [&](int rr, int k) { return h[size_t(rr) * size_t(t.cols) + size_t(k)]; };
  float y = eng::lerp(eng::lerp(at(r, cc), at(r, cc + 1), ax), eng::lerp(at(r + 1, cc), at(r + 1, cc + 1), ax), az);
  return std::max(best, y + o.y);
}

float groundOrZero(float best) { return best > -1e8f ? best : 0.0f; }
}  // namespace

float TruckCamera::groundHeight(eng::World& w, eng::Vec3 p) {
  float best = -1e9f;
  // The world's kept list of the active terrains, no copy.
  for (eng::Component* c : w.activeComponentsOfType(eng::typeOf<eng::TerrainCollider>())) {
    auto* t = static_cast<eng::TerrainCollider*>(c);
    if (hasGrid(*t)) best = higherGround(*t, t->transform().position(), p, best);
  }
  return groundOrZero(best);
}

void TruckCamera::gatherTerrains() {
  terrainCount_ = 0;
  for (eng::Component* c : world().activeComponentsOfType(eng::typeOf<eng::TerrainCollider>())) {
    auto* t = static_cast<eng::TerrainCollider*>(c);
    if (!hasGrid(*t)) continue;
    if (terrainCount_ == terrains_.size()) {
      terrainCount_ = kUngathered;  // more than kept here: each probe walks the world's list
      return;
    }
    terrains_[terrainCount_++] = {t, t->transform().position()};
  }
}

float TruckCamera::groundUnder(eng::Vec3 p) const {
  if (terrainCount_ == kUngathered) return groundHeight(world(), p);
  float best = -1e9f;
  for (size_t i = 0; i < terrainCount_; ++i) best = higherGround(*terrains_[i].terrain, terrains_[i].origin, p, best);
  return groundOrZero(best);
}

void TruckCamera::lateUpdate() {
  if (world().input().keyDown("c")) NextView();
  eng::Object* truck = target.get();
  if (!truck || !truck->activeInHierarchy()) truck = player_.first(world());
  if (!truck) return;
  // Unscaled time: the view settles even behind a frozen pause menu.
  float dt = world().time().unscaledDeltaTime;
  const eng::Transform& t = truck->transform();
  eng::Vec3 fwd = t.forward();
  float truckYaw = std::atan2(fwd.x, fwd.z);
  eng::Vec3 base = t.position();
  // A new truck (a respawn puts a fresh copy at the checkpoint): cut to it, no long glide.
  bool snap = !placed_ || mode != lastMode_ || followed_ != eng::ObjectRef(truck);
  lastMode_ = mode;
  followed_ = truck;
  if (snap) yaw_ = truckYaw;
  // Follow the heading with a little lag, taking the short way round, and never more
  // than kMaxYawLag behind: the camera stays behind the truck in a tight turn instead of
  // swinging out wide.
  float dy = eng::remainderOf(truckYaw - yaw_, 2 * eng::kPi);
  yaw_ += dy * std::min(1.0f, dt * smoothing * 0.6f);
  dy = eng::remainderOf(truckYaw - yaw_, 2 * eng::kPi);
  if (std::fabs(dy) > kMaxYawLag) yaw_ = truckYaw - std::copysign(kMaxYawLag, dy);
  eng::Vec3 dir{std::sin(yaw_), 0, std::cos(yaw_)};
  // Look ahead along the heading, further the faster the truck goes.
  float speed = 0;
  if (auto* rb = body_.on(truck)) speed = rb->velocity().length();
  float ahead = 4.0f + std::min(speed * 0.5f, 10.0f);

  eng::Vec3 wantPos, wantLook;
  if (mode == Cab) {
    // Close over the back of the truck: its roof and load low in the frame, the road
    // ahead above them.
    wantPos = t.transformPoint({0, 5.2f, -6.5f});
    wantLook = t.transformPoint({0, 2.0f, 16});
  } else if (mode == High) {
    wantPos = base - dir * (distance * 0.8f) + eng::Vec3{0, height * 3.2f, 0};
    wantLook = base + dir * (ahead + 2.0f);
  } else {
    wantPos = base - dir * distance + eng::Vec3{0, height, 0};
    wantLook = base + eng::Vec3{0, lookHeight, 0} + dir * ahead;
  }
  if (mode != Cab) {
    // The terrains stay put through this hook: their list and corners are read once for
    // its three probes.
    gatherTerrains();
    // Keep clear of the ground along the way, not only at the end point.
    for (float k : {0.5f, 1.0f}) {
      eng::Vec3 probe = lerp(base, wantPos, k);
      float g = groundUnder(probe) + groundClearance;
      if (wantPos.y < g + (1 - k) * 2) wantPos.y = g + (1 - k) * 2;
    }
  }
  if (snap || mode == Cab) {
    pos_ = wantPos;
    look_ = wantLook;
    placed_ = true;
  } else {
    float a = 1 - std::exp(-smoothing * dt);
    pos_ = lerp(pos_, wantPos, a);
    look_ = lerp(look_, wantLook, std::min(1.0f, a * 1.5f));
    float g = groundUnder(pos_) + groundClearance;
    if (pos_.y < g) pos_.y = g;
  }
  transform().setPosition(pos_);
  transform().setRotation(eng::cameraLookRotation(look_ - pos_));
}

}  // namespace content
