/*
 * Shows a named panel with the caller's texts and hides it through its OK button or, on request,
 * after a timed wait. awake comes first: it publishes the instance, hides the panels and ties each
 * OK button to its entry's index, which CloseEntry turns back into a panel. The timed steps run as
 * routines beside the call, so ShowPopup returns at once.
 */
#include "game/ui/GenericPopup.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/progress/keys.h"

void GenericPopup::reflect(eng::TypeBuilder<GenericPopup>& t) {
  t.method("CloseEntry", &GenericPopup::CloseEntry);
  t.field("startAudioSource", &GenericPopup::startAudioSource);
}

void GenericPopup::awake() {
  instance = this;
  object().keepAcrossLoads();
  for (size_t i = 0; i < popups.size(); ++i) {
    Popup& p = popups[i];
    if (p.panel) p.panel->setActive(false);
    // The button keeps an index, not the entry, so reordering popups after this would make OK
    // close another panel.
    if (eng::Button* ok = p.btn_ok.get()) ok->addListener(&object(), "GenericPopup", "CloseEntry", int(i));
  }
}

bool GenericPopup::ShowPopup(std::string name, std::string heading, std::string description, bool DisablePopup) {
  Popup* entry = nullptr;
  for (Popup& p : popups)
    if (p.popupName == name) { entry = &p; break; }
  if (!entry || entry->popupName == kNoName) {
    world().log().write("popup " + name + " not available.");
    return false;
  }
  if (DisablePopup) startRoutine(okbuttonOff(entry->panel));
  if (eng::Text* h = entry->heading.get()) h->text = heading;
  if (eng::Text* d = entry->description.get()) d->text = description;
  if (entry->panel) entry->panel->setActive(true);
  if (!entry->additionalObjs.empty()) {
    // The effect is destroyed one second after it is first shown, so later showings find it gone
    // and skip this block.
    if (eng::Object* effect = entry->additionalObjs[0].get(); effect && !effect->destroyed()) {
      effect->setActive(true);
      startRoutine(destroyLater(effect, 1.0f));
    }
  }
  // An absent sound setting reads as 0, so the popup stays silent until the setting is stored as
  // 1.
  if (world().prefs().getInt(keys::Sound.name, 0) == 1 && entry->audio) {
    if (eng::AudioSource* source = startAudioSource.get()) {
      source->clip = entry->audio;
      source->loop = false;
      source->Play();
    }
  }
  return true;
}

eng::Routine GenericPopup::okbuttonOff(eng::ObjectRef panel) {
  co_await eng::WaitSeconds{3};
  if (panel) panel->setActive(false);
}

void GenericPopup::BtnOkClick(eng::ObjectRef ObjectToDisable) {
  if (ObjectToDisable) ObjectToDisable->setActive(false);
}

void GenericPopup::OnPoppersDestroy(eng::ObjectRef poppers) {
  if (poppers) world().destroy(poppers);
}

void GenericPopup::CloseEntry(int index) {
  if (index >= 0 && size_t(index) < popups.size()) BtnOkClick(popups[size_t(index)].panel);
}

eng::Routine GenericPopup::destroyLater(eng::ObjectRef obj, float seconds) {
  co_await eng::WaitSeconds{seconds};
  OnPoppersDestroy(obj);
}
