/*
 * Turns stored progress into open level buttons and carries the player's choice from mode to level
 * to loading. At scene start the missing progress keys are filled in, then levelStatus opens
 * buttons by the rules in level_locks, and the winter mode opens when those rules allow it. Clicks
 * switch panels, store the chosen mode and finally set the process-wide CurrentLevel before the
 * load is asked for. Opening goes one way: no method here locks a level button or the winter mode
 * again.
 */
#include "game/menu/SelectLevel.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/AdsManager.h"
#include "game/menu/MenuScene.h"
#include "game/menu/level_locks.h"
#include "game/progress/keys.h"
#include "game/ui/button_state.h"

void SelectLevel::reflect(eng::TypeBuilder<SelectLevel>& t) {
  t.staticField("CurrentLevel", &SelectLevel::CurrentLevel);
  t.method("levelStatus", &SelectLevel::levelStatus);
  t.method("OnClickFirstMode", &SelectLevel::OnClickFirstMode);
  t.method("OnClickSecondMode", &SelectLevel::OnClickSecondMode);
  t.method("OnClickLevelsBack", &SelectLevel::OnClickLevelsBack);
  t.method("OnClickLevel", &SelectLevel::OnClickLevel);
  // OnClickLevel passes this same string to invoke, so the two must be changed together.
  t.method("AddCall2", &SelectLevel::AddCall2);
  t.method("onClickBack", &SelectLevel::onClickBack);
  t.method("OnClickBackMode", &SelectLevel::OnClickBackMode);
  t.method("OnclickBackLevels", &SelectLevel::OnclickBackLevels);
  t.method("OnClickNext", &SelectLevel::OnClickNext);
  t.field("firstMode", &SelectLevel::firstMode);
  t.field("SecondMode", &SelectLevel::SecondMode);
  t.field("ModeSlection", &SelectLevel::ModeSlection);
  t.field("levelsButton", &SelectLevel::levelsButton);
  t.field("levelspanel", &SelectLevel::levelspanel);
  t.field("levelspanel2", &SelectLevel::levelspanel2);
  t.field("LoadingPanel", &SelectLevel::LoadingPanel);
  t.field("LoadingPanel1", &SelectLevel::LoadingPanel1);
  t.field("WinterMode", &SelectLevel::WinterMode);
  t.field("winterLock", &SelectLevel::winterLock);
  t.field("AllLevelsButton", &SelectLevel::AllLevelsButton);
}

void SelectLevel::awake() {
  instance = this;
  eng::PrefStore& prefs = world().prefs();
  // Only missing keys are written, so earlier progress survives a return to the menu. A progress
  // of 0 still opens button 0, which is how a new player gets the first level.
  if (!prefs.hasKey(keys::CurrentLevel.name)) prefs.setInt(keys::CurrentLevel.name, 1);
  if (!prefs.hasKey(keys::Levels.name)) prefs.setInt(keys::Levels.name, 0);
  if (!prefs.hasKey(keys::Levels2.name)) prefs.setInt(keys::Levels2.name, 0);
}

void SelectLevel::start() {
  eng::PrefStore& prefs = world().prefs();
  levelStatus();
  // Checked once per scene start, after the buttons: summer progress of 14 or more is enough even
  // without the purchase.
  if (level_locks::winterModeOpen(prefs)) openSecondMode();
  world().log().write("level is   " + std::to_string(prefs.getInt(keys::Levels.name)));
}

void SelectLevel::update() {
  // The store is read every frame, so buying all levels takes effect here without reloading the
  // menu. The button is enabled first and the purchase check comes last, so that its result
  // stands.
  ui::setInteractable(AllLevelsButton.get(), true);
  if (world().prefs().getString(keys::AllLevels.name) == keys::kTrue) ui::switchOff(AllLevelsButton.get());
}

