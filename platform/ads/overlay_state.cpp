/*
 * Places a banner by the free space on each axis: none of it before the banner for top and left,
 * half for centred, all for bottom and right. A 320x50 banner at the bottom of an 800x360 screen
 * lands at x = 240, y = 310.
 */
#include "platform/ads/overlay_state.h"

namespace ads {

Rect bannerRect(AdSize size, AdPosition position, float screenWidth, float screenHeight) {
  float w = float(size.width), h = float(size.height);
  float left = 0, centreX = (screenWidth - w) / 2, right = screenWidth - w;
  float top = 0, middleY = (screenHeight - h) / 2, bottom = screenHeight - h;
  switch (position) {
    case AdPosition::Top: return {centreX, top, w, h};
    case AdPosition::Bottom: return {centreX, bottom, w, h};
    case AdPosition::TopLeft: return {left, top, w, h};
    case AdPosition::TopRight: return {right, top, w, h};
    case AdPosition::BottomLeft: return {left, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {centreX, middleY, w, h};
  }
  // Reached only by a value outside the enum, which is placed like Bottom.
  return {centreX, bottom, w, h};
}

}  // namespace ads
