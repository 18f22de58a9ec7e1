/*
 * Turns anchors, pivot and reference-pixel sizes into window rects; a parent's rect must be known
 * before its children's.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace eng {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) { t.field("raycastTarget", &RectTransform::raycastTarget); }

float uiScale(Vec2 screen, Vec2 reference) {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  // A 2560 by 720 window against 1280 by 720 gives sqrt(2 * 1), about 1.41.
  return std::sqrt((screen.x / reference.x) * (screen.y / reference.y));
}

UiRect layoutRect(const RectTransform& rt, const UiRect& parent, float scale) {
  float ax0 = parent.x + parent.w * rt.anchorMin.x, ax1 = parent.x + parent.w * rt.anchorMax.x;
  float ay0 = parent.y + parent.h * rt.anchorMin.y, ay1 = parent.y + parent.h * rt.anchorMax.y;
  float w = (ax1 - ax0) + rt.sizeDelta.x * scale, h = (ay1 - ay0) + rt.sizeDelta.y * scale;
  // In a 200-wide parent at x = 0, anchors and pivot of 0.5 put the pivot at 100.
  float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * scale;
  float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * scale;
  return {px - w * rt.pivot.x, py - h * rt.pivot.y, std::max(w, 0.0f), std::max(h, 0.0f)};
}

}  // namespace eng
