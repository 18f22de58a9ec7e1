// Where a UI element sits: anchors in its parent's rect (0..1, origin bottom-left), a
// pivot, and a position and size in reference pixels. The canvas scale turns reference
// pixels into window pixels, so a layout fits any aspect ratio and a button keeps its
// size relative to the shorter side of the screen (thumb-sized on a phone).
#pragma once

#include "engine/core/object.h"

namespace eng {

class RectTransform : public Component {
  HR_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};     // pivot offset from the anchor point, reference pixels
  Vec2 sizeDelta{160, 60};     // size beyond the anchor box, reference pixels
  bool raycastTarget = true;   // images and buttons here catch pointers
  // Turns this element's own picture about its centre, degrees counter-clockwise (a line on
  // a map). Its children, its text and pointer tests keep to the unturned rect.
  float rotationDeg = 0;
  // Its children turn with it about its centre (a map's content that turns as a whole,
  // one rect to move per frame). Pointer tests keep to the unturned rects.
  bool turnChildren = false;
  // Its descendants are drawn only inside its rect (a map's window); those wholly outside
  // are left out of the frame.
  bool clipChildren = false;
  int sortOrder = 0;           // on a root: roots draw (and take pointers) in this order, higher on top
  // A dialog card: it draws above the rest of its root, over a backdrop that dims the
  // screen and takes every pointer outside the card.
  bool modal = false;

  // Fills the parent, inset by the given margins (reference pixels).
  RectTransform& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    return *this;
  }
  // A fixed-size box at an anchor point of the parent, the pivot on the same point.
  RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
  }
};

// A rect in window pixels, origin bottom-left.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The reference-pixel scale of a window: the geometric mean of the width and height
// ratios, which keeps layouts balanced from 4:3 to 21:9.
float uiScale(Vec2 screen, Vec2 reference = {1280, 720});
UiRect layoutRect(const RectTransform& rt, const UiRect& parent, float scale);

}  // namespace eng
