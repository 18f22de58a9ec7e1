// Small builders for 2D widgets of the scenes: panels, texts, images and bound buttons.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace content::ui_kit {

inline eng::SpritePtr sprite(std::string name, uint32_t color) {
  return std::make_shared<eng::Sprite>(eng::Sprite{std::move(name), color});
}

inline eng::Object& panel(eng::World& w, const std::string& name, eng::Object* parent, bool active = true) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::Image>().color = 0x1c2430ff;
  o.setActive(active);
  return o;
}

inline eng::Text& text(eng::World& w, const std::string& name, eng::Object* parent, std::string s,
                       float size = 24) {
  eng::Text& t = w.create(name, parent).add<eng::Text>();
  t.text = std::move(s);
  t.fontSize = size;
  return t;
}

// A button with an image and a "Label" child; clicking calls Type.Method on `target`.
inline eng::Button& button(eng::World& w, const std::string& name, eng::Object* parent, const std::string& label,
                           eng::Object* target, const std::string& type, const std::string& method,
                           eng::Value arg = {}) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::Image>().color = 0x3a6ea5ff;
  eng::Button& b = o.add<eng::Button>();
  if (target) b.addListener(target, type, method, std::move(arg));
  text(w, "Label", &o, label);
  return b;
}

}  // namespace content::ui_kit
