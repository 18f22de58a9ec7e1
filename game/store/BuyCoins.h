// The coin-pack panel: each pack pays its coins once enough rewarded videos were watched.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class BuyCoins : public eng::Component {
  HR_COMPONENT(BuyCoins)
 public:
  static inline eng::Ref<BuyCoins> instance;

  std::vector<int> videoPrice;  // per pack: videos needed
  std::vector<int> reward;      // per pack: coins paid out
  eng::ObjectRef confirmationPanel;
  std::vector<eng::Ref<eng::Text>> countDisplayer;  // per pack: videos still needed
  int currentClicked = 0;

  void awake() override;
  void start() override;
  void OnClickInApp(int index);
  void WatchVideo();
  void RewardVideo();

 private:
  void showCount(size_t pack);
};
