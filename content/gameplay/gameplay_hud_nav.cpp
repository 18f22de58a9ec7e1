// The route guide on the driving HUD: arrow and distance at the top centre (under the
// countdown), the minimap at the top right (left of the pause button).
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/road_network.h"
#include "content/menu/level_map_picture.h"
#include "content/ui_kit.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/ui/texts.h"
#include "game/play/Manager.h"
#include "game/play/RouteGuide.h"
#include "game/play/level_rules.h"

#include <cmath>

namespace content::gameplay {
namespace {

eng::Object& dot(eng::World& w, const std::string& name, eng::Object& parent, float size, uint32_t colour) {
  eng::Object& o = w.create(name, &parent);
  o.add<eng::Image>().color = colour;
  auto& rt = o.add<eng::RectTransform>();
  rt.place({0.5f, 0.5f}, {0, 0}, {size, size});
  rt.raycastTarget = false;
  return o;
}

eng::Object& box(eng::World& w, const std::string& name, eng::Object& parent, eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) {
  eng::Object& o = w.create(name, &parent);
  auto& rt = o.add<eng::RectTransform>();
  rt.place(anchor, at, size);
  rt.raycastTarget = false;
  return o;
}

eng::Object& picture(eng::World& w, const std::string& name, eng::Object& parent, float size, const char* sprite, uint32_t colour) {
  eng::Object& o = dot(w, name, parent, size, colour);
  o.get<eng::Image>()->sprite = ui_kit::sprite(sprite, colour);
  return o;
}

// A shape with a dark edge under it, so it reads on snow and sky alike; its children
// turn with it.
eng::Object& edged(eng::World& w, const std::string& name, eng::Object& parent, float size, const char* edge,
                   const char* fill, uint32_t colour) {
  eng::Object& o = picture(w, name, parent, size, edge, 0x0b0f14e0);
  o.get<eng::RectTransform>()->turnChildren = true;
  picture(w, "Fill", o, size, fill, colour);
  return o;
}

// The points of a line that keep its shape within `tolerance` metres (the map's pixel
// or so): a curve sampled every few metres needs far fewer bars.
void simplify(const std::vector<eng::Vec2>& in, size_t from, size_t to, float tolerance, std::vector<eng::Vec2>& out) {
  const eng::Vec2 a = in[from], d = in[to] - a;
  const float len = d.length();
  float worst = 0;
  size_t at = from;
  for (size_t i = from + 1; i < to; ++i) {
    const eng::Vec2 v = in[i] - a;
    const float off = len > 1e-4f ? std::fabs(v.x * d.y - v.y * d.x) / len : v.length();
    if (off > worst) worst = off, at = i;
  }
  if (worst > tolerance) {
    simplify(in, from, at, tolerance, out);
    simplify(in, at, to, tolerance, out);
  } else {
    out.push_back(in[to]);
  }
}

// A line of the map as turned bars in the north-up content, overlapping round the bends.
void bars(eng::World& w, eng::Object& holder, const content::MapLine& line, float widthPx, float ppm) {
  if (line.points.size() < 2) return;
  std::vector<eng::Vec2> kept{line.points.front()};
  simplify(line.points, 0, line.points.size() - 1, 0.8f / ppm, kept);
  for (size_t i = 1; i < kept.size(); ++i) {
    const eng::Vec2 a = RouteGuide::mapSpot(kept[i - 1].x, kept[i - 1].y, ppm), b = RouteGuide::mapSpot(kept[i].x, kept[i].y, ppm);
    const eng::Vec2 d = kept[i] - kept[i - 1];
    eng::Object& o = dot(w, "MapLine", holder, widthPx, line.colour);
    auto* rt = o.get<eng::RectTransform>();
    rt->anchoredPosition = (a + b) * 0.5f;
    rt->sizeDelta = {(b - a).length() + widthPx, widthPx};
    rt->rotationDeg = RouteGuide::mapTurnDeg(std::atan2(d.y, d.x) * eng::kRadToDeg, 0);
  }
}

// The roads, water and route of the level, and its points, laid out once.
void buildMapContent(eng::World& w, eng::Object& content, const content::LevelData& level, float ppm) {
  const content::RoadNetwork& roads = content::roadNetwork();
  for (const content::WaterBody& lake : roads.water)
    if (lake.kind == "lake") {
      eng::Object& o = picture(w, "MapLake", content, 2 * lake.radius * ppm, "map_disc", content::map_key::kWater);
      o.get<eng::RectTransform>()->anchoredPosition = RouteGuide::mapSpot(lake.centre.x, lake.centre.y, ppm);
    }
  for (const content::MapLine& line : content::mapLines(level, roads)) {
    const float width = line.kind == content::MapLine::Route ? 4.0f : std::max(line.kind == content::MapLine::Road ? 4.0f : 3.0f, line.width * ppm);
    bars(w, content, line, width, ppm);
  }
  auto point = [&](const char* name, eng::Vec3 at, float size, uint32_t colour) {
    eng::Object& o = dot(w, name, content, size, colour);
    o.get<eng::RectTransform>()->anchoredPosition = RouteGuide::mapSpot(at.x, at.z, ppm);
  };
  point("MapLoading", level.loading.position, 12, content::map_key::kLoading);
  point("MapDelivery", level.delivery.position, 12, content::map_key::kDelivery);
  point("MapFinish", level.finish.position, 10, content::map_key::kFinish);
}

}  // namespace

void buildRouteGuide(eng::World& w, Manager& m) {
  eng::Object* hud = m.GamePlayPanel.get();
  eng::Object* levels = m.LevelsData.get();
  const int level = SelectLevel::CurrentLevel;
  if (!hud || !levels || !level_rules::isValidLevel(level)) return;
  eng::Object* mine = levels->child(size_t(level - 1));
  if (!mine) return;

  eng::Object& nav = box(w, "RouteGuide", *hud, {0.5f, 1}, {0, -135}, {110, 110});
  RouteGuide& g = nav.add<RouteGuide>();
  g.loadingPoint = mine->findChild("LoadingPoint");
  if (eng::Object* phase = mine->findChild("DeliveryPhase")) {
    g.deliveryPhase = phase;
    g.deliveryPoint = phase->findChild("DeliveryPoint");
    if (eng::Object* parking = phase->findChild("Parking")) {
      g.parking = parking;
      g.finishLine = parking->findChild("FinishLine");
    }
  }
  g.arrow = &edged(w, "RouteArrow", nav, 64, "guide_arrow_edge", "guide_arrow", 0xffd23aff);
  // A dark backing keeps the white figure readable against snow and a bright sky.
  box(w, "RouteDistanceBack", nav, {0.5f, 0}, {0, -20}, {112, 36}).add<eng::Image>().color = 0x0b0f14a8;
  eng::Text& distance = ui_kit::text(w, "RouteDistance", &nav, "", 26);
  distance.object().add<eng::RectTransform>().place({0.5f, 0}, {0, -20}, {200, 40});
  g.distanceText = &distance;

  eng::Object& map = box(w, "Minimap", *hud, {1, 1}, {-180, -10}, {g.mapPixels, g.mapPixels});
  map.add<eng::Image>().color = 0x0b0f14e0;  // the frame
  eng::Object& view = w.create("MapWindow", &map);
  view.add<eng::Image>().color = 0x1a2330c8;
  auto& viewRect = view.add<eng::RectTransform>().stretch(g.mapFramePixels, g.mapFramePixels, g.mapFramePixels, g.mapFramePixels);
  viewRect.raycastTarget = false;
  viewRect.clipChildren = true;
  eng::Object& content = box(w, "MapContent", view, {0.5f, 0.5f}, {0, 0}, {0, 0});
  content.get<eng::RectTransform>()->turnChildren = true;
  buildMapContent(w, content, shippedLevels()[size_t(level - 1)].data, g.mapPixels / g.mapMetres);
  g.mapContent = &content;
  edged(w, "TruckMark", view, 20, "guide_arrow_edge", "guide_arrow", 0xffffffff);
  g.mapTarget = &dot(w, "TargetDot", view, g.targetDotPixels, 0x0b0f14e0);
  dot(w, "Fill", *g.mapTarget.get(), g.targetDotPixels - 5, 0x40e060ff);

  // The level's own briefing on the description panel, opened by the controller's object.
  eng::Object* panel = m.levelDescriptionPanel.get();
  eng::Object* title = panel ? panel->findChild("Title") : nullptr;
  LevelBriefing& b = m.object().add<LevelBriefing>();
  if (title) b.text = title->get<eng::Text>();
  const LevelData& d = shippedLevels()[size_t(level - 1)].data;
  // A language may word the level's own name and briefing; the level file holds the English.
  const std::string name = texts::levelWords(level, "name", d.name);
  b.brief = texts::format(name.empty() ? "brief.heading" : "brief.heading_named", {{"level", std::to_string(level)}, {"name", name}}) +
            "\n" + texts::levelWords(level, "brief", d.brief);
}

}  // namespace content::gameplay
