/*
 * Runs the coin balance, the truck showroom and the bulk unlock offers on top of the preference
 * store. Browsing moves Index and ends in ShowStoreElement, whose CheckBuyStatus reads the lock
 * key and sets isBuy; Buy then uses that to choose between paying and selecting. Offers go through
 * purchase, which takes the coins, writes the offer's keys and then changes the menu, following
 * one row of the purchaseOf table. Flags stored by those rows are picked up by update, which
 * switches the bought offers off. Balance changes end in setBalance, which also refreshes the
 * texts.
 */
#include "game/store/StoreManager.h"

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/MenuScene.h"
#include "game/menu/SelectLevel.h"
#include "game/presentation/CamMovement.h"
#include "game/progress/keys.h"
#include "game/store/coin_balance.h"
#include "game/store/store_keys.h"
#include "game/ui/button_state.h"

namespace {
// An entry name in the word table, like the other "store." constants; showMessage translates it.
// kNotEnoughCoinsLog is plain text for the log.
constexpr const char* kPurchased = "store.purchased";
constexpr const char* kNotEnoughCash = "store.not_enough_cash";
constexpr const char* kNotEnoughCoinsLog = "Not Enough Coins!";
constexpr const char* kWatchToGetCash = "store.watch_to_get_cash";
constexpr float kTruckButtonsDelay = 2;
constexpr float kLevelsButtonDelay = 3;
constexpr float kWinterLockDelay = 2;
// The key holds the highest completed level, so 14 leaves level 15 open as the next one; winter
// starts at 16.
constexpr int kSummerAllDone = 14;  // "levels" value that opens every summer level
constexpr int kWinterAllDone = 30;
// Tags of the scene objects that the timed calls reach.
constexpr const char* kTagAllTrucks = "alltrucks";
constexpr const char* kTagAllLevels = "AllLevels";
constexpr const char* kTagLockWinter = "lockwinter";
// The balance the store's display sees when "TotalCash" is absent: the first-run 100.
constexpr int kShownWhenAbsent = 100;
}  // namespace

void StoreManager::reflect(eng::TypeBuilder<StoreManager>& t) {
  t.method("Next", &StoreManager::Next);
  t.method("Previous", &StoreManager::Previous);
  t.method("Buy", &StoreManager::Buy);
  t.method("UnlockTruck", &StoreManager::UnlockTruck);
  t.method("changecolor", &StoreManager::changecolor);
  t.method("BackToMenu", &StoreManager::BackToMenu);
  t.method("UpdateCash", &StoreManager::UpdateCash);
  t.method("ShowStoreElement", &StoreManager::ShowStoreElement);
  t.method("HideStoreElement", &StoreManager::HideStoreElement);
  t.method("CheckBuyStatus", &StoreManager::CheckBuyStatus);
  t.method("CreatePlayerPrefabs", &StoreManager::CreatePlayerPrefabs);
  t.method("UnlockAllTruckPanel", &StoreManager::UnlockAllTruckPanel);
  t.method("UnlockAllTruck", &StoreManager::UnlockAllTruck);
  t.method("UnLock1st2Trucks", &StoreManager::UnLock1st2Trucks);
  t.method("UnLocklast2Trucks", &StoreManager::UnLocklast2Trucks);
  t.method("UnLockalllevelsPanel", &StoreManager::UnLockalllevelsPanel);
  t.method("UnLockAllLevels", &StoreManager::UnLockAllLevels);
  t.method("UnLockSummerMode", &StoreManager::UnLockSummerMode);
  t.method("UnLockWinterMode", &StoreManager::UnLockWinterMode);
  t.method("UnLockWinterlock", &StoreManager::UnLockWinterlock);
  t.method("truckbuyButton", &StoreManager::truckbuyButton);
  t.method("LevelsButtonFals", &StoreManager::LevelsButtonFals);
  t.method("UnLockWinter", &StoreManager::UnLockWinter);
  t.method("DailyReward", &StoreManager::DailyReward);
  t.method("AddCashWatchVideo", &StoreManager::AddCashWatchVideo);
  t.method("RewardForWatchVideo", &StoreManager::RewardForWatchVideo);
  t.method("RewardForWatchVideo2", &StoreManager::RewardForWatchVideo2);
  t.staticField("truckcolor", &StoreManager::truckcolor);
  t.field("_TotalCash", &StoreManager::_TotalCash);
  t.field("Index", &StoreManager::Index);
  t.field("OldIndex", &StoreManager::OldIndex);
  t.field("isBuy", &StoreManager::isBuy);
  t.field("TotalCash", &StoreManager::TotalCash);
  t.field("_NameText", &StoreManager::_NameText);
  t.field("_PriceText", &StoreManager::_PriceText);
  t.field("btnBuy", &StoreManager::btnBuy);
  t.field("LockImage", &StoreManager::LockImage);
  t.field("_DialoguePanel", &StoreManager::_DialoguePanel);
  t.field("CostmizationPannel", &StoreManager::CostmizationPannel);
  t.field("Cam", &StoreManager::Cam);
  t.field("truck1", &StoreManager::truck1);
  t.field("alltrucksButoon", &StoreManager::alltrucksButoon);
  t.field("winterBtn", &StoreManager::winterBtn);
  // Gives the exact integer on show, where the _TotalCash field holds a float copy.
  t.property("shownCash", [](const StoreManager& s) { return eng::Value(s.shownCash_); });
  t.property("elementCount", [](const StoreManager& s) { return eng::Value(int(s.StoreElements.size())); });
}

