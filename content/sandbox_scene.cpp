/*
 * Builds a small test world around one probe component, whose methods change its public fields,
 * write log lines or pass requests on to the world and the app. The reflect method binds methods
 * and fields to string names, and the play button's listener and PressLater's invoke both refer to
 * Press by such a name. The scene builder makes the probe before the buttons, because their
 * listeners need its object.
 */
#include "content/sandbox_scene.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace content {

void SandboxProbe::reflect(eng::TypeBuilder<SandboxProbe>& t) {
  t.method("Press", &SandboxProbe::Press);
  t.method("Add", &SandboxProbe::Add);
  t.method("SetLabel", &SandboxProbe::SetLabel);
  t.method("SetSpeed", &SandboxProbe::SetSpeed);
  t.method("SetFlag", &SandboxProbe::SetFlag);
  t.method("PressLater", &SandboxProbe::PressLater);
  t.method("OpenLink", &SandboxProbe::OpenLink);
  t.method("Quit", &SandboxProbe::Quit);
  t.method("PauseAudio", &SandboxProbe::PauseAudio);
  t.method("Freeze", &SandboxProbe::Freeze);
  t.method("SetTimeScale", &SandboxProbe::SetTimeScale);
  t.field("presses", &SandboxProbe::presses);
  t.field("label", &SandboxProbe::label);
  t.field("speed", &SandboxProbe::speed);
  t.field("flag", &SandboxProbe::flag);
  t.field("target", &SandboxProbe::target);
  t.field("crates", &SandboxProbe::crates);
}

void SandboxProbe::Press() {
  // Counting comes before logging, so the first press writes "pressed 1".
  ++presses;
  world().log().write("pressed " + std::to_string(presses));
}

void SandboxProbe::OpenLink() {
  world().app().openUrl("https://example.invalid/store/apps/details?id=" + world().app().applicationId());
}
void SandboxProbe::Quit() { world().app().quit(); }
void SandboxProbe::PauseAudio(bool p) { world().app().setAudioPaused(p); }
// One millionth of normal speed: scaled time nearly stops, but the scale stays above zero.
void SandboxProbe::Freeze() { world().setTimeScale(0.000001f); }
void SandboxProbe::SetTimeScale(float s) { world().setTimeScale(s); }

void SandboxProbe::update() {
  if (world().input().backKeyDown()) world().log().write("back pressed");
}

void buildSandboxScene(eng::World& world) {
  eng::Object& probeObj = world.create("Probe");
  auto& probe = probeObj.add<SandboxProbe>();

  eng::Object& canvas = world.create("Canvas");
  eng::Object& panel = world.create("Panel", &canvas);
  eng::Object& title = world.create("Title", &panel);
  title.add<eng::Text>().text = "Sandbox";
  eng::Object& play = world.create("PlayButton", &panel);
  play.add<eng::Button>().addListener(&probeObj, "SandboxProbe", "Press");
  eng::Object& label = world.create("Label", &play);
  label.add<eng::Text>().text = "PLAY";
  eng::Object& locked = world.create("LockedButton", &panel);
  locked.add<eng::Button>().interactable = false;
  eng::Object& hidden = world.create("HiddenPanel", &canvas);
  hidden.setActive(false);
  // Wired just like the play button, but it sits under a panel that is already inactive.
  world.create("HiddenButton", &hidden).add<eng::Button>().addListener(&probeObj, "SandboxProbe", "Press");

  eng::Object& origin = world.create("Origin");
  eng::Object& marker = world.create("Marker");
  marker.transform().setPosition({10, 0, 0});
  probe.target = &marker;
  (void)origin;

  // The crates stand at x = 0, 2 and 4, all at z = 5. Crate2 is switched off yet still joins the
  // probe's list, so the list holds three entries, two of them active.
  for (int i = 0; i < 3; ++i) {
    eng::Object& c = world.create("Crate" + std::to_string(i));
    c.setTag("crate");
    c.transform().setPosition({float(i) * 2, 0, 5});
    if (i == 2) c.setActive(false);
    probe.crates.push_back(&c);
  }
}

}  // namespace content
