#include <cmath>

#include "content/menu/menu_scene.h"
#include "content/ui_kit.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/GenericPopup.h"

namespace content {
namespace {

// A short two-note chime for the popups.
eng::AudioClipPtr chime() {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = "popup_chime";
  const int n = c->sampleRate * 2 / 5;
  c->samples.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    float t = float(i) / float(c->sampleRate);
    float f = t < 0.15f ? 880.0f : 1318.5f;
    c->samples[size_t(i)] = 0.3f * std::sin(2 * eng::kPi * f * t) * (1 - float(i) / float(n));
  }
  return c;
}

}  // namespace

void ensurePopupService(eng::World& w) {
  if (GenericPopup::instance) return;
  using namespace ui_kit;
  eng::Object& root = w.create("PopupService");
  auto& service = root.add<GenericPopup>();
  service.startAudioSource = &root.add<eng::AudioSource>();

  Popup complete;
  complete.popupName = "complete";
  root.add<eng::RectTransform>().stretch();
  eng::Object& p = panel(w, "CompletePopup", &root);
  p.add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {640, 360});
  complete.panel = &p;
  // The popup is modal: a clear sheet over the whole screen takes the pointer outside the
  // panel, so nothing behind it (the quit button, say) opens a dialog that it would hide.
  eng::Object& sheet = w.create("ModalSheet", &p);
  sheet.add<eng::RectTransform>().stretch(-4000, -4000, -4000, -4000);
  sheet.add<eng::Image>().color = 0x00000000;
  complete.heading = &text(w, "Heading", &p, "", 36);
  complete.heading->object().add<eng::RectTransform>().place({0.5f, 1}, {0, -60}, {580, 60});
  complete.description = &text(w, "Description", &p, "");
  complete.description->object().add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 10}, {580, 80});
  complete.btn_ok = &button(w, "OkButton", &p, "OK", nullptr, "", "");
  complete.btn_ok->object().add<eng::RectTransform>().place({0.5f, 0}, {0, 60}, {200, 64});
  complete.audio = chime();
  eng::Object& effect = w.create("Confetti", &p);
  effect.add<eng::Image>().sprite = sprite("confetti", 0xffd040ff);
  effect.setActive(false);
  complete.additionalObjs.push_back(&effect);
  service.popups.push_back(std::move(complete));
}

}  // namespace content