MenuScene* StoreManager::menu() { return MenuScene::instance.get(); }

void StoreManager::awake() { instance = this; }

void StoreManager::start() {
  // Only the showroom resets the paint and seeds the keys: the gameplay scene's store
  // must leave the paint chosen in the menu alone.
  if (hasShowroom()) {
    // truckcolor is static, so its value carries over to the next scene's store, whose update
    // paints from it.
    truckcolor = 0;
    // Has to come before ShowStoreElement below, which reads the lock key of the truck on show.
    CreatePlayerPrefabs();
  }
  reloadBalance(kShownWhenAbsent);
  ShowStoreElement();
}

// A flag is on only when its stored text is exactly "true"; any other text leaves it off.
const StoreManager::UnlockFlags& StoreManager::unlockFlags() {
  return flags_.get(world().prefs(), [](const eng::PrefStore& prefs) {
    const auto on = [&](const auto& key) { return prefs.getString(key.name) == keys::kTrue; };
    return UnlockFlags{on(keys::AllTrucks), on(keys::AllLevels), on(keys::AllLevelsButton),
                       on(keys::AllLevelsButton2), on(keys::AllTruckButton)};
  });
}

void StoreManager::update() {
  // Repaints only when the wanted texture differs from the current one, so the material's version
  // does not rise on every frame. A colour without a texture leaves the paint alone.
  if (ui::activeInHierarchy(truck1.get()) && truckmaterial && truckcolor >= 0 &&
      size_t(truckcolor) < trucktextures.size() && truckmaterial->mainTexture != trucktextures[size_t(truckcolor)]) {
    truckmaterial->mainTexture = trucktextures[size_t(truckcolor)];
    ++truckmaterial->version;
  }
  // The paint panel belongs to the first truck alone.
  ui::setActive(CostmizationPannel.get(), Index == 0);

  MenuScene* m = menu();
  const UnlockFlags& f = unlockFlags();
  // Checked on every frame, so a bought offer goes off again even if other code shows it. Shop
  // children 0 and 1 are the two truck packs, 2 the summer offer and 3 the winter offer, the same
  // positions purchaseOf uses.
  if (f.allTrucks) {
    switchOffShopChild(0);
    switchOffShopChild(1);
    ui::switchOff(alltrucksButoon.get());
  }
  if (f.allLevels) {
    switchOffShopChild(2);
    switchOffShopChild(3);
  }
  if (f.allLevelsButton) {
    switchOffShopChild(2);
    if (m) ui::switchOff(m->allLevelsButton.get());
  }
  if (f.allLevelsButton2) {
    switchOffShopChild(3);
    if (m) ui::switchOff(m->allLevelsButton.get());
  }
  if (f.allTruckButton) ui::switchOff(alltrucksButoon.get());
}

// ---- balance ----

void StoreManager::setBalance(int coinsNow) {
  // The texts are built from this integer, because a float no longer holds every whole number
  // above 16777216.
  shownCash_ = coinsNow;
  _TotalCash = float(coinsNow);
  refreshBalanceTexts();
}

