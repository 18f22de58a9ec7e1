// The way to go, on the driving HUD: an arrow at the top centre pointing from the truck
// to its current target (the loading point, then the delivery point, then the finish
// line) with the distance in metres, and a minimap at the top right that turns with the
// truck around the roads, the route and the yards. The map's pieces are laid out once,
// north up in map pixels, under one content rect: a frame moves and turns only that rect
// (the UI turns its children with it and clips them at the map's edge), the arrow and the
// target's dot.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class RouteGuide : public eng::Component {
  HR_COMPONENT(RouteGuide)
 public:
  // The level's pieces; a phase counts as reached once its object is active.
  eng::ObjectRef loadingPoint, deliveryPhase, deliveryPoint, parking, finishLine;

  eng::Ref<eng::Text> distanceText;
  eng::ObjectRef arrow;       // turns its children with it
  eng::ObjectRef mapContent;  // the map's pieces at mapSpot() of their world point
  eng::ObjectRef mapTarget;   // on the map's frame, above its content
  float mapMetres = 320;      // across the map
  float mapPixels = 220;
  float targetDotPixels = 16;
  float mapFramePixels = 3;  // the frame round the map's window
  float arrowTurnRate = 10;  // 1/s: how fast the arrow follows the direction to the target

  void update() override;
  // The object the truck is heading for now; empty before set-up.
  eng::Object* target() const;
  // "240 m" up to a kilometre, then "1.2 km".
  static std::string distanceLabel(float metres);
  // Where a point at `offset` (world x, z from the truck) lands on a heading-up map, in
  // map pixels from its centre (x right, y up), for a truck heading `yaw` radians.
  static eng::Vec2 mapPoint(eng::Vec2 offset, float yaw, float pixelsPerMetre);
  // The turn on the map (degrees, counter-clockwise) of a direction at `groundDeg` on the
  // ground (atan2 of z over x), for a truck heading `yawDeg`; at heading 0 the north-up
  // content's own turn.
  static float mapTurnDeg(float groundDeg, float yawDeg);
  // Where the world point (x, z) sits in the north-up content: mapPoint at heading 0.
  static eng::Vec2 mapSpot(float x, float z, float pixelsPerMetre) { return mapPoint({x, z}, 0, pixelsPerMetre); }
  // A point pulled onto the square of half-side `half` round the centre when it lies out.
  static eng::Vec2 pinInside(eng::Vec2 p, float half);
  // `from` moved towards `to` (degrees) the short way round, by the share `k` (0..1).
  static float turnTowards(float from, float to, float k);

 private:
  eng::Ref<eng::RectTransform> arrowRect_, contentRect_, targetRect_;
  eng::ObjectRef truck_;
  float arrowDeg_ = 0;
  bool arrowSet_ = false;
  int shownTenMetres_ = -1;  // the distance on the label, so it is rebuilt only when it changes
};
