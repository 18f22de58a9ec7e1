/*
 * Ends the level when a collider tagged Player or truck enters: the body freezes at once, and a
 * second later levelPass reports to Manager. Several colliders may each schedule that call, and
 * Manager accepts the first.
 */
#include "game/play/FinishLine.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/play/Manager.h"

void FinishLine::reflect(eng::TypeBuilder<FinishLine>& t) { t.method("levelPass", &FinishLine::levelPass); }

void FinishLine::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") && !other.object().compareTag("truck")) return;
  if (auto* rb = other.attachedRigidbody()) rb->setKinematic(true);
  invoke("levelPass", 1.0f);
}

void FinishLine::levelPass() {
  if (Manager::instance) Manager::instance->showlevelComplete();
}
