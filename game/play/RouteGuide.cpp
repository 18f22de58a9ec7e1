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

// A piece of the map line with nothing to show is parked far off the screen, not hidden:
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
  for (auto& d : mapLine) add(d);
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

float RouteGuide::mapTurnDeg(float groundDeg, float yawDeg) {
  // The heading-up view mirrors the ground (x, z) as it turns it, so angles run backwards.
  return 180 - yawDeg - groundDeg;
}

void RouteGuide::samplePieces() {
  samples_.clear();
  pieces_.clear();
  if (route.empty()) return;
  // Route points lie about 4 m apart: a piece spans two of them at least, a few pixels.
  const size_t every = std::max<size_t>(2, route.size() / std::max<size_t>(1, mapLine.size() * 3));
  for (size_t i = 0;; i += every) {
    const size_t k = std::min(i, route.size() - 1);
    samples_.push_back({route[k].x, route[k].z});
    if (k == route.size() - 1) break;
  }
  for (size_t k = 1; k < samples_.size(); ++k) {
    const eng::Vec2 d = samples_[k] - samples_[k - 1];
    pieces_.push_back({std::atan2(d.y, d.x) * eng::kRadToDeg, std::hypot(d.x, d.y)});
  }
}

bool RouteGuide::clipToSquare(eng::Vec2& a, eng::Vec2& b, float half) {
  // Most of a route lies wholly off one side of the map.
  if ((a.x > half && b.x > half) || (a.x < -half && b.x < -half) || (a.y > half && b.y > half) ||
      (a.y < -half && b.y < -half))
    return false;
  const eng::Vec2 d = b - a;
  float t0 = 0, t1 = 1;
  // Each edge keeps the part of the segment where p * t <= q.
  auto keep = [&](float p, float q) {
    if (p == 0) return q >= 0;
    float t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    return t0 <= t1;
  };
  if (!keep(-d.x, a.x + half) || !keep(d.x, half - a.x) || !keep(-d.y, a.y + half) || !keep(d.y, half - a.y))
    return false;
  const eng::Vec2 from = a;
  a = from + d * t0;
  b = from + d * t1;
  return true;
}

void RouteGuide::update() {
  eng::Object* truck = world().findWithTag("Player");
  eng::Object* goal = target();
  if (!truck || !goal) return;
  const eng::Vec3 p = truck->transform().position(), f = truck->transform().forward();
  const float yaw = std::atan2(f.x, f.z), cy = std::cos(yaw), sy = std::sin(yaw);
  if (rects_.size() != arrowDots.size() + mapLine.size() + 1) cacheRects();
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

  // The minimap: the route near the truck, heading up, as a line from point to point. The
  // pieces' turns and lengths on the ground never change: only the truck's heading is
  // added each frame, and a length is measured again only where the map's edge cuts it.
  const float ppm = mapPixels / mapMetres, half = mapPixels / 2 - 4;
  if (pieces_.size() + 1 != samples_.size() || samples_.empty()) samplePieces();
  const float yawDeg = yaw * eng::kRadToDeg;
  size_t used = 0;
  eng::Vec2 prev{};
  for (size_t k = 0; k < samples_.size() && used < mapLine.size(); ++k) {
    const eng::Vec2 q = toView({samples_[k].x - p.x, samples_[k].y - p.z}, cy, sy, ppm);
    const eng::Vec2 from = prev;
    eng::Vec2 a = prev, b = q;
    prev = q;
    if (k == 0 || !clipToSquare(a, b, half)) continue;
    if (eng::RectTransform* rt = mapRect(used).get()) {
      const Piece& piece = pieces_[k - 1];
      const bool cut = a.x != from.x || a.y != from.y || b.x != q.x || b.y != q.y;
      const float len = cut ? std::hypot(b.x - a.x, b.y - a.y) : piece.length * ppm;
      rt->anchoredPosition = (a + b) * 0.5f;
      rt->sizeDelta = {len + lineWidth, lineWidth};  // the ends overlap round the bends
      rt->rotationDeg = mapTurnDeg(piece.groundDeg, yawDeg);
    }
    show(mapLine[used]);
    ++used;
  }
  for (size_t i = used; i < mapLine.size(); ++i) moveTo(mapRect(i), kParked);
  eng::Vec2 t = toView(toGoal, cy, sy, ppm);
  float over = std::max(std::fabs(t.x), std::fabs(t.y)) / half;
  moveTo(rects_.back(), over > 1 ? t * (1 / over) : t);  // pinned to the edge when far
}