void SelectLevel::unlockButton(eng::Object* button, int i) {
  if (auto* b = button->get<eng::Button>()) b->interactable = true;
  if (auto* img = button->get<eng::Image>()) img->sprite = unlocked;
  // The label counts within the mode, not across the game: button 0 of the winter panel reads 1
  // although it stands for level 16.
  if (eng::Object* label = button->child(1))
    if (auto* text = label->getInChildren<eng::Text>(true)) text->text = std::to_string(i + 1);
  // The button and everything below it shows.
  std::vector<eng::Object*> stack{button};
  // Each object has an active flag of its own, so switching on the button alone would leave a
  // hidden child hidden.
  while (!stack.empty()) {
    eng::Object* o = stack.back();
    stack.pop_back();
    o->setActive(true);
    for (eng::Object* c : o->children()) stack.push_back(c);
  }
}

// The index limit is inclusive because progress counts completed levels while children count from
// 0. With 3 levels completed, buttons 0 to 3 open and read 1 to 4, the last being the next level
// to play.
void SelectLevel::levelStatus() {
  eng::PrefStore& prefs = world().prefs();
  if (eng::Object* panel = levelspanel.get()) {
    int done = level_locks::lastOpenButton(prefs, kSummerMode);
    for (int i = 0; i <= done && size_t(i) < panel->childCount(); ++i) unlockButton(panel->child(size_t(i)), i);
  }
  if (eng::Object* panel = levelspanel2.get()) {
    int done = level_locks::lastOpenButton(prefs, kWinterMode);
    for (int i = 0; i <= done; ++i) {
      // Reached when progress runs past the last button: with 15 buttons and a stored 15, indices
      // 0 to 14 are opened and index 15 hides the first child of WinterMode instead.
      if (size_t(i) >= panel->childCount()) {
        if (eng::Object* w = WinterMode.get(); w && w->child(0)) w->child(0)->setActive(false);
        break;
      }
      unlockButton(panel->child(size_t(i)), i);
    }
  }
}

void SelectLevel::openSecondMode() {
  ui::setActive(winterLock.get(), false);
  ui::setInteractable(WinterMode.get(), true);
}

// Leaves SecondMode as it is, so the mode screens do not overlap only because OnClickLevelsBack
// hides both on the way back.
void SelectLevel::OnClickFirstMode() {
  ui::setActive(firstMode.get(), true);
  ui::setActive(ModeSlection.get(), false);
  ui::setActive(levelsButton.get(), true);
  world().prefs().setInt(keys::Mode.name, kSummerMode);
}

void SelectLevel::OnClickSecondMode() {
  ui::setActive(ModeSlection.get(), false);
  ui::setActive(levelsButton.get(), true);
  ui::setActive(SecondMode.get(), true);
  world().prefs().setInt(keys::Mode.name, kWinterMode);
}

void SelectLevel::OnClickLevelsBack() {
  ui::setActive(ModeSlection.get(), true);
  ui::setActive(firstMode.get(), false);
  ui::setActive(SecondMode.get(), false);
  ui::setActive(levelsButton.get(), false);
}

void SelectLevel::OnClickLevel(int level) {
  // Set before LoadGamePlay, because the gameplay scene takes its level from this static and not
  // from the store.
  CurrentLevel = level;
  world().log().write("CurrentLevel = " + std::to_string(level));
  ui::setActive(LoadingPanel.get(), true);
  if (MenuScene::instance) ui::setActive(MenuScene::instance->LevelSelectionPanel.get(), false);
  // Looks for the menu on this same object, not through MenuScene::instance, so the load starts
  // only if both components sit together.
  if (auto* menu = object().get<MenuScene>()) menu->LoadGamePlay();
  invoke("AddCall2", kInterstitialDelay);
}

void SelectLevel::AddCall2() {
  if (AdsManager::Instance) AdsManager::Instance->PrimaryInterstetial();
  world().log().write("loading add call from main to Gamwplay");
}

void SelectLevel::onClickBack() {
  if (!MenuScene::instance) return;
  ui::setActive(MenuScene::instance->MenuPanel.get(), true);
  ui::setActive(MenuScene::instance->LevelSelectionPanel.get(), false);
}

void SelectLevel::OnClickBackMode() {
  if (MenuScene::instance) ui::setActive(MenuScene::instance->MenuPanel.get(), true);
  ui::setActive(LoadingPanel.get(), false);
}

void SelectLevel::OnclickBackLevels() {
  ui::setActive(ModeSlection.get(), true);
  ui::setActive(LoadingPanel1.get(), false);
}

void SelectLevel::OnClickNext() {}
