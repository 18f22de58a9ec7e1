// The store's words around the truck on show: "OWNED" in place of the price once the
// truck is the player's (the lock overlay is hidden), and a GET COINS button beside the
// "Not Enough Cash!" message.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class StoreBadge : public eng::Component {
  HR_COMPONENT(StoreBadge)
 public:
  eng::ObjectRef lock, price, priceCoin, owned;
  eng::Ref<eng::Text> message;
  eng::ObjectRef getCoins;
  void lateUpdate() override;

  static constexpr const char* kShortOfCoins = "store.not_enough_cash";  // a key of the word table
};

}  // namespace content
