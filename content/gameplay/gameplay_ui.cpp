// The gameplay scene's canvas: the driving HUD and every panel the controller switches.
// Buttons call the controller's operations by name.
#include "content/gameplay/gameplay_parts.h"
#include "content/presentation/touch_controls.h"
#include "content/ui_kit.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/play/LevelTimer.h"
#include "game/play/Manager.h"

namespace content::gameplay {
namespace {

struct Ui {
  eng::World& w;
  eng::Object& controller;

  eng::Object& panel(const char* name, eng::Object* parent, bool shown) {
    eng::Object& p = w.create(name, parent);
    p.add<eng::RectTransform>().stretch();
    p.add<eng::Image>().color = 0x000000a0;
    p.setActive(shown);
    return p;
  }
  eng::Text& text(const char* name, eng::Object& parent, const std::string& s, float size = 24) {
    eng::Object& o = w.create(name, &parent);
    if (parent.get<eng::Button>() == nullptr)  // a button's label fills the button
      o.add<eng::RectTransform>().place({0.5f, 0.72f}, {0, 0}, {1000, 90});
    auto& t = o.add<eng::Text>();
    t.text = s;
    t.fontSize = size;
    return t;
  }
  eng::Button& button(const char* name, eng::Object& parent, const char* label, const char* method, eng::Value arg = {}) {
    eng::Object& b = w.create(name, &parent);
    b.add<eng::RectTransform>();
    b.add<eng::Image>().color = 0x2d6cdfff;
    auto& btn = b.add<eng::Button>();
    btn.addListener(&controller, "Manager", method, std::move(arg));
    text("Label", b, label, 22);
    return btn;
  }
};

// The buttons of a panel side by side, centred in its lower half.
void row(eng::Object& panel) {
  std::vector<eng::RectTransform*> buttons;
  for (eng::Object* c : panel.children())
    if (c->get<eng::Button>()) buttons.push_back(c->get<eng::RectTransform>());
  const float width = 260, gap = 30;
  float x = -(float(buttons.size()) * (width + gap) - gap) / 2 + width / 2;
  for (auto* rt : buttons) {
    rt->place({0.5f, 0.35f}, {x, 0}, {width, 90});
    x += width + gap;
  }
}

void corner(eng::Button& b, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
  b.object().get<eng::RectTransform>()->place(anchor, offset, size);
}

using ui_kit::sprite;

// A control that is held rather than clicked: the driving controls read its pressed state.
eng::Button& holdButton(eng::World& w, const char* name, eng::Object& parent, const char* label, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size, uint32_t colour) {
  eng::Button& btn = ui_kit::button(w, name, &parent, label, nullptr, "", "");
  btn.object().add<eng::RectTransform>().place(anchor, pos, size);
  btn.object().get<eng::Image>()->color = colour;
  btn.object().child(0)->get<eng::Text>()->fontSize = 26;
  return btn;
}

// The on-screen controls of the three steering modes (pedals always; left and right
// buttons, or the wheel).
void buildDrivingControls(eng::World& w, eng::Object& hud) {
  eng::Object& controls = w.create("DrivingControls", &hud);
  controls.add<eng::RectTransform>().stretch();
  auto& drive = controls.add<TouchDriveControls>();
  drive.gas = &holdButton(w, "GasPedal", controls, "GAS", {1, 0}, {-120, 140}, {150, 200}, 0x2f9e55d0);
  drive.brake = &holdButton(w, "BrakePedal", controls, "BRAKE", {1, 0}, {-300, 110}, {150, 140}, 0xb8453bd0);
  eng::Object& steer = w.create("SteerButtons", &controls);
  steer.add<eng::RectTransform>().stretch();
  drive.left = &holdButton(w, "LeftButton", steer, "<", {0, 0}, {120, 120}, {170, 170}, 0x2d6cdfd0);
  drive.right = &holdButton(w, "RightButton", steer, ">", {0, 0}, {320, 120}, {170, 170}, 0x2d6cdfd0);
  drive.steerButtons = &steer;
  eng::Object& wheel = w.create("SteeringWheel", &controls);
  wheel.add<eng::RectTransform>().place({0, 0}, {210, 200}, {300, 300});
  wheel.add<eng::Image>().color = 0x30343cd0;
  eng::Object& knob = w.create("Knob", &wheel);
  knob.add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 114}, {56, 56});
  knob.get<eng::RectTransform>()->raycastTarget = false;
  knob.add<eng::Image>().color = 0xf0c828ff;
  wheel.setActive(false);
  drive.wheel = &wheel;
  drive.wheelKnob = &knob;
}

}  // namespace

