/*
 * Choosing a card works out whether its level is open, records both facts in shown_ and open_, and
 * updates the lock, button, picture and name. OnClickNext later plays from those two fields, so a
 * card must have been chosen first. Unlock flags and the current level live in the preference
 * store.
 */
#include "game/menu/LevelSelection.h"

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/MenuScene.h"
#include "game/menu/SelectLevel.h"
#include "game/menu/level_locks.h"
#include "game/progress/keys.h"

void LevelSelection::reflect(eng::TypeBuilder<LevelSelection>& t) {
  t.method("onClickLevel", &LevelSelection::onClickLevel);
  t.method("onClickBack", &LevelSelection::onClickBack);
  t.method("OnClickNext", &LevelSelection::OnClickNext);
  t.field("LoadLevelBtn", &LevelSelection::LoadLevelBtn);
  t.field("LockImage", &LevelSelection::LockImage);
  t.field("LevelName", &LevelSelection::LevelName);
}

void LevelSelection::awake() {
  eng::PrefStore& prefs = world().prefs();
  if (!prefs.hasKey(keys::CurrentLevel.name)) prefs.setInt(keys::CurrentLevel.name, 1);
  // The key of level 2 stands for the whole set: when it is absent, levels 1 to 10 are written as
  // locked and level 1 is then opened. When it is present, no unlock flag is touched.
  if (!prefs.hasKey(keys::UnlockLevel(2))) {
    for (int i = 1; i <= kCards; ++i) prefs.setInt(keys::UnlockLevel(i), 0);
    prefs.setInt(keys::UnlockLevel(1), 1);
  }
}

void LevelSelection::start() { world().prefs().setInt(keys::CurrentLevel.name, 1); }

void LevelSelection::onClickLevel(int Level_No) {
  eng::PrefStore& prefs = world().prefs();
  bool open = prefs.getInt(keys::UnlockLevel(Level_No)) == 1 ||
              (followsLevelButtons && level_locks::levelUnlocked(prefs, Level_No));
  shown_ = Level_No;
  open_ = open;
  if (eng::Object* lock = LockImage.get()) lock->setActive(!open);
  if (eng::Button* b = LoadLevelBtn.get()) b->interactable = open;
  if (open) prefs.setInt(keys::CurrentLevel.name, Level_No);
  // The choice is already recorded by now, so a level without a picture can still be played; only
  // its picture and name are left unchanged. Level 1 uses index 0.
  if (Level_No < 1 || size_t(Level_No) > LevelImages.size()) return;
  if (eng::Image* img = LoadLevelBtn ? LoadLevelBtn->object().get<eng::Image>() : nullptr)
    img->sprite = LevelImages[size_t(Level_No - 1)];
  if (eng::Text* name = LevelName.get()) name->text = texts::format("levels.level", {{"level", std::to_string(Level_No)}});
}

void LevelSelection::onClickBack() {
  if (auto* m = object().get<MenuScene>()) m->ShowMenu();
}

// Mode 0 is refused along with a locked card, before anything is written.
void LevelSelection::OnClickNext() {
  // The level played is the card the player is looking at, never an earlier choice.
  if (!open_ || level_locks::modeOf(shown_) == 0) return;
  world().prefs().setInt(keys::Mode.name, level_locks::modeOf(shown_));  // completion credits its mode
  if (auto* s = object().get<SelectLevel>()) {
    s->OnClickLevel(shown_);
    return;
  }
  // Without a level selector the static level is set directly, before the delayed scene load is
  // started.
  SelectLevel::CurrentLevel = shown_;
  if (auto* m = object().get<MenuScene>()) m->LoadGamePlay();
}
