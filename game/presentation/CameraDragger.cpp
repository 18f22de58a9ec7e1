#include "game/presentation/CameraDragger.h"

#include "engine/core/world.h"
#include "game/presentation/CamMovement.h"

namespace {
constexpr const char* kOrbitCameraName = "Camera-4-Orbit";
}

void CameraDragger::reflect(eng::TypeBuilder<CameraDragger>& t) {
  // "EnableDrag" has both forms: with a bool it is the drag switch of press and release
  // events, with no argument it turns the orbit camera component back on.
  t.method("EnableDrag", static_cast<void (CameraDragger::*)(bool)>(&CameraDragger::EnableDrag));
  t.method("EnableDrag", static_cast<void (CameraDragger::*)()>(&CameraDragger::EnableDrag));
  t.method("DisableDrag", &CameraDragger::DisableDrag);
  t.field("cm", &CameraDragger::cm);
}

void CameraDragger::EnableDrag(bool state) {
  if (CamMovement* c = cm.get()) c->canDrag = state;
}

void CameraDragger::EnableDrag() {
  world().log().write("enable");
  if (auto* c = object().get<CamMovement>()) c->setEnabled(true);
}

void CameraDragger::DisableDrag() {
  world().log().write("disable");
  if (auto* c = object().get<CamMovement>()) c->setEnabled(false);
}

void CameraDragger::start() { startRoutine(findCamera()); }

eng::Routine CameraDragger::findCamera() {
  co_await eng::EndOfFrame{};
  if (!cm) {
    if (eng::Object* o = world().findByName(kOrbitCameraName)) cm = o->get<CamMovement>();
  }
  if (!cm) setEnabled(false);
}