// The `absent` argument is the balance assumed when "TotalCash" is missing.
void StoreManager::reloadBalance(int absent) { setBalance(coins::read(world().prefs(), absent)); }

void StoreManager::refreshBalanceTexts() {
  std::string s = std::to_string(shownCash_);
  for (auto& t : TotalCash)
    if (eng::Text* text = t.get()) text->text = s;
}

void StoreManager::UpdateCash() { reloadBalance(kShownWhenAbsent); }

// coins::add returns the new balance, which goes straight to the display without a second read.
void StoreManager::grant(int amount) { setBalance(coins::add(world().prefs(), amount, kShownWhenAbsent)); }

// ---- showroom ----

void StoreManager::CreatePlayerPrefabs() { store_keys::createFirstRunKeys(world().prefs(), int(StoreElements.size())); }

void StoreManager::Next() {
  if (!hasShowroom()) return;
  // Remembered before Index moves, because HideStoreElement switches off the truck at OldIndex;
  // otherwise the previous truck would stay visible beside the new one.
  OldIndex = Index;
  // Wraps at the end: with five trucks, index 4 goes to 0, and Previous goes from 0 to 4.
  Index = Index >= int(StoreElements.size()) - 1 ? 0 : Index + 1;
  ShowStoreElement();
}

void StoreManager::Previous() {
  if (!hasShowroom()) return;
  OldIndex = Index;
  Index = Index <= 0 ? int(StoreElements.size()) - 1 : Index - 1;
  ShowStoreElement();
}

void StoreManager::HideStoreElement() {
  if (OldIndex >= 0 && size_t(OldIndex) < StoreElements.size())
    ui::setActive(StoreElements[size_t(OldIndex)]._Element.get(), false);
  if (eng::Text* t = _NameText.get()) t->text.clear();
  if (eng::Text* t = _PriceText.get()) t->text.clear();
}

void StoreManager::ShowStoreElement() {
  // An empty store or a bad index returns before anything is hidden, so the display stays as it
  // was.
  if (Index < 0 || size_t(Index) >= StoreElements.size()) return;
  // Must precede switching the new truck on. With a single truck OldIndex equals Index, and the
  // reverse order would hide the truck just shown.
  HideStoreElement();
  const StoreElement& e = StoreElements[size_t(Index)];
  if (eng::Text* t = _NameText.get()) t->text = e._Name;
  if (eng::Text* t = _PriceText.get()) t->text = coins::formatGeneral(e._Price);
  ui::setActive(e._Element.get(), true);
  if (CamMovement* cam = Cam.get()) cam->target = e._Element;
  CheckBuyStatus();
}

// Ownership comes from the store each time, and only the value 1 counts as owned. The button's
// child 0 shows while the truck is locked, child 1 once it is owned.
void StoreManager::CheckBuyStatus() {
  bool owned = world().prefs().getInt(keys::PlayerLock(Index)) == 1;
  eng::Object* button = btnBuy ? &btnBuy->object() : nullptr;
  ui::setActive(button ? button->child(0) : nullptr, !owned);
  ui::setActive(button ? button->child(1) : nullptr, owned);
  ui::setActive(LockImage ? &LockImage->object() : nullptr, !owned);
  isBuy = !owned;
}

void StoreManager::Buy() {
  // The cast turns a negative Index into a huge number, so this one test rejects both ends.
  if (!hasShowroom() || size_t(Index) >= StoreElements.size()) return;
  eng::PrefStore& prefs = world().prefs();
  // One button does two jobs: the first press buys a locked truck, and a further press on the
  // owned truck selects it and opens the level selection.
  if (isBuy) {
    long long price = coins::wholeCoins(StoreElements[size_t(Index)]._Price);
    if (coins::spend(prefs, price, kShownWhenAbsent)) {
      reloadBalance(kShownWhenAbsent);
      // Stored before ShowStoreElement, whose CheckBuyStatus reads this key back; in the other
      // order the button would still offer the truck for sale.
      prefs.setInt(keys::PlayerLock(Index), 1);
      ShowStoreElement();
      showMessage(kPurchased);
    } else {
      world().log().write(kNotEnoughCoinsLog);
      showMessage(kNotEnoughCash);
    }
    return;
  }
  prefs.setInt(keys::SelectedPlayer.name, Index);
  if (MenuScene* m = menu()) {
    ui::setActive(m->LevelSelectionPanel.get(), true);
    ui::setActive(m->StorePanel.get(), false);
  }
}

