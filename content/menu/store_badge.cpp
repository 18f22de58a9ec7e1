/*
 * Each late update reads ownership from the lock overlay's own active flag and shows either the
 * price with its coin or the owned mark.
 */
#include "content/menu/store_badge.h"

#include "game/ui/texts.h"

namespace content {

void StoreBadge::reflect(eng::TypeBuilder<StoreBadge>& t) {
  t.field("lock", &StoreBadge::lock);
  t.field("owned", &StoreBadge::owned);
  t.field("getCoins", &StoreBadge::getCoins);
}

void StoreBadge::lateUpdate() {
  eng::Object* l = lock.get();
  // With no lock set the truck counts as not owned, so the price stays.
  const bool isOwned = l && !l->activeSelf();
  if (eng::Object* o = price.get()) o->setActive(!isOwned);
  if (eng::Object* o = priceCoin.get()) o->setActive(!isOwned);
  if (eng::Object* o = owned.get()) o->setActive(isOwned);
  if (eng::Object* b = getCoins.get()) b->setActive(message && message->text == texts::get(kShortOfCoins));
}

}  // namespace content
