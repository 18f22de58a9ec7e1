/*
 * Counts watched videos per coin pack in the preference store and pays the pack when its count
 * reaches videoPrice. OnClickInApp has to choose the pack first, because RewardVideo credits
 * whichever one currentClicked holds at that moment. WatchVideo only asks for the ad and changes
 * no count.
 */
#include "game/store/BuyCoins.h"

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/AdsManager.h"
#include "game/progress/keys.h"
#include "game/store/StoreManager.h"
#include "game/store/coin_balance.h"
#include "game/ui/GenericPopup.h"

void BuyCoins::reflect(eng::TypeBuilder<BuyCoins>& t) {
  t.method("OnClickInApp", &BuyCoins::OnClickInApp);
  t.method("WatchVideo", &BuyCoins::WatchVideo);
  t.method("RewardVideo", &BuyCoins::RewardVideo);
  t.field("confirmationPanel", &BuyCoins::confirmationPanel);
  t.field("countDisplayer", &BuyCoins::countDisplayer);
  t.field("currentClicked", &BuyCoins::currentClicked);
}

void BuyCoins::awake() { instance = this; }

void BuyCoins::start() {
  currentClicked = 0;
  // Stops at the shorter list, so a label without a price stays as it is.
  for (size_t i = 0; i < countDisplayer.size() && i < videoPrice.size(); ++i) showCount(i);
}

void BuyCoins::showCount(size_t pack) {
  if (pack >= countDisplayer.size() || pack >= videoPrice.size()) return;
  if (eng::Text* t = countDisplayer[pack].get())
    t->text = std::to_string(videoPrice[pack] - world().prefs().getInt(keys::AdCount(int(pack)), 0));
}

void BuyCoins::OnClickInApp(int index) {
  if (eng::Object* p = confirmationPanel.get()) p->setActive(true);
  currentClicked = index;
}

void BuyCoins::WatchVideo() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd("inApp", 0);
}

void BuyCoins::RewardVideo() {
  // A pack index without a price (a bad binding) pays nothing and counts nothing.
  if (currentClicked < 0 || size_t(currentClicked) >= videoPrice.size()) return;
  size_t c = size_t(currentClicked);
  eng::PrefStore& prefs = world().prefs();
  std::string key = keys::AdCount(currentClicked);
  int count = prefs.getInt(key, 0) + 1;
  prefs.setInt(key, count);
  // With a price of 3 the label goes from 3 to 2 and 1; the third video pays, resets the count and
  // shows 3 again.
  if (count >= videoPrice[c]) {
    prefs.setInt(key, 0);
    // A missing balance counts as 100 before the coins are added; a pack without a reward entry
    // adds 0.
    coins::add(prefs, c < reward.size() ? reward[c] : 0, keys::TotalCash.absent);
    // UpdateCash reads the balance back from the store, so it must follow the add.
    if (StoreManager::instance) StoreManager::instance->UpdateCash();
    if (GenericPopup::instance)
      GenericPopup::instance->ShowPopup("complete", texts::get("popup.congratulations"), texts::get("popup.pack_purchased"), false);
  }
  showCount(c);
}