void StoreManager::showUnlockedOnButton() {
  if (eng::Image* img = btnBuy ? btnBuy->object().get<eng::Image>() : nullptr; img && NextImage) img->sprite = NextImage;
  ui::setActive(LockImage ? &LockImage->object() : nullptr, false);
}

// Gives the truck on show without touching the balance, and selects it at once, which Buy leaves
// to a second press.
void StoreManager::UnlockTruck() {
  if (!hasShowroom()) return;
  eng::PrefStore& prefs = world().prefs();
  prefs.setInt(keys::SelectedPlayer.name, Index);
  showUnlockedOnButton();
  prefs.setInt(keys::PlayerLock(Index), 1);
  ShowStoreElement();
  showMessage(kPurchased);
  isBuy = false;
}

void StoreManager::changecolor(int i) {
  // An index without a texture would reach the gameplay truck's texture list too.
  if (i < 0 || size_t(i) >= trucktextures.size()) return;
  truckcolor = i;
}

void StoreManager::BackToMenu() {
  // ShowMenu is called on the MenuScene of this same object, while the camera is reached through
  // the shared instance; either may be missing without stopping the other.
  if (auto* m = object().get<MenuScene>()) m->ShowMenu();
  if (MenuScene* m = menu()) ui::setActive(m->MainCam.get(), true);
}

void StoreManager::showMessage(const std::string& msg) {
  // Ends the routine of an earlier message. Its timer would otherwise close the panel while the
  // new message is still within its own time.
  stopAllRoutines();
  startRoutine(ShowDialogue(texts::get(msg), false));  // `msg` names an entry of the word table
}

eng::Routine StoreManager::ShowDialogue(std::string msg, bool watchVideo) {
  (void)watchVideo;
  eng::Object* panel = _DialoguePanel.get();
  if (!panel) co_return;
  panel->setActive(true);
  if (auto* text = panel->getInChildren<eng::Text>(true)) text->text = msg;
  co_await eng::WaitSeconds{kMessageSeconds};
  // Fetched again because the panel may be gone after the wait, which would leave the earlier
  // pointer stale.
  if (eng::Object* p = _DialoguePanel.get()) p->setActive(false);
}

// ---- truck offers ----

void StoreManager::markOwned(int truck) { world().prefs().setInt(keys::PlayerLock(truck), 1); }

// Marks the truck on show as owned in addition to those the offer names. Without a showroom there
// is no such truck, so nothing happens.
void StoreManager::afterTruckUnlock() {
  if (!hasShowroom()) return;
  showUnlockedOnButton();
  markOwned(Index);
}

// `i` is a position among ShopPanel's children, so reordering them in the scene means changing the
// numbers in update and purchaseOf.
void StoreManager::switchOffShopChild(size_t i) {
  MenuScene* m = menu();
  eng::Object* shop = m ? m->ShopPanel.get() : nullptr;
  ui::switchOff(shop ? shop->child(i) : nullptr);
}

void StoreManager::UnlockAllTruckPanel() {
  if (MenuScene* m = menu()) ui::setActive(m->confermationForTrucks.get(), true);
}

void StoreManager::UnLockalllevelsPanel() {
  if (MenuScene* m = menu()) ui::setActive(m->confermationForLevels.get(), true);
}

void StoreManager::openSecondMode() {
  if (SelectLevel* s = SelectLevel::instance.get()) ui::setInteractable(s->WinterMode.get(), true);
}

// What a mode purchase does to the menu: the second mode opens, the level buttons show
// their new state and the mode's offers retire.
void StoreManager::openModes(MenuScene& m, size_t shopChild) {
  openSecondMode();
  SelectLevel* s = SelectLevel::instance.get();
  if (s) s->levelStatus();
  switchOffShopChild(shopChild);
  if (s) ui::setActive(s->winterLock.get(), false);
  ui::switchOff(m.allLevelsButton.get());
  ui::setActive(m.congratsPanel.get(), true);
  invoke(&StoreManager::UnLockWinter, kWinterLockDelay);
}

