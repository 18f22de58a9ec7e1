#include "game/play/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

void moveTo(const eng::Ref<eng::RectTransform>& r, eng::Vec2 at) {
  if (eng::RectTransform* rt = r.get()) rt->anchoredPosition = at;
}

// A map dot with no route point to show is parked far off the screen rather than hidden:
// showing and hiding objects every frame would run their activation hooks.
constexpr eng::Vec2 kParked{-100000, -100000};

void show(const eng::ObjectRef& r) {
  if (eng::Object* o = r.get())
    if (!o->activeSelf()) o->setActive(true);
}

}  // namespace

void RouteGuide::cacheRects() {
  rects_.clear();
  auto add = [&](const eng::ObjectRef& r) {
    eng::Object* o = r.get();
    rects_.push_back(o ? o->get<eng::RectTransform>() : nullptr);
  };
  for (auto& d : arrowDots) add(d);
  for (auto& d : mapDots) add(d);
  add(mapTarget);
}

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

void RouteGuide::update() {
  eng::Object* truck = world().findWithTag("Player");
  eng::Object* goal = target();
  if (!truck || !goal) return;
  const eng::Vec3 p = truck->transform().position(), f = truck->transform().forward();
  const float yaw = std::atan2(f.x, f.z), cy = std::cos(yaw), sy = std::sin(yaw);
  if (rects_.size() != arrowDots.size() + mapDots.size() + 1) cacheRects();
  const auto arrowRect = [&](size_t i) -> const eng::Ref<eng::RectTransform>& { return rects_[i]; };
  const auto mapRect = [&](size_t i) -> const eng::Ref<eng::RectTransform>& { return rects_[arrowDots.size() + i]; };
  const eng::Vec3 g = goal->transform().position();
  const eng::Vec2 toGoal{g.x - p.x, g.z - p.z};
  if (distanceText) distanceText->text = distanceLabel(std::hypot(toGoal.x, toGoal.y));

  // The arrow: a shaft of dots and a two-dot head, turned towards the goal.
  eng::Vec2 dir = toView(toGoal, cy, sy, 1);
  float len = std::hypot(dir.x, dir.y);
  dir = len > 0.01f ? dir * (1 / len) : eng::Vec2{0, 1};
  const eng::Vec2 across{dir.y, -dir.x};
  const size_t shaft = arrowDots.size() > 2 ? arrowDots.size() - 2 : arrowDots.size();
  for (size_t i = 0; i < shaft; ++i) {
    float t = shaft > 1 ? float(i) / float(shaft - 1) - 0.5f : 0;
    moveTo(arrowRect(i), dir * (t * arrowLength));
  }
  if (arrowDots.size() > 2) {
    eng::Vec2 tip = dir * (arrowLength * 0.5f), back = dir * (-arrowLength * 0.22f);
    moveTo(arrowRect(shaft), tip + back + across * (arrowLength * 0.22f));
    moveTo(arrowRect(shaft + 1), tip + back - across * (arrowLength * 0.22f));
  }

  // The minimap: the route's points near the truck, heading up.
  const float ppm = mapPixels / mapMetres, half = mapPixels / 2 - 4;
  size_t used = 0;
  const size_t every = std::max<size_t>(1, route.size() / std::max<size_t>(1, mapDots.size() * 3));
  for (size_t i = 0; i < route.size() && used < mapDots.size(); i += every) {
    eng::Vec2 q = toView({route[i].x - p.x, route[i].z - p.z}, cy, sy, ppm);
    if (std::fabs(q.x) > half || std::fabs(q.y) > half) continue;
    moveTo(mapRect(used), q);
    show(mapDots[used]);
    ++used;
  }
  for (size_t i = used; i < mapDots.size(); ++i) moveTo(mapRect(i), kParked);
  eng::Vec2 t = toView(toGoal, cy, sy, ppm);
  float over = std::max(std::fabs(t.x), std::fabs(t.y)) / half;
  moveTo(rects_.back(), over > 1 ? t * (1 / over) : t);  // pinned to the edge when far
}