void buildUi(eng::World& w, eng::Object& controller, Manager& m, LevelTimer& timer) {
  Ui ui{w, controller};
  eng::Object& canvas = w.create("Canvas");

  // Driving HUD: the countdown, pause, engine and steering choice.
  eng::Object& hud = w.create("GamePlayPanel", &canvas);
  hud.add<eng::RectTransform>().stretch();
  timer.TimeText = &ui.text("TimeText", hud, "0:0", 36);
  timer.TimeText->object().get<eng::RectTransform>()->place({0.5f, 1}, {0, -60}, {240, 70});
  corner(ui.button("PauseButton", hud, "II", "OnClickPause"), {1, 1}, {-70, -70}, {100, 100});
  m.EngineOnOff = {sprite("engine_on", 0x3fbf5fff), sprite("engine_off", 0xbf3f3fff)};
  eng::Button& engine = ui.button("EngineButton", hud, "ENGINE", "EngineStartStop");
  corner(engine, {1, 0}, {-110, 330}, {180, 90});
  engine.object().get<eng::Image>()->sprite = m.EngineOnOff[0];
  m.EngineButton = &engine;
  corner(ui.button("SteeringButton", hud, "STEERING", "OnClickControl"), {0, 1}, {130, -200}, {220, 80});
  buildDrivingControls(w, hud);
  m.GamePlayPanel = &hud;

  eng::Object& pause = ui.panel("PausePanel", &canvas, false);
  ui.text("Title", pause, "PAUSED", 40);
  ui.button("ResumeButton", pause, "RESUME", "OnClickResume");
  ui.button("RestartButton", pause, "RESTART", "OnClickRestart");
  ui.button("HomeButton", pause, "HOME", "OnClickHome");
  row(pause);
  m.PausePanel = &pause;

  eng::Object& video = ui.panel("WatchVideoPanel", &canvas, false);
  ui.text("Title", video, "Watch a video for 300 coins?");
  ui.button("WatchButton", video, "WATCH", "RewardForWatchVideo");
  ui.button("CloseButton", video, "NO THANKS", "showGameplay");
  row(video);
  m.WatchVideoPanel = &video;

  eng::Object& brief = ui.panel("LevelDescriptionPanel", &canvas, false);
  ui.text("Title", brief, "Pick up the cargo and deliver it before the time runs out.");
  ui.button("PlayButton", brief, "PLAY", "showGameplay");
  row(brief);
  m.levelDescriptionPanel = &brief;

  eng::Object& complete = ui.panel("LevelCompletePanel", &canvas, false);
  ui.text("Title", complete, "LEVEL COMPLETE", 40);
  ui.text("Reward", complete, "+500").object().get<eng::RectTransform>()->place({0.5f, 0.58f}, {0, 0}, {400, 70});
  ui.button("NextButton", complete, "NEXT", "OnClickNext");
  ui.button("RestartButton", complete, "RESTART", "OnClickRestart");
  ui.button("HomeButton", complete, "HOME", "OnClickHome");
  ui.button("UnlockLevelsButton", complete, "UNLOCK ALL LEVELS", "UnLockAllLevels");
  row(complete);
  m.levelCompletePanel = &complete;

  // The first child is the respawn button.
  eng::Object& failed = ui.panel("LevelFailedPanel", &canvas, false);
  ui.button("RespawnButton", failed, "CONTINUE", "Respawnplayer");
  ui.text("Title", failed, "LEVEL FAILED", 40);
  ui.button("RestartButton", failed, "RESTART", "OnClickRestart");
  ui.button("HomeButton", failed, "HOME", "OnClickHome");
  row(failed);
  m.levelFailedPanel = &failed;

  eng::Object& timeEnd = ui.panel("TimeEndPanel", &canvas, false);
  ui.text("Title", timeEnd, "TIME IS UP", 40);
  ui.button("RestartButton", timeEnd, "RESTART", "OnClickRestart");
  ui.button("HomeButton", timeEnd, "HOME", "OnClickHome");
  row(timeEnd);
  m.levelFailedPanelForTimeEnd = &timeEnd;

  eng::Object& loading = ui.panel("LoadingPanel", &canvas, false);
  ui.text("Title", loading, "LOADING...", 36);
  m.loadingPanel = &loading;

  eng::Object& control = ui.panel("ControlPanel", &canvas, false);
  ui.text("Title", control, "CHOOSE STEERING");
  ui.button("ButtonsButton", control, "BUTTONS", "ChangeController", 0);
  ui.button("TiltButton", control, "TILT", "ChangeController", 1);
  ui.button("WheelButton", control, "WHEEL", "ChangeController", 2);
  row(control);
  m.controlPanel = &control;

  // The first level greets the player with a message, unless it opens on its briefing
  // (the player's way in), which freezes the countdown while it is read.
  eng::Object& message = ui.panel("LoadingText", &canvas, SelectLevel::CurrentLevel == 1 && !LevelBriefing::opensNextLevel);
  ui.text("Message", message, "Drive to the loading yard, take the cargo and deliver it before the time runs out.");
  ui.button("OkButton", message, "OK", "OnClickOK");
  row(message);
  m.LoadingText = &message;

  eng::Object& message1 = ui.panel("LoadingText1", &canvas, false);
  ui.text("Message", message1, "Cargo delivered! Park the truck at the finish line.");
  ui.button("OkButton", message1, "OK", "OnClickOK");
  row(message1);
  m.LoadingText1 = &message1;

  eng::Object& unloading = ui.panel("Truckunloading", &canvas, false);
  ui.text("Title", unloading, "UNLOADING...", 36);
  m.Truckunloading = &unloading;

  eng::Object& rate = ui.panel("RateUsPannel", &canvas, false);
  ui.text("Title", rate, "Enjoying the game? Rate us!");
  ui.button("RateButton", rate, "RATE", "OnClickRateUs");
  ui.button("LaterButton", rate, "LATER", "OnclickLatter");
  row(rate);
  m.RateUsPannel = &rate;
}

}  // namespace content::gameplay
