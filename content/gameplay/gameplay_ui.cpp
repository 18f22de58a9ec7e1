// The gameplay scene's canvas: the driving HUD and every panel the controller switches.
// Buttons call the controller's operations by name.
#include <algorithm>

#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/hud_readout.h"
#include "content/presentation/driving_layout.h"
#include "content/gameplay/result_readout.h"
#include "content/presentation/touch_controls.h"
#include "content/presentation/truck_camera.h"
#include "content/ui_kit.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/ads/RectangleBanner.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/play/LevelTimer.h"
#include "game/play/Manager.h"
#include "game/ui/text_effects.h"
#include "game/ui/texts.h"
#include "game/store/offers.h"

namespace content::gameplay {
namespace {

namespace look = ui_kit::look;
using texts::tr;

// Cards of the gameplay panels, in reference px; wide enough for four buttons in a row.
constexpr eng::Vec2 kCardSize{900, 440};

struct Ui {
  eng::World& w;
  eng::Object& controller;

  // A dialog card over the dimmed level.
  eng::Object& panel(const char* name, eng::Object* parent, bool shown, eng::Vec2 size = kCardSize) {
    eng::Object& p = ui_kit::card(w, name, parent, shown);
    p.get<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, size);
    return p;
  }
  // A full-screen wait (loading, unloading): the level shows dimmed behind its text.
  eng::Object& screen(const char* name, eng::Object* parent, bool shown) {
    eng::Object& p = w.create(name, parent);
    p.add<eng::RectTransform>().stretch();
    p.add<eng::Image>().color = 0x000000a0;
    p.setActive(shown);
    return p;
  }
  // A text in the upper part of a card (or `box`, where given); a button's label fills it.
  eng::Text& text(const char* name, eng::Object& parent, const texts::Line& s, float size = look::kBody,
                  eng::Vec2 at = {0.5f, 0.78f}, eng::Vec2 box = {kCardSize.x - 80, 70}) {
    eng::Object& o = w.create(name, &parent);
    if (parent.get<eng::Button>() == nullptr) o.add<eng::RectTransform>().place(at, {0, 0}, box);
    auto& t = o.add<eng::Text>();
    showLine(t, s);
    t.fontSize = size;
    return t;
  }
  eng::Button& button(const char* name, eng::Object& parent, const texts::Line& label, const char* method,
                      eng::Value arg = {}) {
    eng::Object& b = w.create(name, &parent);
    b.add<eng::RectTransform>();
    b.add<eng::Image>().color = look::kButton;
    auto& btn = b.add<eng::Button>();
    btn.addListener(&controller, "Manager", method, std::move(arg));
    text("Label", b, label, 22);
    return btn;
  }
};

// The buttons of a card side by side along its bottom, always inside the card.
void row(eng::Object& panel) {
  std::vector<eng::RectTransform*> buttons;
  for (eng::Object* c : panel.children())
    if (c->get<eng::Button>()) buttons.push_back(c->get<eng::RectTransform>());
  if (buttons.empty()) return;
  const float cardW = panel.get<eng::RectTransform>()->sizeDelta.x, gap = 30, n = float(buttons.size());
  const float width = std::min(240.0f, (cardW - 60 - gap * (n - 1)) / n);
  float x = -(n * (width + gap) - gap) / 2 + width / 2;
  for (auto* rt : buttons) {
    rt->place({0.5f, 0}, {x, 40}, {width, look::kMinTouch});
    rt->pivot = {0.5f, 0};
    x += width + gap;
  }
}

void corner(eng::Button& b, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
  b.object().get<eng::RectTransform>()->place(anchor, offset, size);
}

using ui_kit::sprite;

// A control that is held rather than clicked: the driving controls read its pressed state.
eng::Button& holdButton(eng::World& w, const char* name, eng::Object& parent, const texts::Line& label, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size, uint32_t colour) {
  eng::Button& btn = ui_kit::button(w, name, &parent, label, nullptr, "", "");
  btn.object().add<eng::RectTransform>().place(anchor, pos, size);
  btn.object().get<eng::Image>()->color = colour;
  btn.object().child(0)->get<eng::Text>()->fontSize = 26;
  return btn;
}

// The on-screen controls of the three steering modes (pedals always; left and right
// buttons, or the wheel). Thumb zones: steering bottom-left, pedals bottom-right, with
// the engine above the brake and the speed between the thumbs; the road stays clear.
eng::Object& buildDrivingControls(eng::World& w, eng::Object& hud) {
  eng::Object& controls = w.create("DrivingControls", &hud);
  controls.add<eng::RectTransform>().stretch();
  auto& drive = controls.add<TouchDriveControls>();
  drive.gas = &holdButton(w, "GasPedal", controls, tr("hud.gas"), {1, 0}, {-40, 40}, {150, 180}, 0x2f9e55d0);
  drive.brake = &holdButton(w, "BrakePedal", controls, tr("hud.brake"), {1, 0}, {-215, 40}, {150, 150}, 0xb8453bd0);
  eng::Object& steer = w.create("SteerButtons", &controls);
  steer.add<eng::RectTransform>().stretch();
  drive.left = &holdButton(w, "LeftButton", steer, "<", {0, 0}, {40, 40}, {170, 170}, 0x2d6cdfd0);
  drive.right = &holdButton(w, "RightButton", steer, ">", {0, 0}, {235, 40}, {170, 170}, 0x2d6cdfd0);
  drive.steerButtons = &steer;
  eng::Object& wheel = w.create("SteeringWheel", &controls);
  wheel.add<eng::RectTransform>().place({0, 0}, {40, 40}, {280, 280});
  wheel.add<eng::Image>().color = 0x30343cd0;
  eng::Object& knob = w.create("Knob", &wheel);
  knob.add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 106}, {56, 56});
  knob.get<eng::RectTransform>()->raycastTarget = false;
  knob.add<eng::Image>().color = 0xf0c828ff;
  wheel.setActive(false);
  drive.wheel = &wheel;
  drive.wheelKnob = &knob;
  return controls;
}

