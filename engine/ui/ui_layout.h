// The laid-out UI of a world for one frame: every active element in draw order (a
// parent before its children, later siblings on top), with its rect in window pixels.
// Drawing and pointer hit testing both read it.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace eng {

struct UiNode {
  Object* object = nullptr;
  UiRect rect;
  Text* text = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  Button* owner = nullptr;  // the nearest button on this element or an ancestor
  bool raycast = false;     // catches pointers (an image or a button)
  bool backdrop = false;    // the screen-wide dimmer under a modal card (object = the card)
  float rotation = 0;       // radians counter-clockwise: the image's turn about the rect's centre
  bool clipped = false;     // drawn only inside `clip` (window pixels)
  UiRect clip;
};

struct UiFrame {
  Vec2 screen;
  float scale = 1;
  std::vector<UiNode> nodes;
};

// An element is an object with a RectTransform, Text, Image or Button; one without a
// RectTransform fills its parent element (or the screen). A modal element and its subtree
// come after the rest of its root, each behind a backdrop node.
void layoutUi(World& world, Vec2 screen, UiFrame& out);

// The button a pointer at `p` presses: the topmost element that catches pointers
// decides; when it belongs to no button, or its button is inactive or not
// interactable, nothing is pressed (a panel or a disabled button blocks what is below).
Button* hitTest(const UiFrame& frame, Vec2 p);

enum class ButtonLook { Normal, Pressed, Disabled };
ButtonLook buttonLook(const Button& b, bool pressed);
// The tint of an element under its button's look (RGBA).
uint32_t tintFor(uint32_t color, ButtonLook look);

}  // namespace eng
