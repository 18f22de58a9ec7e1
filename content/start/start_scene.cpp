#include "content/start/start_scene.h"

#include <algorithm>

#include "content/start/ad_config.h"
#include "content/start/consent_popup.h"
#include "content/ui_kit.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardUser.h"
#include "game/ui/text_effects.h"
#include "game/ui/texts.h"
#include "content/gameplay/level_prewarm.h"

namespace content {
namespace {

// Small and dim in a corner: the ad set-up's status line is no part of the title screen
// (initialisation turns it white).
constexpr uint32_t kStatusColour = 0x8a94a3c8;

}  // namespace

// The ad status line is a developer's read-out of the start scene: it stays alive with
// the facade but shows only there, not over the menu and the levels.
void StartSceneOnly::reflect(eng::TypeBuilder<StartSceneOnly>& t) { t.field("target", &StartSceneOnly::target); }
void StartSceneOnly::lateUpdate() {
  if (eng::Object* o = target.get()) o->setActive(world().sceneIndex() == 0);
}

void StartProgress::reflect(eng::TypeBuilder<StartProgress>& t) {
  t.field("fill", &StartProgress::fill);
  t.field("popup", &StartProgress::popup);
  t.field("seconds", &StartProgress::seconds);
}

void StartProgress::update() {
  const double now = world().time().time;
  if (!popup && AdsManager::Instance) popup = AdsManager::Instance->adsConcentPopup;  // the facade wakes after the build
  eng::Object* p = popup.get();
  if (p && p->activeInHierarchy()) since_ = now;
  float k = seconds > 0 ? float(std::clamp((now - since_) / double(seconds), 0.0, 1.0)) : 1.0f;
  if (eng::Object* f = fill.get())
    if (auto* rt = f->get<eng::RectTransform>()) {
      rt->anchorMin = {0, 0};
      rt->anchorMax = {k, 1};
      rt->sizeDelta = {0, 0};
      rt->anchoredPosition = {0, 0};
    }
}

namespace {

using texts::tr;

eng::Object& uiObject(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::RectTransform>().place(anchor, position, size);
  return o;
}

eng::Text& label(eng::World& w, const std::string& name, eng::Object* parent, const texts::Line& text, float size,
                 eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 box) {
  eng::Text& t = uiObject(w, name, parent, anchor, position, box).add<eng::Text>();
  showLine(t, text);
  t.fontSize = size;
  return t;
}

eng::Button& button(eng::World& w, const std::string& name, eng::Object* parent, const texts::Line& text,
                    eng::Vec2 position) {
  const eng::Vec2 size{220, ui_kit::look::kMinTouch};
  eng::Object& o = uiObject(w, name, parent, {0.5f, 0.5f}, position, size);
  o.add<eng::Image>().color = ui_kit::look::kButton;
  eng::Button& b = o.add<eng::Button>();
  label(w, "Label", &o, text, 26, {0.5f, 0.5f}, {0, 0}, size);
  return b;
}

void buildFacade(eng::World& w, const AdConfig& config) {
  // The facade's object outlives the scene; its status line and popup live under it so
  // they stay valid as long as the facade does.
  eng::Object& root = w.create("AdsManager");
  // Its popup and status line sit above every scene's canvas (below the ads themselves).
  auto& layer = root.add<eng::RectTransform>().stretch();
  layer.raycastTarget = false;
  layer.sortOrder = ui_kit::kDialogLayer;
  auto& ads = root.add<AdsManager>();
  root.add<RewardUser>();
  ads.bannerId = config.bannerId;
  ads.openApId = config.openApId;
  ads.interstetialId = config.interstetialId;
  ads.rewardedVideoId = config.rewardedVideoId;
  ads.rewardedUnitId = config.rewardedUnitId;
  ads.rewardedInterstitialUnitId = config.rewardedInterstitialUnitId;
  ads.videoAdId = config.videoAdId;
  ads.videoAdTesting = config.videoAdTesting;
  ads.rewardedPlacement = config.videoRewardedPlacement;
  ads.adKeyword = config.adKeyword;
  ads.testDeviceId = config.testDeviceId;
  ads.privacyPolicy = config.privacyPolicy;
  ads.CrossPromoLinks = config.crossPromoLinks;
  ads.OnUserEarnedRewardEvent.listeners.push_back({&root, "RewardUser", "PrimaryRewardUserCalled", {}});

  eng::Object& canvas = w.create("AdsCanvas", &root);
  canvas.add<eng::RectTransform>().stretch();
  eng::Text& status = label(w, "StatusText", &canvas, "", 14, {0, 0}, {12, 8}, {360, 20});
  status.color = kStatusColour;
  ads.statusText = &status;
  root.add<StartSceneOnly>().target = &status.object();

  eng::Object& popup = uiObject(w, "ConsentPopup", &canvas, {0.5f, 0.5f}, {0, 0}, {760, 400});
  popup.get<eng::RectTransform>()->modal = true;
  popup.add<eng::Image>().color = ui_kit::look::kCard;
  popup.add<ConsentPopup>();
  label(w, "Title", &popup, tr("consent.title"), 36, {0.5f, 1}, {0, -48}, {700, 48});
  label(w, "Message", &popup,
        tr("consent.message"), 22,
        {0.5f, 0.5f}, {0, 40}, {700, 120});
  // The three answers in one row, clear of the banner's slot under the card.
  eng::Button& accept = button(w, "AcceptButton", &popup, tr("consent.accept"), {-240, -110});
  accept.addListener(&root, "AdsManager", "AcceptConsent");
  accept.addListener(&popup, "ConsentPopup", "Close");
  eng::Button& reject = button(w, "RejectButton", &popup, tr("consent.reject"), {0, -110});
  reject.addListener(&root, "AdsManager", "RejectConsent");
  reject.addListener(&popup, "ConsentPopup", "Close");
  eng::Button& policy = button(w, "PrivacyPolicyButton", &popup, tr("consent.privacy_policy"), {240, -110});
  policy.addListener(&root, "AdsManager", "ReadPrivacyPolicy");
  // Shown by the facade when it wakes on a first run.
  popup.setActive(false);
  ads.adsConcentPopup = &popup;
}

}  // namespace

void buildStartScene(eng::World& w, const AdConfig& config) {
  eng::Object& canvas = w.create("StartCanvas");
  canvas.add<eng::RectTransform>().stretch();
  canvas.add<eng::Image>().color = ui_kit::look::kScreen;
  label(w, "Title", &canvas, tr("menu.title"), 80, {0.5f, 0.5f}, {0, 90}, {900, 110});
  label(w, "Tagline", &canvas, tr("start.tagline"), ui_kit::look::kBody, {0.5f, 0.5f}, {0, -5}, {800, 36})
      .color = ui_kit::look::kTextDim;
  label(w, "Loading", &canvas, tr("start.loading"), ui_kit::look::kBody, {0.5f, 0}, {0, 200}, {400, 32});
  // Driving tips type themselves out while the start scene waits.
  auto& tips = canvas.add<Typewriter>();
  tips.S = {texts::get("tip.brake_before_bends"), texts::get("tip.checkpoints")};
  tips.text1 = &label(w, "Tip", &canvas, "", ui_kit::look::kSmall, {0.5f, 0}, {0, 250}, {800, 28});
  eng::Object& bar = uiObject(w, "ProgressBar", &canvas, {0.5f, 0}, {0, 160}, {560, 18});
  bar.add<eng::Image>().color = 0x2a3a52ff;
  eng::Object& fill = w.create("Fill", &bar);
  fill.add<eng::RectTransform>();
  fill.add<eng::Image>().color = ui_kit::look::kPrimary;
  auto& progress = canvas.add<StartProgress>();
  progress.fill = &fill;
  // A later start (the facade is already alive) adds no second facade.
  if (!AdsManager::Instance) buildFacade(w, config);
  gameplay::prewarmLevels();  // made while the start scene waits its fixed seconds
}

}  // namespace content