// The driving HUD. The top-left corner is the level banner's; the top centre and the top
// right are the route arrow's and the minimap's, so the countdown and the buttons sit
// just below the banner and left of the minimap.
void buildHud(Ui& ui, eng::Object& canvas, Manager& m, LevelTimer& timer) {
  eng::World& w = ui.w;
  eng::Object& hud = w.create("GamePlayPanel", &canvas);
  hud.add<eng::RectTransform>().stretch();
  timer.TimeText = &ui.text("TimeText", hud, "0:0", 40, {0, 1}, {200, 60});
  timer.TimeText->object().get<eng::RectTransform>()->anchoredPosition = {20, -120};
  const float finger = look::kMinTouch;
  corner(ui.button("PauseButton", hud, "", "OnClickPause"), {1, 1}, {-40, -250}, {finger, finger});
  ui_kit::icon(w, "Icon", hud.findChild("PauseButton"), "icon_pause");
  eng::Object& camera = w.create("CameraButton", &hud);
  camera.add<eng::RectTransform>().place({1, 1}, {-40 - finger - look::kGap, -250}, {finger, finger});
  camera.add<eng::Image>().color = look::kButton;
  camera.add<eng::Button>();
  ui_kit::icon(w, "Icon", &camera, "icon_camera");
  m.EngineOnOff = {sprite("engine_on", 0x3fbf5fff), sprite("engine_off", 0xbf3f3fff)};
  eng::Button& engine = ui.button("EngineButton", hud, texts::get("hud.engine_on"), "EngineStartStop");
  // Above the brake, clear of the steering at any HUD size; tall enough to stay a finger
  // wide at the smallest HUD scale.
  corner(engine, {1, 0}, {-255, 200}, {180, finger * 1.25f});
  engine.object().get<eng::Image>()->sprite = m.EngineOnOff[0];
  m.EngineButton = &engine;
  // The speed reads in the bottom middle, between the thumbs, like a dashboard.
  eng::Text& speed = ui.text("SpeedText", hud, texts::format("hud.speed", {{"speed", "0"}}), look::kHeading, {0.5f, 0}, {200, 56});
  speed.object().get<eng::RectTransform>()->anchoredPosition = {0, 24};
  auto& readout = hud.add<HudReadout>();
  readout.speedText = &speed;
  readout.engineText = engine.object().child(0)->get<eng::Text>();
  // Above the speed: how far the load has slid, shown while there is one.
  eng::Object& meter = w.create("LoadMeter", &hud);
  meter.add<eng::RectTransform>().place({0.5f, 0}, {0, 92}, {180, 14});
  meter.add<eng::Image>().color = 0x202830c0;
  eng::Object& fill = w.create("Fill", &meter);
  auto& fillRect = fill.add<eng::RectTransform>().stretch();
  fillRect.anchorMax.x = 0.03f;
  readout.loadFill = &fillRect;
  readout.loadFillImage = &fill.add<eng::Image>();
  eng::Text& loadLabel = ui.text("Label", meter, tr("hud.load"), 18, {0, 0.5f}, {70, 30});
  loadLabel.object().get<eng::RectTransform>()->anchoredPosition = {-78, 0};  // its box ends left of the bar
  meter.setActive(false);
  readout.loadMeter = &meter;
  corner(ui.button("SteeringButton", hud, tr("hud.steering"), "OnClickControl"), {0, 1}, {20, -190}, {200, finger});
  eng::Object& controls = buildDrivingControls(w, hud);
  // The player's hand and HUD scale move the bottom controls; the top row keeps its place.
  auto& layout = hud.add<DrivingLayout>();
  for (const char* name : {"GasPedal", "BrakePedal", "SteeringWheel"}) layout.track(*controls.findChild(name));
  eng::Object* steer = controls.findChild("SteerButtons");
  layout.trackPair(*steer->findChild("LeftButton"), *steer->findChild("RightButton"));
  layout.track(engine.object());
  layout.track(speed.object());
  layout.track(meter);
  m.GamePlayPanel = &hud;
}

}  // namespace

