/*
 * Runs the main menu: start() restores the saved state and picks the first panel, button handlers
 * switch panels, and update() handles the back key and hides purchase buttons. Most switches go
 * through PanelActivity, which sets six main panels at once; the shop, purchase and confirmation
 * panels are handled separately. Opening the quit panel stops game time, and ShowMenu is the way
 * back that restarts it. Ads are requested through the facade when there is one, and navigation
 * carries on without waiting for them.
 */
#include "game/menu/MenuScene.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/AdsManager.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/progress/keys.h"
#include "game/store/StoreManager.h"
#include "game/ui/GenericPopup.h"
#include "game/ui/button_state.h"

void MenuScene::reflect(eng::TypeBuilder<MenuScene>& t) {
  t.method("ShowMenu", &MenuScene::ShowMenu);
  t.method("ShowQuit", &MenuScene::ShowQuit);
  t.method("OnClickSetting", &MenuScene::OnClickSetting);
  t.method("OnclickPlay", &MenuScene::OnclickPlay);
  t.method("OnclickStore", &MenuScene::OnclickStore);
  t.method("OnClickYES", &MenuScene::OnClickYES);
  t.method("OnClickNO", &MenuScene::OnClickNO);
  t.method("OnClickShop", &MenuScene::OnClickShop);
  t.method("OnClickPrivacy", &MenuScene::OnClickPrivacy);
  t.method("OnClickMoreGames", &MenuScene::OnClickMoreGames);
  t.method("OnClicRateUs", &MenuScene::OnClicRateUs);
  t.method("OnClickCrossPromo", &MenuScene::OnClickCrossPromo);
  t.method("ShowStore", &MenuScene::ShowStore);
  t.method("ShowLevelSelection", &MenuScene::ShowLevelSelection);
  t.method("StartLoading", &MenuScene::StartLoading);
  t.method("music", &MenuScene::music);
  t.method("LoadGamePlay", &MenuScene::LoadGamePlay);
  t.method("loadlevelMain", &MenuScene::loadlevelMain);
  t.method("FreeCash", &MenuScene::FreeCash);
  t.method("WatchVideo", &MenuScene::WatchVideo);
  t.method("OnClickPurcaseCoins", &MenuScene::OnClickPurcaseCoins);
  t.method("OnClickCancel", &MenuScene::OnClickCancel);
  t.method("OnClickOK", &MenuScene::OnClickOK);
  t.field("MenuPanel", &MenuScene::MenuPanel);
  t.field("LevelSelectionPanel", &MenuScene::LevelSelectionPanel);
  t.field("QuitPanel", &MenuScene::QuitPanel);
  t.field("LoadingPanel", &MenuScene::LoadingPanel);
  t.field("StorePanel", &MenuScene::StorePanel);
  t.field("SettingPanel", &MenuScene::SettingPanel);
  t.field("ShopPanel", &MenuScene::ShopPanel);
  t.field("NotEnoughCoins", &MenuScene::NotEnoughCoins);
  t.field("congratsPanel", &MenuScene::congratsPanel);
  t.field("PurchasePanel", &MenuScene::PurchasePanel);
  t.field("confermationForTrucks", &MenuScene::confermationForTrucks);
  t.field("confermationForLevels", &MenuScene::confermationForLevels);
  t.field("allTrucksButton", &MenuScene::allTrucksButton);
  t.field("allLevelsButton", &MenuScene::allLevelsButton);
  t.field("DailyRewardButton", &MenuScene::DailyRewardButton);
  t.field("Musicbtn", &MenuScene::Musicbtn);
  t.field("StoreElements", &MenuScene::StoreElements);
  t.field("MainCam", &MenuScene::MainCam);
  t.field("isMusic", &MenuScene::isMusic);
  // Computed on each read from the button's current sprite, with an empty name when no button is
  // set.
  t.property("musicSprite", [](const MenuScene& m) { return eng::Value(m.Musicbtn ? m.Musicbtn->spriteName() : ""); });
}

