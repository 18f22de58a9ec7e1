// Where the menu's widgets sit on screen, in reference pixels of a 1280 x 720 canvas.
// Kept apart from the widget tree (menu_ui.cpp): this file only places what exists.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "content/menu/menu_scene.h"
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
  line(d, buttons, kBottom, {-total / 2 + w / 2, 60}, {w + gap, 0}, {w, 64});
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
  place(m, "Title", kTop, {0, -70}, {800, 90});
  balance(m);
  place(m, "PlayButton", kCentre, {0, 150}, {360, 80});
  line(m, {"StoreButton", "SettingButton", "ShopButton"}, kCentre, {0, 60}, {0, -80}, {320, 64});
  line(m, {"FreeCashButton", "DailyRewardButton", "AllTrucksButton", "AllLevelsButton"}, kLeft, {60, 150},
       {0, -80}, {300, 64});
  // Above the bottom banner's slot: nothing moves when the banner comes and goes.
  line(m, {"PrivacyButton", "MoreGamesButton", "RateUsButton", "CrossPromoButton", "QuitButton"}, kBottom,
       {-460, kBannerSlot + 10}, {230, 0}, {210, 64});
}

void settingsAndQuit(eng::Object* c) {
  place(c, "SettingPanel", kCentre, {0, 0}, {640, 500});
  eng::Object* s = at(c, "SettingPanel");
  place(s, "Title", kTop, {0, -28}, {500, 56});
  place(s, "MusicButton", kCentre, {0, 80}, {300, 72});
  place(s, "QualityTitle", kCentre, {0, 20}, {500, 30});
  line(s, {"QualityLOW", "QualityMEDIUM", "QualityHIGH"}, kCentre, {-190, -40}, {190, 0}, {170, 64});
  place(s, "GhostButton", kCentre, {0, -106}, {300, 52});
  place(s, "BackButton", kBottom, {0, 40}, {200, 64});
  dialog(c, "QualityDialog", {720, 300}, {"QualityLOW", "QualityMEDIUM", "QualityHIGH"});
  dialog(c, "QuitPanel", {600, 300}, {"YesButton", "NoButton"});
}

void levelButtons(eng::Object* list) {
  if (auto* r = rect(list)) r->stretch(0, 120, 0, 120);
  for (size_t i = 0; i < list->childCount(); ++i) {
    eng::Object* b = list->child(i);
    float col = float(i % 5), row = float(i / 5);
    rect(b)->place(kCentre, {(col - 2) * 190, (1 - row) * 140 + 55}, {150, 110});
    stretch(b, "Frame");
    if (auto* r = rect(at(b, "Number"))) r->stretch(0, 36, 0, 0);  // above the stars
  }
}

void levelSelection(eng::Object* c) {
  stretch(c, "LevelSelectionPanel");
  eng::Object* l = at(c, "LevelSelectionPanel");
  if (auto* img = l ? l->get<eng::Image>() : nullptr) img->color = 0x0c1118b0;  // the yard shows through
  stretch(l, "ModeSelection");
  eng::Object* modes = at(l, "ModeSelection");
  place(modes, "SummerButton", kCentre, {-220, 30}, {380, 240});
  place(modes, "WinterButton", kCentre, {220, 30}, {380, 240});
  eng::Object* winter = at(modes, "WinterButton");
  place(winter, "LockedLevelsHint", kBottom, {0, 24}, {360, 30});
  stretch(winter, "WinterLock");
  place(winter, "WinterLock/UnlockButton", kTop, {0, -45}, {240, 56});  // clear of the mode name
  place(winter, "WinterLock/LockIcon", kTopLeft, {16, -16}, {56, 56});
  place(modes, "WinterOfferButton", kCentre, {220, -140}, {380, 56});
  place(l, "BackButton", kTopLeft, {40, -40}, {180, 60});
  place(l, "AllLevelsButton", kTopRight, {-40, -40}, {300, 60});
  stretch(l, "FirstMode");
  stretch(l, "SecondMode");
  if (eng::Object* list = at(l, "FirstMode/Levels")) levelButtons(list);
  if (eng::Object* list = at(l, "SecondMode/Levels")) levelButtons(list);
  place(l, "LevelsButton", kBottom, {0, 135}, {220, 60});  // above the menu banner
  place(l, "TipsPanel", kCentre, {0, 0}, {600, 260});
  eng::Object* tips = at(l, "TipsPanel");
  place(tips, "Tip", kTop, {0, -70}, {540, 80});
  place(tips, "CloseButton", kBottom, {0, 50}, {180, 60});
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
  place(s, "PreviousButton", kLeft, {40, 0}, {100, 100});
  place(s, "NextButton", kRight, {-40, 0}, {100, 100});
  // The truck stands clear between the arrows; the main button sits below its wheels,
  // above the banner's slot.
  place(s, "BuyButton", kBottom, {0, kBannerSlot + 10}, {300, 72});
  stretch(s, "BuyButton/BuyFace");
  stretch(s, "BuyButton/SelectFace");
  place(s, "LockImage", kCentre, {0, 40}, {150, 150});
  place(s, "BackButton", kTopLeft, {40, -40}, {180, 60});
  place(s, "AllTrucksButton", kBottomLeft, {40, kBannerSlot + 10}, {300, 64});
  line(s, {"WatchVideoButton", "FreeCashButton"}, kTopRight, {-40, -110}, {0, -80}, {240, 64});
  place(s, "CustomizationPanel", kBottomLeft, {40, kBannerSlot + 90}, {310, 72});
  eng::Object* paints = at(s, "CustomizationPanel");
  line(paints, {"Paint0", "Paint1", "Paint2", "Paint3"}, kLeft, {4, 0}, {78, 0}, {64, 64});
  // Messages under the price, clear of every button; "not enough" offers the coins.
  place(s, "DialoguePanel", kTop, {0, -160}, {560, 84});
  place(s, "DialoguePanel/GetCoinsButton", kRight, {-12, 0}, {180, 60});
  if (auto* r = rect(at(s, "DialoguePanel/Message"))) r->stretch(16, 0, 204, 0);  // beside GET COINS
}

void overlays(eng::Object* c) {
  stretch(c, "LoadingPanel");
  place(at(c, "LoadingPanel"), "LoadingText", kCentre, {0, 0}, {600, 80});

  place(c, "ShopPanel", kCentre, {0, 0}, {720, 500});  // clear of the bottom banner
  eng::Object* shop = at(c, "ShopPanel");
  line(shop, {"FirstTwoTrucks", "LastTwoTrucks", "SummerMode", "WinterMode"}, kTop, {0, -60}, {0, -80}, {480, 64});
  place(shop, "CloseButton", kBottom, {0, 36}, {200, 64});

  dialog(c, "NotEnoughCoins", {640, 300}, {"GetCoinsButton", "CancelButton"});
  dialog(c, "CongratsPanel", {640, 300}, {"OkButton"});
  dialog(c, "ConfirmTrucks", {640, 300}, {"YesButton", "NoButton"});
  dialog(c, "ConfirmLevels", {640, 300}, {"YesButton", "NoButton"});

  place(c, "PurchasePanel", kCentre, {0, 0}, {860, 520});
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
  place(confirm, "WatchButton", kBottom, {0, 50}, {200, 64});
  place(packs, "CancelButton", kBottom, {0, 50}, {200, 64});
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
