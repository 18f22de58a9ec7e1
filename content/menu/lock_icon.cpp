/*
 * Each late update sets the icon active exactly when the sibling button is not interactable;
 * without either, nothing changes.
 */
#include "content/menu/lock_icon.h"

#include "engine/ui/widgets.h"

namespace content {

void LockIcon::reflect(eng::TypeBuilder<LockIcon>& t) { t.field("icon", &LockIcon::icon); }

void LockIcon::lateUpdate() {
  eng::Object* i = icon.get();
  auto* b = object().get<eng::Button>();
  if (i && b) i->setActive(!b->interactable);
}

}  // namespace content
