// Where the menu's widgets sit on screen, in reference pixels of a 1280 x 720 canvas.
// Kept apart from the widget tree (menu_ui.cpp): this file only places what exists.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "content/menu/menu_scene.h"
#include "content/ui_kit.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace content {
namespace {

using eng::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};
// The bottom banner's height in menus (reference px); buttons stay above it.
constexpr float kBannerSlot = 110;
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
// Every button is at least a finger (48 dp) on its smaller side. The canvas is at least
// 1108 x 644 reference px over the window sizes a phone or a desktop gives, so a screen
// has room for about five rows of buttons between the banner's slot and the title.
constexpr float kFinger = ui_kit::look::kMinTouch, kGap = ui_kit::look::kGap;
constexpr float kRowStep = kFinger + kGap;
constexpr float kEdge = 30;  // from the screen's edge

eng::Object* at(eng::Object* root, const std::string& path) {
  eng::Object* o = root;
  size_t from = 0;
  while (o && from <= path.size()) {
    size_t slash = path.find('/', from);
    std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    o = o->findChild(name);
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return o;
}

eng::RectTransform* rect(eng::Object* o) {
  if (!o) return nullptr;
  if (auto* r = o->get<eng::RectTransform>()) return r;
  return &o->add<eng::RectTransform>();
}

void place(eng::Object* root, const std::string& path, Vec2 anchor, Vec2 pos, Vec2 size) {
  if (auto* r = rect(at(root, path))) r->place(anchor, pos, size);
}
void stretch(eng::Object* root, const std::string& path) {
  if (auto* r = rect(at(root, path))) r->stretch();
}
// A column (step.y) or a row (step.x) of equal boxes from `first` on.
void line(eng::Object* root, std::initializer_list<const char*> paths, Vec2 anchor, Vec2 first, Vec2 step,
          Vec2 size) {
  Vec2 p = first;
  for (const char* path : paths) {
    place(root, path, anchor, p, size);
    p = p + step;
  }
}
// A centred dialog box with a message on top and its buttons in a row at the bottom.
void dialog(eng::Object* canvas, const std::string& name, Vec2 size, std::initializer_list<const char*> buttons) {
  eng::Object* d = at(canvas, name);
  place(canvas, name, kCentre, {0, 0}, size);
  place(d, "Message", kTop, {0, -70}, {size.x - 60, 80});
  place(d, "Question", kTop, {0, -70}, {size.x - 60, 80});
  // Buttons share the card's width, at most 200 each, always inside the card.
  float n = float(buttons.size()), gap = 30;
  float w = std::min(200.0f, (size.x - 60 - gap * (n - 1)) / n), total = n * w + (n - 1) * gap;
  line(d, buttons, kBottom, {-total / 2 + w / 2, 36}, {w + gap, 0}, {w, kFinger});
}

// The coin balance at the top right, with its coin icon.
void balance(eng::Object* panel) {
  place(panel, "Coins", kTopRight, {-40, -40}, {130, 50});
  place(panel, "CoinIcon", kTopRight, {-176, -43}, {44, 44});
}

void mainMenu(eng::Object* c) {
  stretch(c, "MenuPanel");
  eng::Object* m = at(c, "MenuPanel");
  // The yard shows through, a little shaded so the buttons read well.
  if (auto* img = m ? m->get<eng::Image>() : nullptr) img->color = 0x0c111830;
  place(m, "Title", kTop, {0, -20}, {480, 80});  // narrow: the offers' column passes beside it
  balance(m);
  // Rows from the banner's slot up: the links, then three rows of the main actions with
  // the offers in a column of four at the left.
  const float row1 = kBannerSlot + 6, row2 = row1 + kRowStep, row3 = row2 + kRowStep, row4 = row3 + kRowStep;
  place(m, "PlayButton", kBottom, {0, row4}, {412, kFinger});
  line(m, {"StoreButton", "ShopButton"}, kBottom, {-106, row3}, {212, 0}, {200, kFinger});
  place(m, "SettingButton", kBottom, {0, row2}, {412, kFinger});
  line(m, {"AllLevelsButton", "AllTrucksButton", "DailyRewardButton", "FreeCashButton"}, kBottomLeft, {kEdge, row2},
       {0, kFinger + 8}, {260, kFinger});
  // Above the bottom banner's slot: nothing moves when the banner comes and goes.
  line(m, {"PrivacyButton", "MoreGamesButton", "RateUsButton", "CrossPromoButton", "QuitButton"}, kBottom,
       {-424, row1}, {212, 0}, {200, kFinger});
}

// Left: the two percent settings and the hand; right: the key bindings; the card's
// message and DONE along the bottom.
void controlsCard(eng::Object* k) {
  if (!k) return;
  // Within the settings card's frame, raised so DONE clears the bottom banner.
  rect(k)->place(kCentre, {0, 16}, {1060, 600});
  place(k, "Title", kTop, {0, -28}, {500, 50});
  // Each stepper is one row: its title, then - value +.
  auto stepper = [&](const char* title, const char* down, const char* value, const char* up, float y) {
    place(k, title, kCentre, {-420, y}, {200, 30});
    place(k, down, kCentre, {-262, y}, {kFinger, kFinger});
    place(k, value, kCentre, {-160, y}, {100, 50});
    place(k, up, kCentre, {-58, y}, {kFinger, kFinger});
  };
  stepper("SensitivityTitle", "SensitivityDown", "SensitivityValue", "SensitivityUp", 190);
  stepper("HudScaleTitle", "HudScaleDown", "HudScaleValue", "HudScaleUp", 86);
  place(k, "LeftHandedButton", kCentre, {-270, -18}, {400, kFinger});
  place(k, "Message", kCentre, {-270, -90}, {480, 36});
  place(k, "DoneButton", kCentre, {-270, -160}, {200, kFinger});
  place(k, "KeysTitle", kCentre, {270, 225}, {460, 30});
  const char* binds[] = {"BindDRIVE", "BindBRAKE", "BindLEFT", "BindRIGHT", "BindHANDBRAKE", "BindENGINE", "BindCAMERA", "RestoreKeysButton"};
  for (int i = 0; i < 8; ++i) place(k, binds[i], kCentre, {150 + float(i / 4) * 250, 160 - float(i % 4) * (kFinger + 4)}, {230, kFinger});
}

void settingsAndQuit(eng::Object* c) {
  // Raised a little so BACK stays above the bottom banner on wide screens.
  place(c, "SettingPanel", kCentre, {0, 20}, {720, 600});
  eng::Object* s = at(c, "SettingPanel");
  place(s, "Title", kTop, {0, -24}, {500, 56});
  line(s, {"MusicButton", "LanguageButton"}, kCentre, {-160, 190}, {320, 0}, {300, kFinger});
  line(s, {"MusicAudioButton", "EffectsAudioButton"}, kCentre, {-160, 84}, {320, 0}, {300, kFinger});
  place(s, "QualityTitle", kCentre, {0, 20}, {500, 30});
  line(s, {"QualityLOW", "QualityMEDIUM", "QualityHIGH"}, kCentre, {-200, -46}, {200, 0}, {180, kFinger});
  line(s, {"ControlsButton", "GhostButton", "BackButton"}, kBottom, {-230, 72}, {230, 0}, {220, kFinger});
  controlsCard(at(s, "ControlsCard"));
  dialog(c, "QualityDialog", {720, 300}, {"QualityLOW", "QualityMEDIUM", "QualityHIGH"});
  dialog(c, "QuitPanel", {600, 300}, {"YesButton", "NoButton"});
}

// The buttons' own places are their page's (content/menu/level_page.h).
void levelButtons(eng::Object* mode, eng::Object* list) {
  if (auto* r = rect(list)) r->stretch(0, 120, 0, 120);
  for (const char* page : {"Page1", "Page2", "Page3"}) {
    stretch(mode, page);
    place(at(mode, page), "PageText", kCentre, {0, -130}, {300, 30});
  }
  place(mode, "CardsButton", kBottom, {250, kBannerSlot + 6}, {220, kFinger});  // beside MODES
  place(mode, "PreviousPage", kCentre, {-500, 30}, {kFinger, 150});
  place(mode, "NextPage", kCentre, {500, 30}, {kFinger, 150});
  for (size_t i = 0; i < list->childCount(); ++i) {
    eng::Object* b = list->child(i);
    stretch(b, "Frame");
    if (auto* r = rect(at(b, "Number"))) r->stretch(0, 34, 0, 0);  // above the stars
  }
}

// The level card: arrows at its sides, the map at the left, the facts in a column at the
// right with LIST and PLAY under them. Low enough on the smallest canvas (644 px) to keep
// its top on the screen, high enough to keep its buttons off the bottom banner.
void levelCard(eng::Object* k) {
  if (!k) return;
  rect(k)->place(kCentre, {0, 30}, {1040, 560});
  place(k, "PreviousCard", kLeft, {20, 0}, {kFinger, 200});
  place(k, "NextCard", kRight, {-20, 0}, {kFinger, 200});
  place(k, "Map", kLeft, {136, 0}, {380, 380});
  place(k, "Lock", kLeft, {136, 0}, {380, 380});
  // The key in two rows of three, so longer words of other languages keep clear of the
  // next dot.
  place(k, "Legend", kLeft, {136, -228}, {380, 52});
  eng::Object* legend = at(k, "Legend");
  for (size_t i = 0; legend && i < legend->childCount(); ++i) {
    eng::Object* o = legend->child(i);
    rect(o)->place(kLeft, {float(i % 3) * 127, i < 3 ? 13.f : -13.f}, {126, 26});
    place(o, "Dot", kLeft, {0, 0}, {12, 12});
    place(o, "Text", kLeft, {16, 0}, {108, 26});
  }
  eng::Object* lock = at(k, "Lock");
  place(lock, "LockIcon", kCentre, {0, 50}, {110, 110});
  place(lock, "LockText", kCentre, {0, -40}, {340, 44});
  place(lock, "HintText", kCentre, {0, -90}, {360, 30});
  const float x = 206, w = 340;  // the facts' column
  place(k, "LevelName", kTop, {x, -30}, {w, 56});  // kTop: y is the box's top edge
  place(k, "CountText", kTop, {x, -88}, {w, 30});
  place(k, "TitleText", kTop, {x, -120}, {w, 30});
  place(k, "TimeText", kTop, {x, -165}, {w, 36});
  place(k, "CargoText", kTop, {x, -205}, {w, 36});
  place(k, "Stars", kTop, {x, -250}, {130, 40});
  line(at(k, "Stars"), {"Star1", "Star2", "Star3"}, kCentre, {-42, 0}, {42, 0}, {38, 38});
  place(k, "BestText", kTop, {x, -295}, {w, 32});
  place(k, "CloseCard", kBottom, {98, 30}, {140, kFinger});
  place(k, "PlayButton", kBottom, {284, 30}, {200, kFinger});
}

void levelSelection(eng::Object* c) {
  stretch(c, "LevelSelectionPanel");
  eng::Object* l = at(c, "LevelSelectionPanel");
  if (auto* img = l ? l->get<eng::Image>() : nullptr) img->color = 0x0c1118b0;  // the yard shows through
  stretch(l, "ModeSelection");
  eng::Object* modes = at(l, "ModeSelection");
  place(modes, "SummerButton", kCentre, {-220, 50}, {380, 240});
  place(modes, "WinterButton", kCentre, {220, 50}, {380, 240});
  eng::Object* winter = at(modes, "WinterButton");
  place(winter, "LockedLevelsHint", kBottom, {0, 20}, {360, 30});
  place(winter, "Label", kBottom, {0, 60}, {360, 50});  // under the unlock button
  stretch(winter, "WinterLock");
  place(winter, "WinterLock/UnlockButton", kTop, {0, -20}, {240, kFinger});
  place(winter, "WinterLock/LockIcon", kTopLeft, {12, -12}, {52, 52});
  place(modes, "WinterOfferButton", kCentre, {220, -130}, {380, kFinger});
  place(l, "BackButton", kTopLeft, {kEdge, -24}, {180, kFinger});
  place(l, "AllLevelsButton", kTopRight, {-kEdge, -24}, {300, kFinger});
  stretch(l, "FirstMode");
  stretch(l, "SecondMode");
  for (const char* mode : {"FirstMode", "SecondMode"})
    if (eng::Object* list = at(l, std::string(mode) + "/Levels")) levelButtons(at(l, mode), list);
  place(l, "LevelsButton", kBottom, {0, kBannerSlot + 6}, {220, kFinger});  // above the menu banner
  levelCard(at(l, "LevelCard"));
  place(l, "TipsPanel", kCentre, {0, 0}, {600, 260});
  eng::Object* tips = at(l, "TipsPanel");
  place(tips, "Tip", kTop, {0, -50}, {540, 80});
  place(tips, "CloseButton", kBottom, {0, 30}, {180, kFinger});
}

void truckStore(eng::Object* c) {
  stretch(c, "StorePanel");
  eng::Object* s = at(c, "StorePanel");
  // The showroom shows through the store's panel.
  if (auto* img = s ? s->get<eng::Image>() : nullptr) img->color = 0x00000000;
  balance(s);
  place(s, "NameText", kTop, {0, -50}, {600, 60});
  place(s, "PriceText", kTop, {0, -105}, {400, 44});
  place(s, "OwnedBadge", kTop, {0, -105}, {240, 44});
  place(s, "PriceCoin", kTop, {-68, -108}, {38, 38});
  // The truck stands clear in the middle; the arrows flank the main button below its
  // wheels, above the banner's slot, where the thumbs are.
  const float bottomRow = kBannerSlot + 6;
  place(s, "PreviousButton", kBottom, {-150 - kGap - kFinger / 2, bottomRow}, {kFinger, kFinger});
  place(s, "NextButton", kBottom, {150 + kGap + kFinger / 2, bottomRow}, {kFinger, kFinger});
  place(s, "BuyButton", kBottom, {0, bottomRow}, {300, kFinger});
  stretch(s, "BuyButton/BuyFace");
  stretch(s, "BuyButton/SelectFace");
  place(s, "LockImage", kCentre, {0, 40}, {150, 150});
  place(s, "BackButton", kTopLeft, {kEdge, -24}, {180, kFinger});
  place(s, "AllTrucksButton", kBottomLeft, {kEdge, bottomRow}, {240, kFinger});
  line(s, {"WatchVideoButton", "FreeCashButton"}, kTopRight, {-kEdge, -100}, {0, -kRowStep}, {240, kFinger});
  place(s, "CustomizationPanel", kBottomLeft, {kEdge, bottomRow + kRowStep}, {4 * kFinger + 3 * kGap, kFinger});
  eng::Object* paints = at(s, "CustomizationPanel");
  line(paints, {"Paint0", "Paint1", "Paint2", "Paint3"}, kLeft, {0, 0}, {kRowStep, 0}, {kFinger, kFinger});
  // Messages under the price, clear of every button; "not enough" offers the coins.
  place(s, "DialoguePanel", kTop, {0, -150}, {540, 108});
  place(s, "DialoguePanel/GetCoinsButton", kRight, {-6, 0}, {180, kFinger});
  if (auto* r = rect(at(s, "DialoguePanel/Message"))) r->stretch(16, 0, 204, 0);  // beside GET COINS
}

void overlays(eng::Object* c) {
  stretch(c, "LoadingPanel");
  place(at(c, "LoadingPanel"), "LoadingText", kCentre, {0, 0}, {600, 80});
  place(at(c, "LoadingPanel"), "Tip", kCentre, {0, -80}, {900, 40});

  // The shop and the coin packs carry the large bottom-left banner: their cards sit a
  // little high so their bottom buttons stay above it on wide screens too.
  place(c, "ShopPanel", kCentre, {0, 30}, {720, 400});
  eng::Object* shop = at(c, "ShopPanel");
  // The trucks' offers in the first row, the modes' in the second.
  line(shop, {"FirstTwoTrucks", "LastTwoTrucks"}, kTop, {-160, -40}, {320, 0}, {300, kFinger});
  line(shop, {"SummerMode", "WinterMode"}, kTop, {-160, -40 - kRowStep}, {320, 0}, {300, kFinger});
  place(shop, "CloseButton", kBottom, {0, 30}, {200, kFinger});

  dialog(c, "NotEnoughCoins", {640, 300}, {"GetCoinsButton", "CancelButton"});
  dialog(c, "CongratsPanel", {640, 300}, {"OkButton"});
  dialog(c, "ConfirmTrucks", {640, 300}, {"YesButton", "NoButton"});
  dialog(c, "ConfirmLevels", {640, 300}, {"YesButton", "NoButton"});

  place(c, "PurchasePanel", kCentre, {0, 30}, {860, 500});
  eng::Object* packs = at(c, "PurchasePanel");
  place(packs, "Title", kTop, {0, -40}, {760, 50});
  line(packs, {"Pack0", "Pack1", "Pack2"}, kCentre, {-270, 60}, {270, 0}, {240, 170});
  for (std::string pack : {"Pack0", "Pack1", "Pack2"}) {
    place(packs, pack + "/CoinIcon", kTop, {0, -14}, {44, 44});
    place(packs, pack + "/Label", kTop, {0, -62}, {220, 40});
    place(packs, pack + "/Count", kBottom, {0, 34}, {200, 40});
    place(packs, pack + "/CountCaption", kBottom, {0, 12}, {220, 22});
  }
  place(packs, "ConfirmationPanel", kCentre, {0, -20}, {520, 240});
  eng::Object* confirm = at(packs, "ConfirmationPanel");
  place(confirm, "Message", kTop, {0, -60}, {480, 70});
  place(confirm, "WatchButton", kBottom, {0, 40}, {200, kFinger});
  place(packs, "CancelButton", kBottom, {0, 50}, {200, kFinger});
}

}  // namespace

void layoutMenuUi(eng::Object& canvas) {
  rect(&canvas)->stretch();
  mainMenu(&canvas);
  settingsAndQuit(&canvas);
  levelSelection(&canvas);
  truckStore(&canvas);
  overlays(&canvas);
}

}  // namespace content
