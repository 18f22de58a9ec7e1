// The way to go, on the driving HUD: an arrow at the top centre pointing from the truck
// to its current target (the loading point, then the delivery point, then the finish
// line) with the distance in metres, and a minimap at the top right that turns with the
// truck and draws the level's route around it as a line. Everything is drawn with plain
// UI images, repositioned each frame: the line is a chain of thin turned bars.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class RouteGuide : public eng::Component {
  HR_COMPONENT(RouteGuide)
 public:
  // The level's pieces; a phase counts as reached once its object is active.
  eng::ObjectRef loadingPoint, deliveryPhase, deliveryPoint, parking, finishLine;
  std::vector<eng::Vec3> route;

  eng::Ref<eng::Text> distanceText;
  std::vector<eng::ObjectRef> arrowDots;  // shaft then head
  float arrowLength = 70;                 // reference pixels
  std::vector<eng::ObjectRef> mapLine;    // the route's pieces, as many as the map shows
  float lineWidth = 5;                    // map pixels
  eng::ObjectRef mapTarget;
  float mapMetres = 320;                  // across the map
  float mapPixels = 220;

  void update() override;
  // The object the truck is heading for now; empty before set-up.
  eng::Object* target() const;
  // "240 m" up to a kilometre, then "1.2 km".
  static std::string distanceLabel(float metres);
  // Where a point at `offset` (world x, z from the truck) lands on a heading-up map, in
  // map pixels from its centre (x right, y up), for a truck heading `yaw` radians.
  static eng::Vec2 mapPoint(eng::Vec2 offset, float yaw, float pixelsPerMetre);
  // Cuts the segment a-b to the square of half-side `half` round the map's centre; false
  // when none of it lies inside.
  static bool clipToSquare(eng::Vec2& a, eng::Vec2& b, float half);
  // The turn on the map (degrees, counter-clockwise) of a direction at `groundDeg` on the
  // ground (atan2 of z over x), for a truck heading `yawDeg`.
  static float mapTurnDeg(float groundDeg, float yawDeg);

 private:
  // The rect transforms, looked up once: arrow dots, the map line's pieces, then the target.
  std::vector<eng::Ref<eng::RectTransform>> rects_;
  void cacheRects();
  // The route taken every few points, and each piece between two of them on the ground.
  struct Piece { float groundDeg, length; };
  std::vector<eng::Vec2> samples_;
  std::vector<Piece> pieces_;
  void samplePieces();
};
