// The menu's 2D panels and the references the controller's components keep to them.
// Layout (positions, sizes) is the window's business; this file only builds the tree.
#include <string_view>

#include "content/menu/menu_scene.h"
#include "content/menu/level_card.h"
#include "content/menu/level_page.h"
#include "content/menu/level_stars.h"
#include "content/menu/lock_icon.h"
#include "content/menu/ghost_switch.h"
#include "content/menu/menu_settings.h"
#include "content/menu/settings_panel.h"
#include "content/menu/settings_readout.h"
#include "content/menu/store_badge.h"
#include "content/ui_kit.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/DisplayNative.h"
#include "game/ads/RectangleBanner.h"
#include "game/menu/LevelScroller.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MenuScene.h"
#include "game/menu/SelectLevel.h"
#include "game/presentation/CameraDragger.h"
#include "game/presentation/look_adjusters.h"
#include "game/progress/QualitySelector.h"
#include "game/progress/control_settings.h"
#include "game/store/BuyCoins.h"
#include "game/store/StoreManager.h"
#include "game/store/offers.h"
#include "game/ui/text_effects.h"
#include "game/ui/texts.h"

namespace content {
namespace {

using namespace ui_kit;
using texts::tr;

// Component names for button listeners. Target and operation are both passed as strings, so
// renaming a component or one of its operations has to be repeated here by hand; the compiler does
// not check the match.
constexpr const char* kMenu = "MenuScene";
constexpr const char* kLevels = "SelectLevel";
constexpr const char* kStore = "StoreManager";
constexpr const char* kQuality = "QualitySelector";

// What every panel builder needs, passed along as one argument. It holds references only and lives
// on the stack of buildMenuUi(), so nothing built here may keep a pointer to it. The three button
// helpers differ just in the controller component that receives the press.
struct Ctx {
  eng::World& w;
  eng::Object& controller;
  MenuScene& menu;
  SelectLevel& levels;
  StoreManager& store;
  eng::Button& menuButton(const std::string& name, eng::Object& parent, const texts::Line& label,
                          const std::string& method, eng::Value arg = {}) {
    return button(w, name, &parent, label, &controller, kMenu, method, std::move(arg));
  }
  eng::Button& levelsButton(const std::string& name, eng::Object& parent, const texts::Line& label,
                            const std::string& method, eng::Value arg = {}) {
    return button(w, name, &parent, label, &controller, kLevels, method, std::move(arg));
  }
  eng::Button& storeButton(const std::string& name, eng::Object& parent, const texts::Line& label,
                           const std::string& method, eng::Value arg = {}) {
    return button(w, name, &parent, label, &controller, kStore, method, std::move(arg));
  }
  // Called for the main menu and again for the truck store, so TotalCash ends up with two texts,
  // and a change of the balance has to reach both. The names "Coins" and "CoinIcon" are the ones
  // menu_layout.cpp looks up in either panel.
  void balanceText(eng::Object& parent) {
    store.TotalCash.push_back(&text(w, "Coins", &parent, "0", look::kHeading));
    icon(w, "CoinIcon", &parent, "icon_coin", 0xffc83cff);
  }
};

// Builds the first panel and hands the menu component the objects it refers to later. Presses go
// to two components: the daily reward and the two bulk offers call the store, the other buttons
// call the menu.
void mainMenu(Ctx& c, eng::Object& canvas) {
  eng::Object& p = panel(c.w, "MenuPanel", &canvas);
  c.menu.MenuPanel = &p;
  text(c.w, "Title", &p, tr("menu.title"), 64);
  c.balanceText(p);
  c.menuButton("PlayButton", p, tr("menu.play"), "OnclickPlay").object().get<eng::Image>()->color = look::kPrimary;
  c.menuButton("StoreButton", p, tr("menu.store"), "OnclickStore");
  withIcon(c.w, c.menuButton("SettingButton", p, tr("menu.settings"), "OnClickSetting"), "icon_settings");
  c.menuButton("ShopButton", p, tr("menu.shop"), "OnClickShop");
  c.menuButton("FreeCashButton", p, tr("menu.free_coins"), "FreeCash");
  // The press goes to the store, yet the menu component keeps the reference to the button object,
  // so both components have a hand in this one widget.
  eng::Button& daily = c.storeButton("DailyRewardButton", p, tr("menu.daily_reward"), "DailyReward");
  daily.object().add<eng::Animator>().play("pulse");
  c.menu.DailyRewardButton = &daily.object();
  // The price is put into the label while the menu is being built. This button calls
  // UnlockAllTruckPanel; UnlockAllTruck itself is wired to YES in the ConfirmTrucks card that
  // overlays() builds. The all-levels button below is split from ConfirmLevels in the same way.
  eng::Button& allTrucks = c.storeButton("AllTrucksButton", p, tr("offer.all_trucks", {{"price", offers::priceText(offers::Offer::AllTrucks)}}), "UnlockAllTruckPanel");
  allTrucks.object().setTag("alltrucks");
  c.menu.allTrucksButton = &allTrucks.object();
  eng::Button& allLevels = c.storeButton("AllLevelsButton", p, tr("offer.all_levels", {{"price", offers::priceText(offers::Offer::AllLevels)}}), "UnLockalllevelsPanel");
  allLevels.object().setTag("AllLevels");
  c.menu.allLevelsButton = &allLevels.object();
  c.menuButton("PrivacyButton", p, tr("menu.privacy"), "OnClickPrivacy");
  c.menuButton("MoreGamesButton", p, tr("menu.more_games"), "OnClickMoreGames");
  c.menuButton("RateUsButton", p, tr("menu.rate_us"), "OnClicRateUs");
  // The one button of this panel that sends an argument with its press.
  c.menuButton("CrossPromoButton", p, tr("menu.new_game"), "OnClickCrossPromo", 0);
  c.menuButton("QuitButton", p, tr("menu.quit"), "ShowQuit");
}

// The music and effects switches, and the controls card opened from the settings card.
void settingsControls(Ctx& c, eng::Object& p) {
  // The component sits on the settings card itself, so the listeners below target `p`, even those
  // of buttons inside the nested controls card.
  auto& panel = p.add<SettingsPanel>();
  auto own = [&](eng::Object& parent, const std::string& name, const texts::Line& label, const std::string& method,
                 eng::Value arg = {}) -> eng::Button& {
    return button(c.w, name, &parent, label, &p, "SettingsPanel", method, std::move(arg));
  };
  // Relies on the button helper making the label the button's first child. A button that gets
  // another child in front of its label would break each caller of this lambda.
  auto labelOf = [](eng::Button& b) { return b.object().child(0)->get<eng::Text>(); };
  // The panel keeps pointers to these labels so that their wording can follow the switch; the
  // "off" text is just what they start with.
  panel.musicLabel = labelOf(own(p, "MusicAudioButton", texts::get("settings.music_off"), "ToggleMusicAudio"));
  panel.effectsLabel = labelOf(own(p, "EffectsAudioButton", texts::get("settings.effects_off"), "ToggleEffectsAudio"));
  own(p, "ControlsButton", tr("settings.controls"), "ShowControls");

  // The ui_kit:: prefix is required: the new variable is already in scope inside its own
  // initialiser, so a plain card(...) would name the variable and not the function.
  eng::Object& card = ui_kit::card(c.w, "ControlsCard", &p, false);
  panel.controlsCard = &card;
  text(c.w, "Title", &card, tr("controls.title"), 36);
  text(c.w, "SensitivityTitle", &card, tr("controls.sensitivity"), look::kSmall).color = look::kTextDim;
  own(card, "SensitivityDown", "-", "SensitivityDown");
  panel.sensitivityText = &text(c.w, "SensitivityValue", &card, "100 %");
  own(card, "SensitivityUp", "+", "SensitivityUp");
  text(c.w, "HudScaleTitle", &card, tr("controls.hud_size"), look::kSmall).color = look::kTextDim;
  own(card, "HudScaleDown", "-", "HudScaleDown");
  panel.hudScaleText = &text(c.w, "HudScaleValue", &card, "100 %");
  own(card, "HudScaleUp", "+", "HudScaleUp");
  panel.leftHandedLabel = labelOf(own(card, "LeftHandedButton", texts::get("controls.left_handed_off"), "ToggleLeftHanded"));
  text(c.w, "KeysTitle", &card, tr("controls.keys"), look::kSmall).color = look::kTextDim;
  // The index ties three things together: the argument sent to Rebind, the action in kActions and
  // the position in bindLabels, so bindLabels[i] must stay the label of action i. The object name
  // is "Bind" plus the action's label, and menu_layout.cpp lists those names one by one, so a new
  // or renamed action needs an entry there too.
  for (int i = 0; i < controls::kActionCount; ++i) {
    eng::Button& b = own(card, std::string("Bind") + controls::kActions[size_t(i)].label, texts::get(controls::kActions[size_t(i)].textKey), "Rebind", i);
    labelOf(b)->fontSize = look::kSmall;
    panel.bindLabels.push_back(labelOf(b));
  }
  labelOf(own(card, "RestoreKeysButton", tr("controls.default_keys"), "RestoreKeys"))->fontSize = look::kSmall;
  panel.message = &text(c.w, "Message", &card, "", look::kSmall);
  own(card, "DoneButton", tr("controls.done"), "HideControls").object().get<eng::Image>()->color = look::kPrimary;
}

// Valid only after settingsControls() has run on this card, since that call adds the component and
// the result is dereferenced here without a test.
SettingsPanel& settingsOf(eng::Object& settingsCard) { return *settingsCard.get<SettingsPanel>(); }

// Builds the settings card and the quality question. The components are spread over two objects:
// QualitySelector and GhostSwitch go on the controller, SettingsReadout and SettingsPanel on the
// card, and each button has to name the object that carries its component.
void settings(Ctx& c, eng::Object& canvas) {
  eng::Object& p = card(c.w, "SettingPanel", &canvas, false);
  c.menu.SettingPanel = &p;
  text(c.w, "Title", &p, tr("settings.title"), 36);
  eng::Button& sound = c.menuButton("MusicButton", p, texts::get("settings.sound_on"), "music");
  c.menu.Musicbtn = sound.object().get<eng::Image>();
  // Index 0 is the sound-on picture and index 1 the sound-off one; the button starts with index 0,
  // in step with its "sound on" label.
  c.menu.MusicSoundOnOff = {sprite("sound_on", 0x40c060ff), sprite("sound_off", 0x808080ff)};
  sound.object().get<eng::Image>()->sprite = c.menu.MusicSoundOnOff[0];
  // Graphics quality: the three levels that change light, shadows and distances.
  auto& quality = c.controller.add<QualitySelector>();
  // The words stand for quality levels 0, 2 and 4, not 0, 1 and 2: pressing MEDIUM sends 2. One
  // table feeds the card's buttons, the readout and the question dialog, so they can't disagree.
  // The words also end the object names, such as "QualityLOW", that menu_layout.cpp looks up.
  const std::pair<const char*, int> levels[] = {{"LOW", 0}, {"MEDIUM", 2}, {"HIGH", 4}};
  // Keeps the object name apart from the displayed word, which is translated. Any name other than
  // LOW and MEDIUM falls through to the wording for high.
  auto qualityWord = [](std::string_view name) {
    return tr(name == "LOW" ? "settings.quality_low" : name == "MEDIUM" ? "settings.quality_medium" : "settings.quality_high");
  };
  auto& readout = p.add<SettingsReadout>();
  // Takes the label as child 0 before withIcon() works on the same button, so the lookup does not
  // depend on what that helper does to the children.
  readout.soundLabel = sound.object().child(0)->get<eng::Text>();
  withIcon(c.w, sound, "icon_sound");
  text(c.w, "QualityTitle", &p, tr("settings.graphics"), look::kSmall).color = look::kTextDim;
  for (auto [label, q] : levels) {
    eng::Button& b = button(c.w, std::string("Quality") + label, &p, qualityWord(label), &c.controller, kQuality, "SetQualityLevel", q);
    // These two lists run in parallel: qualityButtons[k] is the picture of the button that sets
    // qualityLevels[k]. With the table above, index 1 pairs the MEDIUM button with level 2. Always
    // append to both.
    readout.qualityButtons.push_back(b.object().get<eng::Image>());
    readout.qualityLevels.push_back(q);
  }
  // Has to come before settingsOf(p) below, which expects the SettingsPanel that this call adds.
  settingsControls(c, p);
  auto& ghost = c.controller.add<GhostSwitch>();
  ghost.label = button(c.w, "GhostButton", &p, texts::get("settings.ghost_off"), &c.controller, "GhostSwitch", "Toggle").object().child(0)->get<eng::Text>();
  // The label starts empty and is handed to the panel, which has the NextLanguage operation as
  // well.
  settingsOf(p).languageLabel =
      button(c.w, "LanguageButton", &p, "", &p, "SettingsPanel", "NextLanguage").object().child(0)->get<eng::Text>();
  c.menuButton("BackButton", p, tr("common.back"), "ShowMenu");

  // Offered once, on the first run; choosing a level closes it.
  eng::Object& dialog = card(c.w, "QualityDialog", &canvas, false);
  // The dialog's buttons reuse the names of those on the settings card. That works because the
  // layout looks each set up beneath its own parent.
  text(c.w, "Message", &dialog, tr("settings.quality_question"), 30);
  for (auto [label, q] : levels)
    button(c.w, std::string("Quality") + label, &dialog, qualityWord(label), &c.controller, kQuality, "SetQualityLevel", q);
  // The selector gets the whole dialog, so hiding this one object takes the question and its three
  // buttons with it.
  quality.QuaitySettingDB = &dialog;
}

// The text is called "Question" where the other dialogs have "Message"; the layout's dialog()
// places either name. OnClickNO also serves the shop's CloseButton and the NO buttons of both
// confirmation cards, so a change to it affects all of these.
void quitDialog(Ctx& c, eng::Object& canvas) {
  eng::Object& p = card(c.w, "QuitPanel", &canvas, false);
  c.menu.QuitPanel = &p;
  text(c.w, "Question", &p, tr("menu.quit_question"));
  c.menuButton("YesButton", p, tr("common.yes"), "OnClickYES");
  c.menuButton("NoButton", p, tr("common.no"), "OnClickNO");
}

// A level button: Button + Image, child 0 a frame, child 1 the number (hidden while locked).
eng::Object& levelButton(Ctx& c, eng::Object& list, int i, int level, const eng::SpritePtr& locked) {
  // `i` counts within the mode and `level` across both. The first winter button is therefore named
  // "Level1" and shows 1, but sends SelectLevel::kFirstWinterLevel when pressed.
  eng::Object& b = c.w.create("Level" + std::to_string(i + 1), &list);
  // The button starts fully locked: locked picture, not interactable, number hidden. Unlocking it
  // means changing all three; the lock mark and the stars then follow the interactable flag by
  // themselves.
  b.add<eng::Image>().sprite = locked;
  eng::Button& button = b.add<eng::Button>();
  button.interactable = false;
  button.addListener(&c.controller, kLevels, "OnClickLevel", level);
  // Frame and Number are created before Lock and Stars, which keeps them at children 0 and 1. Put
  // new children after them.
  c.w.create("Frame", &b).add<eng::Image>().color = 0xffffff40;
  eng::Object& number = c.w.create("Number", &b);
  number.add<eng::Text>().text = std::to_string(i + 1);
  number.setActive(false);
  eng::Object& lock = c.w.create("Lock", &b);
  lock.add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {56, 56});
  // The lock covers the middle of the button, so it is taken out of hit testing and does not catch
  // presses meant for the button; the star row below gets the same treatment.
  lock.get<eng::RectTransform>()->raycastTarget = false;
  lock.add<eng::Image>().sprite = std::make_shared<eng::Sprite>(eng::Sprite{"icon_lock", 0xc8ccd4ff});
  // LockIcon goes on the button and not on the lock, because it reads the Button of its own object
  // and must keep running while the lock is switched off.
  b.add<LockIcon>().icon = &lock;
  // The best stars won, under the number.
  auto& record = b.add<LevelStars>();
  // The number used for the record is the one sent to OnClickLevel, not the number on the button;
  // otherwise winter buttons would show the stars of summer levels.
  record.level = level;
  eng::Object& row = c.w.create("Stars", &b);
  row.add<eng::RectTransform>().place({0.5f, 0}, {0, 8}, {120, 34});
  row.get<eng::RectTransform>()->raycastTarget = false;
  for (int k = 0; k < 3; ++k) {
    eng::Image& star = icon(c.w, "Star" + std::to_string(k + 1), &row, "icon_star");
    // Centres lie at -38, 0 and 38, so stars 34 wide leave gaps of 4 and span 110 of the row's
    // 120. The stars and the lock get their places here, as menu_layout.cpp positions only the
    // frame and the number of a level button.
    star.object().get<eng::RectTransform>()->place({0.5f, 0.5f}, {float(k - 1) * 38, 0}, {34, 34});
    record.stars.push_back(&star);
  }
  // Hidden until LevelStars finds a record. That component sits on the button, so it still updates
  // while the row is inactive.
  row.setActive(false);
  record.row = &row;
  return b;
}

// Three pages of five level buttons with arrows (and swipes) between them, and the button
// that shows the mode's levels one card at a time.
void levelPages(Ctx& c, eng::Object& mode, eng::Object& list, eng::Object& cards, int modeNumber) {
  // The press goes to the LevelCard component on the shared card object; the mode number tells it
  // which of the two lists asked.
  button(c.w, "CardsButton", &mode, tr(content::card_text::kOpenCards), &cards, "LevelCard", "OpenMode", modeNumber);
  auto& scroller = mode.add<LevelScroller>();
  // PageSwipe looks for a LevelScroller on its own object, which is why it goes on `mode` beside
  // the one just added. While the card is showing, it ignores touches here and the card's own
  // PageSwipe takes them.
  mode.add<PageSwipe>().unlessShowing = &cards;
  // Whole-number division, so kLevelsPerMode has to be a multiple of kPerPage: with 5 a page, 15
  // levels give 3 pages, but 17 would also give 3 and the last two buttons would belong to none.
  // The layout names Page1 to Page3, so another count needs a change there too.
  const int pages = SelectLevel::kLevelsPerMode / LevelPage::kPerPage;
  for (int n = 0; n < pages; ++n) {
    eng::Object& page = c.w.create("Page" + std::to_string(n + 1), &mode);
    auto& layout = page.add<LevelPage>();
    layout.list = &list;
    // Index of the page's first button: page 2 has n = 1, starts at 5 and shows children 5 to 9 of
    // the list.
    layout.first = n * LevelPage::kPerPage;
    text(c.w, "PageText", &page, tr("levels.page", {{"page", std::to_string(n + 1)}, {"pages", std::to_string(pages)}}), look::kSmall)
        .color = look::kTextDim;
    page.setActive(n == 0);
    // layOut() moves just the buttons already in the list, so the list must be filled before
    // levelPages() is called. Each page places every button of the mode, its own in the row and
    // the rest off the screen, so the page laid out last decides what is seen.
    if (n == 0) layout.layOut();  // the list opens on its first page
    scroller.levels.push_back(&page);
  }
  button(c.w, "PreviousPage", &mode, "<", &mode, "LevelScroller", "OnClickPrevious");
  button(c.w, "NextPage", &mode, ">", &mode, "LevelScroller", "OnClickNext");
}

// One level at a time over the lists: the map picture, the level's facts, its lock, and
// PLAY, which starts exactly the level on the card. The card selector sits on the
// controller beside the menu, as its back and play operations expect.
eng::Object& levelCard(Ctx& c, eng::Object& levels) {
  namespace say = content::card_text;
  // Two components share the card. LevelSelection, on the controller, gets the name, lock,
  // pictures and play button; LevelCard, on the card object, gets the map, facts, stars and
  // arrows, and reaches the first through `selection`.
  auto& cards = c.controller.add<LevelSelection>();
  cards.followsLevelButtons = true;
  eng::Object& k = card(c.w, "LevelCard", &levels, false);
  auto& view = k.add<LevelCard>();
  // Without a LevelScroller on this object, PageSwipe falls through to LevelCard and a swipe steps
  // the cards. `unlessShowing` stays unset, as no other panel has to hold it back.
  k.add<PageSwipe>();
  view.selection = &cards;
  eng::Object& map = c.w.create("Map", &k);
  map.add<eng::Image>();  // its ground colour is the card's, by mode
  view.map = &map;
  eng::Object& legend = c.w.create("Legend", &k);
  // The layout places entries by child index: the first three in the upper row, later ones in the
  // lower row at column i % 3. Six fit; a seventh would land on top of the fourth.
  for (const auto& entry : say::kLegend) {
    eng::Object& item = c.w.create(entry.name, &legend);
    c.w.create("Dot", &item).add<eng::Image>().color = entry.colour;
    text(c.w, "Text", &item, tr(entry.text), look::kSmall - 6).color = look::kTextDim;
  }
  cards.LevelName = &text(c.w, "LevelName", &k, "", look::kTitle);
  view.countText = &text(c.w, "CountText", &k, "", look::kSmall);
  view.countText->color = look::kTextDim;
  view.titleText = &text(c.w, "TitleText", &k, "", look::kSmall);
  view.timeText = &text(c.w, "TimeText", &k, "", look::kBody);
  view.cargoText = &text(c.w, "CargoText", &k, "", look::kBody);
  eng::Object& row = c.w.create("Stars", &k);
  for (int i = 0; i < 3; ++i) view.stars.push_back(&icon(c.w, "Star" + std::to_string(i + 1), &row, "icon_star"));
  view.bestText = &text(c.w, "BestText", &k, "", look::kBody);

  // Over the map while the card is locked.
  eng::Object& lock = c.w.create("Lock", &k);
  // Black with partial alpha dims the map instead of hiding it. The layout gives Lock and Map the
  // same 380 x 380 box, so resize them together.
  lock.add<eng::Image>().color = 0x000000b0;
  icon(c.w, "LockIcon", &lock, "icon_lock", 0xffc83cff);
  text(c.w, "LockText", &lock, tr(say::kLocked), look::kHeading);
  view.hintText = &text(c.w, "HintText", &lock, "", look::kSmall);
  // The selection gets the parent object, so switching it off removes the shade, the padlock and
  // both texts at once.
  cards.LockImage = &lock;

  view.previous = &button(c.w, "PreviousCard", &k, "<", &k, "LevelCard", "Previous");
  view.next = &button(c.w, "NextCard", &k, ">", &k, "LevelCard", "Next");
  button(c.w, "CloseCard", &k, tr(say::kClose), &k, "LevelCard", "Close");
  // PLAY calls LevelSelection on the controller, unlike the arrows and the close button, which
  // call LevelCard on the card.
  eng::Button& play = button(c.w, "PlayButton", &k, tr(say::kPlay), &c.controller, "LevelSelection", "OnClickNext");
  // The play button wears the level's own picture, tinted as the screen's main action.
  play.object().get<eng::Image>()->color = 0xffffffff;
  // One list covers both modes and is indexed from 0, while the sprite names count from 1: the
  // picture of level n is LevelImages[n - 1]. The loop has to run before front() is used below,
  // since front() needs a list that is not empty.
  for (int n = 1; n <= 2 * SelectLevel::kLevelsPerMode; ++n)
    cards.LevelImages.push_back(sprite("level_card_" + std::to_string(n), look::kPrimary));
  play.object().get<eng::Image>()->sprite = cards.LevelImages.front();
  cards.LoadLevelBtn = &play;
  view.play = &play;
  return k;
}

// Builds the mode choice, the two level lists, the card and the tip. The order matters: the
// buttons fill the lists first, then the card is made, and levelPages() comes last because it
// needs both.
void levelSelection(Ctx& c, eng::Object& canvas) {
  eng::Object& p = panel(c.w, "LevelSelectionPanel", &canvas, false);
  c.menu.LevelSelectionPanel = &p;
  SelectLevel& s = c.levels;
  // The selector is given the unlocked picture to swap in later. The locked one is a single sprite
  // shared by the level buttons of both modes, so replace a button's pointer and don't edit the
  // sprite, which would alter them all.
  s.unlocked = sprite("level_unlocked", 0x3a9a5aff);
  eng::SpritePtr locked = sprite("level_locked", 0x55555fff);

  eng::Object& modes = c.w.create("ModeSelection", &p);
  s.ModeSlection = &modes;
  c.levelsButton("SummerButton", modes, tr("levels.summer"), "OnClickFirstMode");
  // The winter button starts locked: child 0 tells what is still closed, the lock overlay
  // sells access.
  eng::Object& winter = c.w.create("WinterButton", &modes);
  // Built by hand because the button helper makes the label child 0, and here the hint must take
  // that place. Keep the hint's creation ahead of the label and the lock.
  winter.add<eng::Image>().color = 0x6aa0d8ff;
  eng::Button& winterButton = winter.add<eng::Button>();
  winterButton.interactable = false;
  winterButton.addListener(&c.controller, kLevels, "OnClickSecondMode");
  eng::Object& hint = text(c.w, "LockedLevelsHint", &winter, tr("levels.winter_hint"), 16).object();
  text(c.w, "Label", &winter, tr("levels.winter"));
  eng::Object& lock = c.w.create("WinterLock", &winter);
  lock.setTag("lockwinter");
  lock.add<eng::Image>().sprite = sprite("lock", 0x000000a0);
  // This has a Button of its own, apart from the locked winter button beneath it. It calls
  // UnLockWinterlock at the WinterLock price, while the offer button further down calls
  // UnLockWinterMode at the WinterMode price: two separate offers.
  c.storeButton("UnlockButton", lock, tr("offer.unlock", {{"price", offers::priceText(offers::Offer::WinterLock)}}), "UnLockWinterlock");
  eng::Image& padlock = icon(c.w, "LockIcon", &lock, "icon_lock", 0xffc83cff);
  // Once every level is bought the winter button's lock marks go at the next start.
  auto& marks = winter.add<OffLock>();
  marks.locked = &padlock.object();
  marks.unlock = &hint;
  s.WinterMode = &winter;
  s.winterLock = &lock;
  c.store.winterBtn = &c.storeButton("WinterOfferButton", modes, tr("offer.all_winter_levels", {{"price", offers::priceText(offers::Offer::WinterMode)}}), "UnLockWinterMode").object();

  // A second all-levels button with the same operation as the main menu's. The selector refers to
  // this one and the menu component to the other, so hiding the offer after a purchase has to
  // cover both.
  s.AllLevelsButton = &c.storeButton("AllLevelsButton", p, tr("offer.all_levels", {{"price", offers::priceText(offers::Offer::AllLevels)}}), "UnLockalllevelsPanel").object();
  c.levelsButton("BackButton", p, tr("common.back"), "onClickBack");

  eng::Object& first = c.w.create("FirstMode", &p);
  // Both level lists start hidden, leaving just the choice of mode on view.
  first.setActive(false);
  s.firstMode = &first;
  eng::Object& list1 = c.w.create("Levels", &first);
  s.levelspanel = &list1;
  eng::Object& second = c.w.create("SecondMode", &p);
  second.setActive(false);
  s.SecondMode = &second;
  eng::Object& list2 = c.w.create("Levels", &second);
  s.levelspanel2 = &list2;
  // Buttons with the same index show the same number in both lists, but the winter one carries
  // kFirstWinterLevel + i. LevelPage works by child index, so the lists should hold level buttons
  // only, in level order.
  for (int i = 0; i < SelectLevel::kLevelsPerMode; ++i) {
    levelButton(c, list1, i, i + 1, locked);
    levelButton(c, list2, i, SelectLevel::kFirstWinterLevel + i, locked);
  }
  // Both modes share this one card; each gets it for its CardsButton and to hold back its own
  // swipes.
  eng::Object& cards = levelCard(c, p);
  levelPages(c, first, list1, cards, SelectLevel::kSummerMode);
  levelPages(c, second, list2, cards, SelectLevel::kWinterMode);
  eng::Button& back = c.levelsButton("LevelsButton", p, tr("levels.modes"), "OnClickLevelsBack");
  back.object().setActive(false);
  s.levelsButton = &back.object();

  eng::Object& tips = card(c.w, "TipsPanel", &p, false);
  text(c.w, "Tip", &tips, tr("levels.tip"));
  c.levelsButton("CloseButton", tips, tr("common.ok"), "OnclickBackLevels");
  s.LoadingPanel1 = &tips;
}

// Builds the store panel. StoreManager and StoreBadge point at some of the same widgets, namely
// the padlock and the price, so removing or replacing one of them means updating both components.
void truckStore(Ctx& c, eng::Object& canvas) {
  eng::Object& p = panel(c.w, "StorePanel", &canvas, false);
  c.menu.StorePanel = &p;
  StoreManager& s = c.store;
  c.balanceText(p);
  s._NameText = &text(c.w, "NameText", &p, "", 32);
  s._PriceText = &text(c.w, "PriceText", &p, "");
  c.storeButton("PreviousButton", p, "<", "Previous");
  c.storeButton("NextButton", p, ">", "Next");

  // One button with two faces, BuyFace and SelectFace, where the button helper gives a single
  // label. Both stretch over the whole button in the layout, so just one should be visible at a
  // time.
  eng::Object& buy = c.w.create("BuyButton", &p);
  buy.add<eng::Image>().color = 0xe08a20ff;
  eng::Button& buyButton = buy.add<eng::Button>();
  buyButton.addListener(&c.controller, kStore, "Buy");
  text(c.w, "BuyFace", &buy, tr("store.buy"));
  text(c.w, "SelectFace", &buy, tr("store.select"));
  s.btnBuy = &buyButton;
  s.NextImage = sprite("button_next", 0x40b060ff);

  // A locked truck wears a padlock; an owned one says so instead of a price of 0.
  s.LockImage = &icon(c.w, "LockImage", &p, "icon_lock", 0xffc83cff);
  auto& badge = p.add<StoreBadge>();
  // Reads the pointers stored in the store component, so LockImage and _PriceText have to be
  // assigned before the badge is wired.
  badge.lock = &s.LockImage->object();
  badge.price = &s._PriceText->object();
  badge.priceCoin = &icon(c.w, "PriceCoin", &p, "icon_coin", 0xffc83cff).object();
  eng::Text& owned = text(c.w, "OwnedBadge", &p, tr("store.owned"), look::kBody);
  owned.color = 0x7ee08aff;
  owned.object().setActive(false);  // the badge shows one of the price and "OWNED"
  badge.owned = &owned.object();

  c.storeButton("BackButton", p, tr("common.back"), "BackToMenu");
  s.alltrucksButoon = &c.storeButton("AllTrucksButton", p, tr("offer.all_trucks", {{"price", offers::priceText(offers::Offer::AllTrucks)}}), "UnlockAllTruckPanel").object();
  c.storeButton("WatchVideoButton", p, tr("store.get_coins"), "AddCashWatchVideo");
  c.menuButton("FreeCashButton", p, tr("menu.free_coins"), "FreeCash");

  eng::Object& paints = c.w.create("CustomizationPanel", &p);
  s.CostmizationPannel = &paints;
  // The index is the argument of changecolor and also picks the swatch colour, so a swatch matches
  // the paint it asks for. The layout names Paint0 to Paint3 and sizes the panel for four; a fifth
  // paint needs room there.
  for (size_t i = 0; i < kTruckPaints.size(); ++i) {
    eng::Button& b = c.storeButton("Paint" + std::to_string(i), paints, "", "changecolor", int(i));
    b.object().get<eng::Image>()->color = kTruckPaints[i];
  }

  // Dragging on the free area turns the showroom camera.
  eng::Object& drag = c.w.create("DragArea", &p);
  drag.add<CameraDragger>().cm = s.Cam;

  eng::Object& dialogue = panel(c.w, "DialoguePanel", &p, false);
  dialogue.get<eng::Image>()->color = look::kCard;
  eng::Text& message = text(c.w, "Message", &dialogue, "");
  s._DialoguePanel = &dialogue;
  // Short of coins: the message points to the coin offers.
  eng::Button& getCoins = c.menuButton("GetCoinsButton", dialogue, tr("store.get_coins"), "OnClickPurcaseCoins");
  getCoins.object().get<eng::Image>()->color = look::kPrimary;
  // The badge also gets the message and its coin button, which lets it match the button to the
  // message shown.
  badge.message = &message;
  badge.getCoins = &getCoins.object();
}

// Builds the loading screen and the cards that open over other panels. Buttons that buy something
// call the store, those that just close a card call the menu, and the coin packs have a component
// of their own.
void overlays(Ctx& c, eng::Object& canvas) {
  eng::Object& loading = panel(c.w, "LoadingPanel", &canvas, false);
  text(c.w, "LoadingText", &loading, tr("common.loading"), 36);
  // A tip types itself out while the level loads.
  auto& tip = loading.add<Typewriter>();
  tip.S = {texts::get("tip.drive_gently")};
  tip.text1 = &text(c.w, "Tip", &loading, "", look::kBody);
  // The menu and the level selector both point at this one panel, so either can show it and a
  // change to it is seen from both routes.
  c.menu.LoadingPanel = &loading;
  c.levels.LoadingPanel = &loading;

  eng::Object& shop = card(c.w, "ShopPanel", &canvas, false);
  c.menu.ShopPanel = &shop;
  shop.add<RectangleBanner>();
  c.storeButton("FirstTwoTrucks", shop, tr("offer.first_two_trucks", {{"price", offers::priceText(offers::Offer::FirstTwoTrucks)}}), "UnLock1st2Trucks");
  c.storeButton("LastTwoTrucks", shop, tr("offer.last_two_trucks", {{"price", offers::priceText(offers::Offer::LastTwoTrucks)}}), "UnLocklast2Trucks");
  c.storeButton("SummerMode", shop, tr("offer.summer_levels", {{"price", offers::priceText(offers::Offer::SummerMode)}}), "UnLockSummerMode");
  c.storeButton("WinterMode", shop, tr("offer.winter_levels", {{"price", offers::priceText(offers::Offer::WinterMode)}}), "UnLockWinterMode");
  c.menuButton("CloseButton", shop, tr("common.close"), "OnClickNO");

  eng::Object& poor = card(c.w, "NotEnoughCoins", &canvas, false);
  c.menu.NotEnoughCoins = &poor;
  text(c.w, "Message", &poor, tr("store.not_enough_coins"));
  c.menuButton("GetCoinsButton", poor, tr("store.get_coins"), "OnClickPurcaseCoins");
  // OnClickCancel also closes the coin packs below, so it has to suit both cards.
  c.menuButton("CancelButton", poor, tr("common.cancel"), "OnClickCancel");

  eng::Object& congrats = card(c.w, "CongratsPanel", &canvas, false);
  c.menu.congratsPanel = &congrats;
  text(c.w, "Message", &congrats, tr("store.unlocked"));
  c.menuButton("OkButton", congrats, tr("common.ok"), "OnClickOK");

  eng::Object& packs = card(c.w, "PurchasePanel", &canvas, false);
  c.menu.PurchasePanel = &packs;
  text(c.w, "Title", &packs, tr("packs.title"), look::kHeading);
  auto& coinsPanel = packs.add<BuyCoins>();
  packs.add<DisplayNative>();  // the large banner shows under the packs while they are offered
  for (size_t i = 0; i < kCoinPacks.size(); ++i) {
    // videoPrice, reward and countDisplayer run in parallel, and the index goes out with the
    // press. Pack1, for example, sends 1, which stands for 3 videos and 2000 coins. Append to all
    // three lists in the same pass.
    coinsPanel.videoPrice.push_back(kCoinPacks[i].videos);
    coinsPanel.reward.push_back(kCoinPacks[i].coins);
    eng::Button& b = button(c.w, "Pack" + std::to_string(i), &packs, tr("packs.coins", {{"coins", std::to_string(kCoinPacks[i].coins)}}),
                            &packs, "BuyCoins", "OnClickInApp", int(i));
    coinsPanel.countDisplayer.push_back(&text(c.w, "Count", &b.object(), "", look::kHeading));
    // The count is the videos still to watch for this pack: say so.
    text(c.w, "CountCaption", &b.object(), tr("packs.videos_to_watch"), look::kSmall - 4).color = look::kTextDim;
    icon(c.w, "CoinIcon", &b.object(), "icon_coin", 0xffc83cff);
  }
  // A child of the packs card, so it disappears along with it. Its WATCH button calls BuyCoins on
  // the packs object, where the component lives.
  eng::Object& confirm = card(c.w, "ConfirmationPanel", &packs, false);
  coinsPanel.confirmationPanel = &confirm;
  text(c.w, "Message", &confirm, tr("packs.confirm"));
  button(c.w, "WatchButton", &confirm, tr("common.watch"), &packs, "BuyCoins", "WatchVideo");
  c.menuButton("CancelButton", packs, tr("common.close"), "OnClickCancel");

  eng::Object& trucks = card(c.w, "ConfirmTrucks", &canvas, false);
  c.menu.confermationForTrucks = &trucks;
  // The question takes its price from the same offer as the button that leads here, so the two
  // amounts agree.
  text(c.w, "Message", &trucks, tr("offer.confirm_all_trucks", {{"price", offers::priceText(offers::Offer::AllTrucks)}}));
  c.storeButton("YesButton", trucks, tr("common.yes"), "UnlockAllTruck");
  c.menuButton("NoButton", trucks, tr("common.no"), "OnClickNO");

  eng::Object& levels = card(c.w, "ConfirmLevels", &canvas, false);
  c.menu.confermationForLevels = &levels;
  text(c.w, "Message", &levels, tr("offer.confirm_all_levels", {{"price", offers::priceText(offers::Offer::AllLevels)}}));
  c.storeButton("YesButton", levels, tr("common.yes"), "UnLockAllLevels");
  c.menuButton("NoButton", levels, tr("common.no"), "OnClickNO");
}

}  // namespace

// Runs the builders on one canvas and positions everything at the end. The layout finds widgets by
// name and skips those it can't find without an error, so it has to run after the last builder,
// and a widget renamed here but not in menu_layout.cpp simply goes unplaced.
void buildMenuUi(eng::World& w, eng::Object& controller, MenuScene& menu, SelectLevel& levels, StoreManager& store) {
  Ctx c{w, controller, menu, levels, store};
  eng::Object& canvas = w.create("Canvas");
  mainMenu(c, canvas);
  settings(c, canvas);
  quitDialog(c, canvas);
  levelSelection(c, canvas);
  truckStore(c, canvas);
  overlays(c, canvas);
  layoutMenuUi(canvas);
}

}  // namespace content
