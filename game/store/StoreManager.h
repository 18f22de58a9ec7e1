// The truck store of the menu scene, its bulk unlocks and coin grants, and the coin
// operations other scenes call.
//
// The same component serves the gameplay scene, which carries a store of its own with no
// showroom and no menu: there an operation applies only its effects on the preference
// store and skips every step on menu objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/prefs/pref_reading.h"
#include "engine/render/render_components.h"
#include "engine/ui/widgets.h"
#include "game/store/offers.h"

class CamMovement;
class MenuScene;

// One truck of the showroom, in browse order (its index is the gameplay truck index).
struct StoreElement {
  std::string _Name;
  float _Price = 0;
  eng::ObjectRef _Element;
};

class StoreManager : public eng::Component {
  HR_COMPONENT(StoreManager)
 public:
  static inline eng::Ref<StoreManager> instance;
  static inline int truckcolor = 0;  // paint of the repaintable truck, process-wide

  static constexpr float kMessageSeconds = 3;

  // The balance as the store shows it; the stored "TotalCash" is the exact one.
  float _TotalCash = 0;
  int Index = 0;
  int OldIndex = 0;
  bool isBuy = false;

  std::vector<eng::Ref<eng::Text>> TotalCash;
  eng::Ref<eng::Text> _NameText;
  eng::Ref<eng::Text> _PriceText;
  eng::Ref<eng::Button> btnBuy;  // child 0: buy face, child 1: select face
  eng::Ref<eng::Image> LockImage;
  eng::SpritePtr NextImage;
  eng::ObjectRef _DialoguePanel;
  std::vector<StoreElement> StoreElements;
  eng::ObjectRef CostmizationPannel;
  eng::Ref<CamMovement> Cam;
  eng::MaterialPtr truckmaterial;
  std::vector<eng::TexturePtr> trucktextures;
  eng::ObjectRef truck1;
  eng::ObjectRef alltrucksButoon;
  eng::ObjectRef winterBtn;

  void awake() override;
  void start() override;
  void update() override;

  // Truck store.
  void Next();
  void Previous();
  void Buy();
  void UnlockTruck();
  void changecolor(int i);
  void BackToMenu();
  void UpdateCash();
  void ShowStoreElement();
  void HideStoreElement();
  void CheckBuyStatus();
  void CreatePlayerPrefabs();
  eng::Routine ShowDialogue(std::string msg, bool watchVideo);

  // Unlocks, grants and the daily reward.
  void UnlockAllTruckPanel();
  void UnlockAllTruck() { purchase(offers::Offer::AllTrucks); }
  void UnLock1st2Trucks() { purchase(offers::Offer::FirstTwoTrucks); }
  void UnLocklast2Trucks() { purchase(offers::Offer::LastTwoTrucks); }
  void UnLockalllevelsPanel();
  void UnLockAllLevels() { purchase(offers::Offer::AllLevels); }
  void UnLockSummerMode() { purchase(offers::Offer::SummerMode); }
  void UnLockWinterMode() { purchase(offers::Offer::WinterMode); }
  void UnLockWinterlock() { purchase(offers::Offer::WinterLock); }
  void truckbuyButton();
  void LevelsButtonFals();
  void UnLockWinter();
  void DailyReward();
  void AddCashWatchVideo();
  void RewardForWatchVideo();
  void RewardForWatchVideo2();

  // The number shown in the balance texts.
  int shownCash() const { return shownCash_; }

 private:
  struct Purchase;
  static const Purchase& purchaseOf(offers::Offer o);
  // Pays for an offer and applies it: its stored effects always, its menu effects when
  // the menu is there; too few coins change nothing and say so.
  void purchase(offers::Offer o);
  void openModes(MenuScene& m, size_t shopChild);
  bool hasShowroom() const { return !StoreElements.empty(); }
  static MenuScene* menu();
  void showMessage(const std::string& msg);
  void setBalance(int coins);
  void reloadBalance(int absent);
  void refreshBalanceTexts();
  void markOwned(int truck);
  void showUnlockedOnButton();
  void afterTruckUnlock();
  void openSecondMode();
  void switchOffShopChild(size_t i);
  void grant(int coins);
  // The unlock flags the frame acts on, read again only when the store has changed.
  struct UnlockFlags {
    bool allTrucks = false, allLevels = false, allLevelsButton = false, allLevelsButton2 = false,
         allTruckButton = false;
  };
  const UnlockFlags& unlockFlags();

  int shownCash_ = 0;
  eng::PrefReading<UnlockFlags> flags_;
};