// One row per offer. Effects on the store and on the menu are kept apart because a purchase
// without a menu still has to be recorded. Both are plain function pointers, so the table's
// lambdas capture nothing and receive the manager as an argument.
struct StoreManager::Purchase {
  // A pointer to member names the panel's field, not a panel, so the static table stays valid when
  // the menu is replaced.
  eng::ObjectRef MenuScene::*confirmation;  // closed when the coins fall short, or none
  bool logShortfall;
  void (*stored)(StoreManager&);              // effects on the preference store
  void (*onMenu)(StoreManager&, MenuScene&);  // effects on the menu's objects
};

const StoreManager::Purchase& StoreManager::purchaseOf(offers::Offer o) {
  using offers::Offer;
  // The truck packs differ only in their trucks and the shop button they retire.
  static constexpr auto truckPack = [](StoreManager& s, int first, const char* key) {
    // Each pack covers two neighbours: `first` 1 gives trucks 1 and 2, `first` 3 gives 3 and 4.
    s.markOwned(first);
    s.markOwned(first + 1);
    s.afterTruckUnlock();
    // Both packs pass the AllTruckButton key, so buying either one makes update retire
    // alltrucksButoon.
    s.world().prefs().setString(key, keys::kTrue);
  };
  static constexpr auto truckPackOnMenu = [](StoreManager& s, MenuScene& m, size_t shopChild) {
    s.switchOffShopChild(shopChild);
    ui::setActive(m.congratsPanel.get(), true);
    // Refreshes the button and lock image from the lock keys that truckPack has just written.
    s.ShowStoreElement();
    s.showMessage(kPurchased);
    s.isBuy = false;
  };
  static const Purchase table[] = {
      {&MenuScene::confermationForTrucks, true,
       [](StoreManager& s) {
         for (int truck = 1; truck <= 4; ++truck) s.markOwned(truck);
         s.afterTruckUnlock();
         s.world().prefs().setString(keys::AllTrucks.name, keys::kTrue);
       },
       [](StoreManager& s, MenuScene& m) {
         ui::setActive(m.congratsPanel.get(), true);
         s.invoke(&StoreManager::truckbuyButton, kTruckButtonsDelay);
         s.ShowStoreElement();
         s.showMessage(kPurchased);
         s.isBuy = false;
       }},
      {nullptr, true, [](StoreManager& s) { truckPack(s, 1, keys::AllTruckButton.name); },
       [](StoreManager& s, MenuScene& m) { truckPackOnMenu(s, m, 0); }},
      {nullptr, true, [](StoreManager& s) { truckPack(s, 3, keys::AllTruckButton.name); },
       [](StoreManager& s, MenuScene& m) { truckPackOnMenu(s, m, 1); }},
      {&MenuScene::confermationForLevels, false,
       [](StoreManager& s) {
         eng::PrefStore& prefs = s.world().prefs();
         // Overwrites whatever progress was stored; the levels open because they count as
         // completed, not through a separate lock.
         prefs.setInt(keys::Levels.name, kSummerAllDone);
         prefs.setInt(keys::Levels2.name, kWinterAllDone);
         // This exact text means that winter is open, so its spelling has to stay as it is.
         prefs.setString(keys::LockWinter.name, keys::kFalsButton);
         prefs.setString(keys::AllLevels.name, keys::kTrue);
         prefs.setInt(keys::Unlocked.name, 1);
         s.world().log().write("You purchase all levels ok ");
       },
       [](StoreManager& s, MenuScene& m) {
         s.openSecondMode();
         SelectLevel* sel = SelectLevel::instance.get();
         if (sel) sel->levelStatus();
         s.invoke(&StoreManager::LevelsButtonFals, kLevelsButtonDelay);
         ui::setActive(m.congratsPanel.get(), true);
         if (sel) ui::setActive(sel->winterLock.get(), false);
         ui::setActive(s.winterBtn.get(), false);
       }},
      {nullptr, false,
       [](StoreManager& s) {
         eng::PrefStore& prefs = s.world().prefs();
         // Buying summer opens the winter mode too, but Levels2 is untouched, so progress within
         // winter stays what it was.
         prefs.setInt(keys::Levels.name, kSummerAllDone);
         prefs.setString(keys::AllLevelsButton.name, keys::kTrue);
         prefs.setString(keys::LockWinter.name, keys::kFalsButton);
       },
       [](StoreManager& s, MenuScene& m) { s.openModes(m, 2); }},
      {nullptr, false,
       [](StoreManager& s) {
         eng::PrefStore& prefs = s.world().prefs();
         prefs.setInt(keys::Unlocked.name, 1);
         // The reverse of the row above: winter counts as completed to level 30 and the summer
         // progress is left alone.
         prefs.setInt(keys::Levels2.name, kWinterAllDone);
         prefs.setString(keys::AllLevelsButton2.name, keys::kTrue);
         prefs.setString(keys::LockWinter.name, keys::kFalsButton);
       },
       [](StoreManager& s, MenuScene& m) {
         ui::setActive(s.winterBtn.get(), false);
         s.openModes(m, 3);
       }},
      {nullptr, false, [](StoreManager& s) { s.world().prefs().setString(keys::LockWinter.name, keys::kFalsButton); },
       [](StoreManager& s, MenuScene&) {
         // This offer opens the mode alone: no progress key changes and no offer flag is set, so
         // update retires nothing for it.
         s.openSecondMode();
         ui::setActive(s.world().findWithTag(kTagLockWinter), false);
       }},
  };
  // Catches a missing or extra row but not a wrong order; rows must follow the order of the Offer
  // values, since the value is the index below.
  static_assert(std::size(table) == size_t(Offer::Count), "one purchase per offer");
  return table[size_t(o)];
}

