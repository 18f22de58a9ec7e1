/*
 * Builds the popup service object with one "complete" popup: a stretched layer holding a card with
 * heading, description, OK button and confetti, plus a chime synthesised in memory. A call returns
 * at once when GenericPopup::instance is already set, so the objects are not built twice. The
 * popup entry is filled with pointers to the new widgets first and handed to the service last.
 */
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
  // Multiplying before dividing matters in integers, as 2 / 5 alone is 0. A rate of 44100 gives
  // 17640 samples, or 0.4 seconds.
  const int n = c->sampleRate * 2 / 5;
  std::vector<float> pcm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = float(i) / float(c->sampleRate);
    float f = t < 0.15f ? 880.0f : 1318.5f;
    // The linear fade takes the peak from 0.3 towards zero, so the clip does not end on an abrupt
    // step.
    pcm[size_t(i)] = 0.3f * std::sin(2 * eng::kPi * f * t) * (1 - float(i) / float(n));
  }
  c->setSamples(pcm);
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
  auto& layer = root.add<eng::RectTransform>().stretch();
  // The layer is stretched over its parent, so it must not catch touches meant for what lies
  // beneath.
  layer.raycastTarget = false;
  layer.sortOrder = kDialogLayer;
  eng::Object& p = card(w, "CompletePopup", &root);
  p.get<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {640, 360});
  complete.panel = &p;
  complete.heading = &text(w, "Heading", &p, "", look::kHeading);
  complete.heading->object().add<eng::RectTransform>().place({0.5f, 1}, {0, -60}, {580, 60});
  complete.description = &text(w, "Description", &p, "");
  complete.description->object().add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 10}, {580, 80});
  complete.btn_ok = &button(w, "OkButton", &p, texts::tr("common.ok"), nullptr, "", "");
  complete.btn_ok->object().add<eng::RectTransform>().place({0.5f, 0}, {0, 40}, {200, look::kMinTouch});
  complete.audio = chime();
  eng::Object& effect = w.create("Confetti", &p);
  effect.add<eng::Image>().sprite = sprite("confetti", 0xffd040ff);
  effect.setActive(false);
  complete.additionalObjs.push_back(&effect);
  service.popups.push_back(std::move(complete));
}

}  // namespace content
