// Small builders for 2D widgets of the scenes: panels, texts, images and bound buttons.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/ui/text_key.h"
#include "game/ui/texts.h"

namespace content::ui_kit {

// One look for every scene: colours (RGBA), a type scale (reference px) and the size of
// a touch target.
namespace look {
constexpr uint32_t kScreen = 0x141b25ff;   // full-screen panels
constexpr uint32_t kCard = 0x2a3a52ff;     // dialog cards, lighter than anything under them
constexpr uint32_t kButton = 0x3a78c2ff;   // ordinary buttons
constexpr uint32_t kPrimary = 0xe8901cff;  // the one main action of a screen
constexpr uint32_t kTextDim = 0xaab4c3ff;  // secondary text
constexpr float kTitle = 44, kHeading = 32, kBody = 24, kSmall = 18;
// 48 dp, the least side of anything a finger presses: a landscape phone is about 360 dp
// tall, the reference canvas 720 px.
constexpr float kMinTouch = 96;
constexpr float kGap = 12;  // between neighbouring targets
}  // namespace look

// Roots that outlive scenes (the consent popup, the popup service) draw above the scene's
// canvases and below the ad overlay.
constexpr int kDialogLayer = 500;

inline eng::SpritePtr sprite(std::string name, uint32_t color) {
  return std::make_shared<eng::Sprite>(eng::Sprite{std::move(name), color});
}

inline eng::Object& panel(eng::World& w, const std::string& name, eng::Object* parent, bool active = true) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::Image>().color = look::kScreen;
  o.setActive(active);
  return o;
}

// A dialog card: drawn above the rest of its canvas over a dimmed screen, and the only
// thing that takes pointers while it is up.
inline eng::Object& card(eng::World& w, const std::string& name, eng::Object* parent, bool active = true) {
  eng::Object& o = panel(w, name, parent, active);
  o.get<eng::Image>()->color = look::kCard;
  o.add<eng::RectTransform>().modal = true;
  return o;
}

// An icon image named by its sprite (see content/art/ui_sprites.h), tinted.
inline eng::Image& icon(eng::World& w, const std::string& name, eng::Object* parent, const std::string& sprite,
                        uint32_t tint = 0xffffffff) {
  eng::Object& o = w.create(name, parent);
  auto& rt = o.add<eng::RectTransform>().stretch(14, 14, 14, 14);
  rt.raycastTarget = false;
  eng::Image& i = o.add<eng::Image>();
  i.sprite = std::make_shared<eng::Sprite>(eng::Sprite{sprite, tint});
  i.color = tint;
  return i;
}

inline eng::Text& text(eng::World& w, const std::string& name, eng::Object* parent, const texts::Line& s,
                       float size = 24) {
  eng::Text& t = w.create(name, parent).add<eng::Text>();
  showLine(t, s);
  t.fontSize = size;
  return t;
}

// A button with an image and a "Label" child; clicking calls Type.Method on `target`.
inline eng::Button& button(eng::World& w, const std::string& name, eng::Object* parent, const texts::Line& label,
                           eng::Object* target, const std::string& type, const std::string& method,
                           eng::Value arg = {}) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::Image>().color = look::kButton;
  eng::Button& b = o.add<eng::Button>();
  if (target) b.addListener(target, type, method, std::move(arg));
  text(w, "Label", &o, label);
  return b;
}

// Puts an icon at the left of a button and its label beside it.
inline void withIcon(eng::World& w, eng::Button& b, const std::string& sprite) {
  eng::Object& o = b.object();
  eng::Image& i = icon(w, "Icon", &o, sprite);
  i.object().get<eng::RectTransform>()->place({0, 0.5f}, {14, 0}, {40, 40});
  if (eng::Object* label = o.findChild("Label")) {
    auto* rt = label->get<eng::RectTransform>();
    (rt ? *rt : label->add<eng::RectTransform>()).stretch(58, 0, 10, 0);
  }
}

}  // namespace content::ui_kit
