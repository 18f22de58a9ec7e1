// The menu scene's controller: switches the panels, handles the back key, the sound
// switch and the outside links, asks for ads, and starts the gameplay scene.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/menu/links.h"

class MenuScene : public eng::Component {
  HR_COMPONENT(MenuScene)
 public:
  static inline eng::Ref<MenuScene> instance;
  static constexpr int kGameplayScene = 2;
  static constexpr float kLoadDelay = 4;

  eng::ObjectRef MenuPanel;
  eng::ObjectRef LevelSelectionPanel;
  eng::ObjectRef QuitPanel;
  eng::ObjectRef LoadingPanel;
  eng::ObjectRef StorePanel;
  eng::ObjectRef SettingPanel;
  eng::ObjectRef ShopPanel;  // children 0..3: the unlock offers
  eng::ObjectRef NotEnoughCoins;
  eng::ObjectRef congratsPanel;
  eng::ObjectRef PurchasePanel;
  eng::ObjectRef confermationForTrucks;
  eng::ObjectRef confermationForLevels;
  eng::ObjectRef allTrucksButton;
  eng::ObjectRef allLevelsButton;
  eng::ObjectRef DailyRewardButton;
  eng::Ref<eng::Image> Musicbtn;
  std::vector<eng::SpritePtr> MusicSoundOnOff;  // 0: sound on, 1: sound off
  eng::ObjectRef StoreElements;
  eng::ObjectRef MainCam;
  bool isMusic = false;
  MenuLinks links;

  void awake() override;
  void start() override;
  void update() override;

  void ShowMenu();
  void ShowQuit();
  void OnClickSetting();
  void OnclickPlay();
  void OnclickStore();
  void OnClickYES();
  void OnClickNO();
  void OnClickShop();
  void OnClickPrivacy();
  void OnClickMoreGames();
  void OnClicRateUs();
  void OnClickCrossPromo(int index);
  void ShowStore(bool isTrue);
  void ShowLevelSelection();
  void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading, bool isStore);
  void StartLoading();
  void music();
  void LoadGamePlay();
  void loadlevelMain();
  void FreeCash();
  void WatchVideo();
  void OnClickPurcaseCoins();
  void OnClickCancel();
  void OnClickOK();

 private:
  void showSoundSprite(size_t i);
  // Hides the message popup on screen, if one is; true when it did.
  bool closeShownPopup();
};