void StoreManager::purchase(offers::Offer o) {
  const Purchase& p = purchaseOf(o);
  // The same assumed balance serves the payment and the reload, so the display agrees with what
  // was charged. An offer with 0 here cannot draw on the first-run 100 that the store shows.
  const int absent = offers::terms(o).absentBalance;
  MenuScene* m = menu();
  // When the coins fall short, this branch returns before any unlock key is written; only panels
  // change and, for some offers, a log line appears.
  if (!coins::spend(world().prefs(), offers::price(o), absent)) {
    if (m && p.confirmation) ui::setActive((m->*p.confirmation).get(), false);
    if (p.logShortfall) world().log().write(kNotEnoughCoinsLog);
    if (m) ui::setActive(m->NotEnoughCoins.get(), true);
    return;
  }
  // Comes before the menu step, which reads part of it back: ShowStoreElement takes the lock state
  // from the keys stored here.
  p.stored(*this);
  reloadBalance(absent);
  // Without a menu the purchase is still paid and stored; only the visible changes are left out.
  if (m) p.onMenu(*this, *m);
}

void StoreManager::truckbuyButton() {
  ui::switchOff(world().findWithTag(kTagAllTrucks));
  ui::switchOff(alltrucksButoon.get());
  // The menu is looked up now, not passed from the purchase, because this runs about two seconds
  // later.
  if (MenuScene* m = menu()) ui::switchOff(m->allTrucksButton.get());
}

void StoreManager::LevelsButtonFals() { ui::switchOff(world().findWithTag(kTagAllLevels)); }

// Acts only while the level selection's own winter lock is visible, and then hides the object
// carrying the tag.
void StoreManager::UnLockWinter() {
  SelectLevel* s = SelectLevel::instance.get();
  if (s && ui::activeInHierarchy(s->winterLock.get()))
    ui::setActive(world().findWithTag(kTagLockWinter), false);
}

// ---- grants ----

void StoreManager::DailyReward() {
  // Records the claim, as does the button disabled below; the method itself pays on every call.
  world().prefs().setString(keys::DailyReward.name, keys::kFalse);
  grant(offers::kDailyReward);
  MenuScene* m = menu();
  if (eng::Button* b = m ? eng::firstButton(m->DailyRewardButton.get()) : nullptr) {
    b->interactable = false;
    if (auto* anim = b->object().get<eng::Animator>()) anim->setEnabled(false);
  }
}

// Only shows the prompt; the coins come from the two reward methods below, which differ in their
// amount.
void StoreManager::AddCashWatchVideo() { showMessage(kWatchToGetCash); }

void StoreManager::RewardForWatchVideo() { grant(offers::kVideoReward); }

void StoreManager::RewardForWatchVideo2() { grant(offers::kVideoReward2); }
