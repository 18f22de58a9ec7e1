// Retained UI components: texts, images and buttons whose clicks call registered
// operations by name. Layout and drawing live beside them (rect.h, the renderer).
#pragma once

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"

namespace eng {

// A picture for UI images; the renderer gives it pixels (texture) by name.
struct Sprite {
  std::string name;
  uint32_t color = 0xffffffff;  // RGBA tint used when no texture of that name exists
};
using SpritePtr = std::shared_ptr<const Sprite>;

class Text : public Component {
  HR_COMPONENT(Text)
 public:
  std::string text;
  float fontSize = 24;
  uint32_t color = 0xffffffff;
};

class Image : public Component {
  HR_COMPONENT(Image)
 public:
  SpritePtr sprite;
  uint32_t color = 0xffffffff;
  std::string spriteName() const { return sprite ? sprite->name : ""; }
};

// One listener of a button or a scene-configured event: a target object and one of its
// components' registered operations, with its argument.
struct Binding {
  ObjectRef target;
  std::string type;    // component type on the target
  std::string method;  // registered operation
  Value arg;
  // Calls it; returns false (and says why in `error`) when it cannot.
  bool invoke(std::string* error = nullptr) const;
  // The component and operation it would call, without calling; nullptr (and why in
  // `error`) when it names something that is not there.
  const MethodInfo* resolve(Component** component, std::string* error = nullptr) const;
};

// A list of bindings invoked with no arguments of its own (scene-configured events).
struct Event {
  std::vector<Binding> listeners;
  void invoke() const {
    for (auto& b : listeners) b.invoke();
  }
};

class Button : public Component {
  HR_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  SpritePtr pressedSprite, disabledSprite;  // looks; the Image shows the normal one

  void addListener(ObjectRef target, std::string type, std::string method, Value arg = {}) {
    onClick.push_back({target, std::move(type), std::move(method), std::move(arg)});
  }
  // Presses it as a player would: nothing happens when inactive or not interactable.
  bool click();
  // Told of every press that went through, before its listeners run (input recording).
  static inline std::function<void(Button&)> observer;

 private:
  void clickOp() { click(); }
};

// The first button on the object or its descendants (active or not).
Button* firstButton(Object* o);

// An animator stand-in: game code only plays named states, sets booleans and switches it.
class Animator : public Component {
  HR_COMPONENT(Animator)
 public:
  std::string state;
  std::vector<std::pair<std::string, bool>> bools;
  void play(const std::string& s) { state = s; }
  void setBool(const std::string& name, bool v);
  bool getBool(const std::string& name) const;
};

}  // namespace eng
