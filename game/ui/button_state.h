// Offer and lock buttons: the state lives on the first UI button on an object or below it.
#pragma once

#include "engine/ui/widgets.h"

namespace ui {

// A missing object or an object without a button is skipped.
inline void setInteractable(eng::Object* o, bool on) {
  if (eng::Button* b = eng::firstButton(o)) b->interactable = on;
}
inline void switchOff(eng::Object* o) { setInteractable(o, false); }

// The one null-safe way to show or hide an object that may be missing.
inline void setActive(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}
inline void setActive(const eng::ObjectRef& o, bool on) { setActive(o.get(), on); }
inline bool activeInHierarchy(const eng::Object* o) { return o && o->activeInHierarchy(); }
inline bool activeSelf(const eng::Object* o) { return o && o->activeSelf(); }

}  // namespace ui