void bindCameraButton(eng::World& w) {
  auto cams = w.findObjectsOfType<TruckCamera>(true);
  if (cams.empty()) return;
  eng::Object& camera = cams.front()->object();
  for (eng::Object* root : w.roots())
    if (root->name() == "Canvas")
      if (eng::Object* hud = root->findChild("GamePlayPanel"))
        if (eng::Object* b = hud->findChild("CameraButton"))
          if (auto* button = b->get<eng::Button>()) button->addListener(&camera, "TruckCamera", "NextView");
}

void buildUi(eng::World& w, eng::Object& controller, Manager& m, LevelTimer& timer) {
  Ui ui{w, controller};
  eng::Object& canvas = w.create("Canvas");
  buildHud(ui, canvas, m, timer);

  eng::Object& pause = ui.panel("PausePanel", &canvas, false);
  ui.text("Title", pause, tr("pause.title"), look::kTitle);
  ui.button("ResumeButton", pause, tr("pause.resume"), "OnClickResume");
  ui_kit::withIcon(w, ui.button("RestartButton", pause, tr("common.restart"), "OnClickRestart"), "icon_restart");
  ui_kit::withIcon(w, ui.button("HomeButton", pause, tr("common.home"), "OnClickHome"), "icon_home");
  row(pause);
  m.PausePanel = &pause;
  // The pause and result cards carry the large banner (bottom-left, below the card's
  // buttons) for as long as they show.
  pause.add<RectangleBanner>();

  eng::Object& video = ui.panel("WatchVideoPanel", &canvas, false);
  ui.text("Title", video, tr("video.question", {{"coins", std::to_string(offers::kVideoReward2)}}));
  ui.button("WatchButton", video, tr("common.watch"), "RewardForWatchVideo");
  ui.button("CloseButton", video, tr("video.no_thanks"), "showGameplay");
  row(video);
  m.WatchVideoPanel = &video;

  // A generous text box: the level's briefing may run to several lines.
  eng::Object& brief = ui.panel("LevelDescriptionPanel", &canvas, false);
  ui.text("Title", brief, texts::get("brief.default"), look::kBody, {0.5f, 0.64f},
          {kCardSize.x - 80, 200});
  ui.button("PlayButton", brief, tr("brief.play"), "showGameplay");
  row(brief);
  m.levelDescriptionPanel = &brief;

  eng::Object& complete = ui.panel("LevelCompletePanel", &canvas, false, {1000, 440});
  ui.text("Title", complete, tr("complete.title"), look::kTitle, {0.5f, 0.84f});
  ui.text("Reward", complete, tr("complete.reward", {{"coins", "500"}}), look::kHeading, {0.5f, 0.49f}, {400, 50});
  auto& record = complete.add<CompleteReadout>();
  eng::Object& stars = w.create("Stars", &complete);
  stars.add<eng::RectTransform>().place({0.5f, 0.65f}, {0, 0}, {204, 64});
  for (int i = 0; i < 3; ++i) {
    eng::Image& star = ui_kit::icon(w, "Star" + std::to_string(i + 1), &stars, "icon_star", CompleteReadout::kMissed);
    star.object().get<eng::RectTransform>()->place({0.5f, 0.5f}, {float(i - 1) * 70, 0}, {64, 64});
    record.stars.push_back(&star);
  }
  // The stars won come up one after the other each time the card opens.
  auto& starsIn = stars.add<EnableButtons>();
  starsIn.delay = 0.3f;
  for (auto& star : record.stars) starsIn.buttons.push_back(&star->object());
  record.timeText = &ui.text("TimeText", complete, "", look::kSmall + 2, {0.5f, 0.37f}, {900, 36});
  ui.button("NextButton", complete, tr("complete.next"), "OnClickNext");
  ui_kit::withIcon(w, ui.button("RestartButton", complete, tr("common.restart"), "OnClickRestart"), "icon_restart");
  ui_kit::withIcon(w, ui.button("HomeButton", complete, tr("common.home"), "OnClickHome"), "icon_home");
  ui.button("UnlockLevelsButton", complete, tr("complete.unlock_all_levels"), "UnLockAllLevels");
  ui.button("WatchReplayButton", complete, tr("result.watch_replay"), "WatchReplay");
  row(complete);
  m.levelCompletePanel = &complete;
  complete.add<RectangleBanner>();

  // The first child is the respawn button.
  eng::Object& failed = ui.panel("LevelFailedPanel", &canvas, false);
  ui.button("RespawnButton", failed, tr("failed.continue"), "Respawnplayer");
  ui.text("Title", failed, tr("failed.title"), look::kTitle);
  m.FailReasonText = &ui.text("Reason", failed, "", look::kBody, {0.5f, 0.58f}, {kCardSize.x - 80, 60});
  ui_kit::withIcon(w, ui.button("RestartButton", failed, tr("common.restart"), "OnClickRestart"), "icon_restart");
  ui_kit::withIcon(w, ui.button("HomeButton", failed, tr("common.home"), "OnClickHome"), "icon_home");
  ui.button("WatchReplayButton", failed, tr("result.watch_replay"), "WatchReplay");
  row(failed);
  m.levelFailedPanel = &failed;
  failed.add<RectangleBanner>();

  eng::Object& timeEnd = ui.panel("TimeEndPanel", &canvas, false);
  ui.text("Title", timeEnd, tr("failed.title"), look::kTitle);
  ui.text("Reason", timeEnd, tr("failed.time_up"), look::kBody, {0.5f, 0.58f}, {kCardSize.x - 80, 60});
  ui_kit::withIcon(w, ui.button("RestartButton", timeEnd, tr("common.restart"), "OnClickRestart"), "icon_restart");
  ui_kit::withIcon(w, ui.button("HomeButton", timeEnd, tr("common.home"), "OnClickHome"), "icon_home");
  ui.button("WatchReplayButton", timeEnd, tr("result.watch_replay"), "WatchReplay");
  row(timeEnd);
  m.levelFailedPanelForTimeEnd = &timeEnd;
  timeEnd.add<RectangleBanner>();

  eng::Object& loading = ui.screen("LoadingPanel", &canvas, false);
  ui.text("Title", loading, tr("common.loading"), 36, {0.5f, 0.5f}, {600, 80});
  m.loadingPanel = &loading;

  eng::Object& control = ui.panel("ControlPanel", &canvas, false);
  ui.text("Title", control, tr("steering.title"));
  ui.button("ButtonsButton", control, tr("steering.buttons"), "ChangeController", 0);
  ui.button("TiltButton", control, tr("steering.tilt"), "ChangeController", 1);
  ui.button("WheelButton", control, tr("steering.wheel"), "ChangeController", 2);
  row(control);
  m.controlPanel = &control;

  // The first level greets the player with a message, unless it opens on its briefing
  // (the player's way in), which freezes the countdown while it is read.
  eng::Object& message = ui.panel("LoadingText", &canvas, SelectLevel::CurrentLevel == 1 && !LevelBriefing::opensNextLevel);
  ui.text("Message", message, tr("message.first_level"),
          look::kBody, {0.5f, 0.64f}, {kCardSize.x - 80, 200})
      .object().add<TyperWriter>().textTimer = 0.03f;
  ui.button("OkButton", message, tr("common.ok"), "OnClickOK");
  row(message);
  m.LoadingText = &message;

  eng::Object& message1 = ui.panel("LoadingText1", &canvas, false);
  ui.text("Message", message1, tr("message.delivered"), look::kBody, {0.5f, 0.64f},
          {kCardSize.x - 80, 200});
  ui.button("OkButton", message1, tr("common.ok"), "OnClickOK");
  row(message1);
  m.LoadingText1 = &message1;

  eng::Object& unloading = ui.screen("Truckunloading", &canvas, false);
  ui.text("Title", unloading, tr("message.unloading"), 36, {0.5f, 0.72f}, {600, 80});
  m.Truckunloading = &unloading;

  eng::Object& rate = ui.panel("RateUsPannel", &canvas, false);
  eng::Text& question = ui.text("Title", rate, tr("rate.question"), look::kBody, {0.5f, 0.78f});
  // The question types itself out, then five stars come up under it.
  eng::Object& rateStars = w.create("Stars", &rate);
  rateStars.add<eng::RectTransform>().place({0.5f, 0.55f}, {0, 0}, {340, 64});
  for (int i = 0; i < 5; ++i)
    ui_kit::icon(w, "Star" + std::to_string(i + 1), &rateStars, "icon_star", 0xffc83cff)
        .object().get<eng::RectTransform>()->place({0.5f, 0.5f}, {float(i - 2) * 68, 0}, {60, 60});
  rateStars.setActive(false);
  auto& typing = question.object().add<TyperWriter>();
  typing.textTimer = 0.04f;
  typing.next = &rateStars;
  ui.button("RateButton", rate, tr("rate.rate"), "OnClickRateUs");
  ui.button("LaterButton", rate, tr("rate.later"), "OnclickLatter");
  row(rate);
  m.RateUsPannel = &rate;
}

}  // namespace content::gameplay