void MenuScene::awake() { instance = this; }

void MenuScene::start() {
  eng::PrefStore& prefs = world().prefs();
  ui::setActive(MenuPanel.get(), true);
  ui::setActive(LevelSelectionPanel.get(), false);
  if (SelectLevel* selector = world().findObjectOfType<SelectLevel>(true)) selector->setEnabled(true);
  if (world().timeScale() != 1) world().setTimeScale(1);

  if (!prefs.hasKey(keys::IsLevelSelection.name)) prefs.setInt(keys::IsLevelSelection.name, 0);
  // A stored 1 is a one-time request to open on level selection. It is cleared once used, so the
  // next visit starts on the main panel.
  if (prefs.getInt(keys::IsLevelSelection.name) == 1) {
    ShowLevelSelection();
    prefs.setInt(keys::IsLevelSelection.name, 0);
  } else {
    PanelActivity(true, false, false, false, false, false);
  }

  if (!prefs.hasKey(keys::Music.name)) prefs.setInt(keys::Music.name, 0);
  int sound = prefs.getInt(keys::Music.name);
  // The stored value is the reverse of the flag: 0 means sound on and 1 means muted. Any other
  // value, such as 2, counts as on here but leaves the sprite and the audio pause untouched.
  isMusic = sound != 1;
  if (sound == 0) {
    showSoundSprite(0);
    world().app().setAudioPaused(false);
  } else if (sound == 1) {
    showSoundSprite(1);
    world().app().setAudioPaused(true);
  }

  if (prefs.getString(keys::AllLevels.name) == keys::kTrue) ui::switchOff(allLevelsButton.get());
  if (prefs.getString(keys::AllTrucks.name) == keys::kTrue) {
    ui::switchOff(allTrucksButton.get());
    if (StoreManager* store = StoreManager::instance.get()) ui::switchOff(store->alltrucksButoon.get());
  }

  std::string daily = prefs.getString(keys::DailyReward.name);
  // Only the two known strings change the button. With anything else stored it keeps the state the
  // scene gave it, and its animator is switched together with it so a disabled button does not
  // keep moving.
  if (daily == keys::kFalse || daily == keys::kTrue) {
    bool on = daily == keys::kTrue;
    if (eng::Button* b = eng::firstButton(DailyRewardButton.get())) {
      b->interactable = on;
      if (auto* anim = b->object().get<eng::Animator>()) anim->setEnabled(on);
    }
  }
  world().log().write("DailyReward  = " + daily);
}

void MenuScene::update() {
  eng::PrefStore& prefs = world().prefs();
  if (world().input().backKeyDown()) {
    eng::Object* dialogue = StoreManager::instance ? StoreManager::instance->_DialoguePanel.get() : nullptr;
    if (closeShownPopup()) {
      // A message popup is drawn above every panel: the back key closes it first, as
      // its OK button would, so nothing the back key opens ends up hidden behind it.
    } else if (ui::activeSelf(MenuPanel.get())) {
      ShowQuit();
    } else if (ui::activeSelf(QuitPanel.get()) || ui::activeSelf(SettingPanel.get())) {
      ShowMenu();
    } else if (ui::activeSelf(dialogue)) {
      // No null test is made here: this relies on ui::activeSelf returning false for a null
      // object, which dialogue is when there is no store manager.
      dialogue->setActive(false);
    }
  }
  // Checked on every update, so whatever turns the menu panel on while the store is visible is
  // undone on the next pass.
  if (ui::activeInHierarchy(StorePanel.get())) ui::setActive(MenuPanel.get(), false);
  // The purchase flags are polled so that a change made while the menu is open takes effect
  // without reloading the scene. Either of two keys hides the trucks button.
  if (prefs.getString(keys::AllLevelsButton.name) == keys::kTrue) ui::switchOff(allLevelsButton.get());
  if (prefs.getString(keys::AllTruckButton.name) == keys::kTrue) ui::switchOff(allTrucksButton.get());
  if (prefs.getString(keys::AllTrucks.name) == keys::kTrue) ui::switchOff(allTrucksButton.get());
}

