// The route guide on the driving HUD: arrow and distance at the top centre (under the
// countdown), the minimap at the top right (left of the pause button).
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/level_data.h"
#include "content/ui_kit.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/ui/texts.h"
#include "game/play/Manager.h"
#include "game/play/RouteGuide.h"
#include "game/play/level_rules.h"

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
  g.route = shippedLevels()[size_t(level - 1)].data.route;
  for (int i = 0; i < 7; ++i)
    g.arrowDots.push_back(&dot(w, "ArrowDot", nav, i < 5 ? 13 : 15, 0xffd23aff));
  eng::Text& distance = ui_kit::text(w, "RouteDistance", &nav, "", 26);
  distance.object().add<eng::RectTransform>().place({0.5f, 0}, {0, -20}, {200, 40});
  g.distanceText = &distance;

  eng::Object& map = box(w, "Minimap", *hud, {1, 1}, {-180, -10}, {g.mapPixels, g.mapPixels});
  map.add<eng::Image>().color = 0x1c243099;
  for (int i = 0; i < 64; ++i) g.mapLine.push_back(&dot(w, "RouteLine", map, g.lineWidth, 0xff8a3aff));
  g.mapTarget = &dot(w, "TargetDot", map, 14, 0x40e060ff);
  dot(w, "TruckDot", map, 12, 0xffffffff);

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
