#include "game/play/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/angle_wrap.h"
#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/ui/rect_transform.h"

void RouteGuide::reflect(eng::TypeBuilder<RouteGuide>& t) {
  t.field("loadingPoint", &RouteGuide::loadingPoint);
  t.field("deliveryPoint", &RouteGuide::deliveryPoint);
  t.field("finishLine", &RouteGuide::finishLine);
  t.property("target", [](const RouteGuide& g) {
    eng::Object* o = g.target();
    return eng::Value(std::string(o ? o->name() : ""));
  });
}

namespace {

bool active(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  return o && o->activeInHierarchy();
}

eng::Ref<eng::RectTransform> rectOf(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  return o ? o->get<eng::RectTransform>() : nullptr;
}

}  // namespace

eng::Object* RouteGuide::target() const {
  if (active(parking)) return finishLine.get();
  if (active(deliveryPhase)) return deliveryPoint.get();
  return loadingPoint.get();
}

std::string RouteGuide::distanceLabel(float metres) {
  // Built in place: the label is redrawn every frame and a short one needs no heap.
  std::string out;
  char digits[16];
  if (metres < 1000) {
    texts::formatInto(out, "hud.distance_m", {{"m", texts::number(int(std::lround(metres / 10) * 10), digits)}});
    return out;
  }
  const int tenths = int(std::lround(metres / 100));
  char km[24];
  std::string_view whole = texts::number(tenths / 10, digits), mark = texts::get("common.decimal_mark");
  const int n = std::snprintf(km, sizeof km, "%.*s%.*s%d", int(whole.size()), whole.data(), int(mark.size()), mark.data(),
                              tenths % 10);
  texts::formatInto(out, "hud.distance_km", {{"km", std::string_view(km, size_t(std::clamp(n, 0, int(sizeof km) - 1)))}});
  return out;
}

namespace {

// Into the driver's view, given the cosine and sine of the heading: ahead is up the map.
// Y up and Z forward make the driver's right hand the truck's -X.
eng::Vec2 toView(eng::Vec2 offset, float c, float s, float pixelsPerMetre) {
  float ahead = offset.x * s + offset.y * c;
  float right = offset.y * s - offset.x * c;
  return {right * pixelsPerMetre, ahead * pixelsPerMetre};
}

}  // namespace

eng::Vec2 RouteGuide::mapPoint(eng::Vec2 offset, float yaw, float pixelsPerMetre) {
  return toView(offset, std::cos(yaw), std::sin(yaw), pixelsPerMetre);
}

float RouteGuide::mapTurnDeg(float groundDeg, float yawDeg) {
  // The heading-up view mirrors the ground (x, z) as it turns it, so angles run backwards.
  return 180 - yawDeg - groundDeg;
}

eng::Vec2 RouteGuide::pinInside(eng::Vec2 p, float half) {
  const float over = std::max(std::fabs(p.x), std::fabs(p.y)) / half;
  return over > 1 ? p * (1 / over) : p;
}

float RouteGuide::turnTowards(float from, float to, float k) {
  return eng::remainderOf(from + eng::remainderOf(to - from, 360.0f) * k, 360.0f);
}

void RouteGuide::update() {
  // The truck is looked up again only when the one found last is gone, hidden or re-tagged
  // (a respawn): the tag search walks the scene and was most of this update.
  eng::Object* truck = truck_.get();
  if (!truck || !truck->activeInHierarchy() || !truck->compareTag("Player")) {
    truck = world().findWithTag("Player");
    truck_ = truck;
  }
  eng::Object* goal = target();
  if (!truck || !goal) return;
  if (!contentRect_ || !arrowRect_ || !targetRect_) {
    arrowRect_ = rectOf(arrow);
    contentRect_ = rectOf(mapContent);
    targetRect_ = rectOf(mapTarget);
  }
  const eng::Vec3 p = truck->transform().position(), f = truck->transform().forward();
  const float yaw = std::atan2(f.x, f.z), cy = std::cos(yaw), sy = std::sin(yaw);
  const eng::Vec3 g = goal->transform().position();
  const eng::Vec2 toGoal{g.x - p.x, g.z - p.z};

  // The label changes every ten metres (a hundred past a kilometre): only then is it rebuilt.
  const float metres = std::hypot(toGoal.x, toGoal.y);
  const int shown = metres < 1000 ? int(std::lround(metres / 10)) : 1000000 + int(std::lround(metres / 100));
  if (distanceText && shown != shownTenMetres_) {
    distanceText->text = distanceLabel(metres);
    shownTenMetres_ = shown;
  }

  // The arrow points up when the target is straight ahead; it eases towards a new
  // direction so a jolt of the truck does not make it jump.
  const eng::Vec2 dir = toView(toGoal, cy, sy, 1);
  const float want = dir.x * dir.x + dir.y * dir.y > 1e-4f ? std::atan2(dir.y, dir.x) * eng::kRadToDeg - 90 : 0;
  const float dt = world().time().deltaTime;
  arrowDeg_ = arrowSet_ ? turnTowards(arrowDeg_, want, 1 - std::exp(-arrowTurnRate * dt)) : want;
  arrowSet_ = true;
  if (eng::RectTransform* rt = arrowRect_.get()) rt->rotationDeg = arrowDeg_;

  // The map: its content turns about the world's origin, laid out north up, so the truck
  // lands in the middle heading up.
  const float ppm = mapPixels / mapMetres;
  if (eng::RectTransform* rt = contentRect_.get()) {
    rt->anchoredPosition = toView({-p.x, -p.z}, cy, sy, ppm);
    rt->rotationDeg = -yaw * eng::kRadToDeg;
  }
  // The target's dot stays whole inside the frame when the target is off the map.
  if (eng::RectTransform* rt = targetRect_.get())
    rt->anchoredPosition = pinInside(toView(toGoal, cy, sy, ppm), mapPixels / 2 - mapFramePixels - targetDotPixels / 2 - 1);
}