bool MenuScene::closeShownPopup() {
  if (!GenericPopup::instance) return false;
  auto& popups = GenericPopup::instance->popups;
  // Searches from the last entry and closes one popup per call. If entries 0 and 2 of three are
  // open, the first back key closes 2 and the next closes 0. The test happens before the
  // decrement, so an empty list is skipped and index 0 is still reached.
  for (size_t i = popups.size(); i-- > 0;) {
    if (!ui::activeSelf(popups[i].panel.get())) continue;
    GenericPopup::instance->CloseEntry(int(i));
    return true;
  }
  return false;
}

// Undoes what the other screens change: store elements off, main camera back on after the store,
// and time running again after the quit panel.
void MenuScene::ShowMenu() {
  ShowStore(false);
  PanelActivity(true, false, false, false, false, false);
  ui::setActive(MainCam.get(), true);
  world().setTimeScale(1);
}

void MenuScene::ShowQuit() {
  // The ad request comes before the check for an open panel, so a repeated call asks for an ad
  // again even though the panel stays as it is.
  if (AdsManager::Instance) AdsManager::Instance->ShowVideoNetworkAd();
  if (ui::activeSelf(QuitPanel.get())) return;
  PanelActivity(false, false, false, true, false, false);
  // Time stays stopped until ShowMenu sets it back to 1; the back key and the NO button both go
  // through it.
  world().setTimeScale(0);
}

void MenuScene::OnClickSetting() { PanelActivity(false, true, false, false, false, false); }

void MenuScene::OnclickPlay() {
  // The request does not hold up the store, which opens in the same call even when there is no
  // facade.
  if (AdsManager::Instance) AdsManager::Instance->ShowPrimaryInterstetial();
  OnclickStore();
}

void MenuScene::OnclickStore() {
  ShowStore(true);
  PanelActivity(false, false, false, false, false, true);
  // The main camera stays off for as long as the store is up; ShowMenu turns it on again.
  ui::setActive(MainCam.get(), false);
  ui::setActive(StoreElements.get(), true);
  ui::setActive(MenuPanel.get(), false);
}

void MenuScene::OnClickYES() { world().app().quit(); }

void MenuScene::OnClickNO() {
  // ShowMenu covers the six main panels and the time scale. The three panels below are outside
  // PanelActivity and have to be closed by hand.
  ShowMenu();
  ui::setActive(ShopPanel.get(), false);
  ui::setActive(confermationForLevels.get(), false);
  ui::setActive(confermationForTrucks.get(), false);
}

void MenuScene::OnClickShop() {
  ui::setActive(ShopPanel.get(), true);
  ui::setActive(MenuPanel.get(), false);
}

void MenuScene::OnClickPrivacy() { world().app().openUrl(links.privacyPolicy); }

void MenuScene::OnClickMoreGames() {
  // The path starts with a slash, so links.appStore is expected without a trailing one.
  world().app().openUrl(links.appStore + "/store/apps/developer?id=" + links.developerName);
}

void MenuScene::OnClicRateUs() {
  world().app().openUrl(links.appStore + "/store/apps/details?id=" + world().app().applicationId());
}

void MenuScene::OnClickCrossPromo(int index) {
  if (AdsManager::Instance) AdsManager::Instance->OpenCrossPromoLink(index);
}

// Switches the store's elements, not StorePanel, which belongs to PanelActivity. Opening also
// closes a store dialogue left active from an earlier visit.
void MenuScene::ShowStore(bool isTrue) {
  ui::setActive(StoreElements.get(), isTrue);
  if (!isTrue || !StoreManager::instance) return;
  if (eng::Object* dialogue = StoreManager::instance->_DialoguePanel.get(); dialogue && dialogue->activeSelf())
    dialogue->setActive(false);
}

void MenuScene::ShowLevelSelection() {
  ShowStore(false);
  PanelActivity(false, false, true, false, false, false);
}

// The flags are exclusive by convention only; nothing here enforces it. Their order differs from
// the order of the lines below: the second is settings and the third level selection, so (false,
// false, true, false, false, false) shows level selection alone.
void MenuScene::PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading,
                              bool isStore) {
  ui::setActive(MenuPanel.get(), isMenu);
  ui::setActive(LevelSelectionPanel.get(), isLevelSelection);
  ui::setActive(SettingPanel.get(), isSetting);
  ui::setActive(QuitPanel.get(), isQuit);
  ui::setActive(LoadingPanel.get(), isLoading);
  ui::setActive(StorePanel.get(), isStore);
}

void MenuScene::StartLoading() { PanelActivity(true, false, false, false, false, false); }

// Flag, stored value, sprite and audio pause change together. start() rebuilds the other three
// from the stored value, so leaving out the write would lose the choice on the next visit.
void MenuScene::music() {
  eng::PrefStore& prefs = world().prefs();
  if (isMusic) {
    isMusic = false;
    prefs.setInt(keys::Music.name, 1);
    showSoundSprite(1);
    world().app().setAudioPaused(true);
  } else {
    isMusic = true;
    prefs.setInt(keys::Music.name, 0);
    showSoundSprite(0);
    world().app().setAudioPaused(false);
  }
}

// The load is started by method name, so the string must match the one registered in reflect().
void MenuScene::LoadGamePlay() { invoke("loadlevelMain", kLoadDelay); }

void MenuScene::loadlevelMain() {
  world().loadScene(kGameplayScene);
  LevelBriefing::opensNextLevel = true;
}

void MenuScene::FreeCash() {
  // The amount is 0, so only the type string tells this request apart. The returned bool is
  // ignored, and the player gets no message here if no ad is shown.
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd("freecash", 0);
}

void MenuScene::WatchVideo() { world().log().write("Video"); }

void MenuScene::OnClickPurcaseCoins() {
  ui::setActive(NotEnoughCoins.get(), false);
  ui::setActive(PurchasePanel.get(), true);
}

void MenuScene::OnClickCancel() {
  // The panel underneath decides where cancelling leads: back to the store, back to level
  // selection, or otherwise to the shop panel. The tests use the hierarchy state, so a panel whose
  // parent is hidden does not count as open.
  if (ui::activeInHierarchy(StorePanel.get())) {
    ui::setActive(PurchasePanel.get(), false);
    ui::setActive(NotEnoughCoins.get(), false);
    ui::setActive(ShopPanel.get(), false);
    ui::setActive(MenuPanel.get(), false);
    ui::setActive(StorePanel.get(), true);
  } else if (ui::activeInHierarchy(LevelSelectionPanel.get())) {
    ui::setActive(PurchasePanel.get(), false);
    ui::setActive(NotEnoughCoins.get(), false);
    ui::setActive(ShopPanel.get(), false);
    ui::setActive(LevelSelectionPanel.get(), true);
  } else {
    ui::setActive(NotEnoughCoins.get(), false);
    ui::setActive(ShopPanel.get(), true);
    ui::setActive(PurchasePanel.get(), false);
  }
}

void MenuScene::OnClickOK() { ui::setActive(congratsPanel.get(), false); }

void MenuScene::showSoundSprite(size_t i) {
  // Entry 0 is the sound-on picture and entry 1 the muted one. A missing button or a shorter list
  // leaves the picture as it was.
  if (eng::Image* img = Musicbtn.get(); img && i < MusicSoundOnOff.size()) img->sprite = MusicSoundOnOff[i];
}
