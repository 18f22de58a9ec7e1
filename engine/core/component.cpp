/*
 * Carries out what a component asks of its world: switching itself on or off, timed calls and
 * routines. invoke checks the name and the argument when it is called, so a bad request is logged
 * then and not after the delay, and the scheduler gets only calls that passed. world() and
 * transform() go through object_, so the component must be attached.
 */
#include "engine/core/component.h"

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

World& Component::world() const { return object_->world(); }
Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  if (object_) world().activityChanged(typeInfo());
  // On an object that is inactive or still being built only the flag and the activity notice
  // change.
  if (object_ && object_->activeInHierarchy() && !object_->building_) world().componentLive(this, e);
}

void Component::invoke(std::string_view method, float delay) { invoke(method, delay, Value{}); }

std::string_view Component::registeredName(const MethodInfo* m) {
  // Where a failed check does not abort, the empty name goes on to invoke's own lookup.
  HR_CHECK_OR_RETURN(m, "invoke of an operation that its type does not register", {});
  return m->name;
}

void Component::invoke(std::string_view method, float delay, const Value& arg) {
  const MethodInfo* m = typeInfo().method(method);
  if (!m) {
    world().log().write("invoke: " + std::string(typeInfo().name) + " has no operation '" + std::string(method) + "'");
    return;
  }
  if (!m->fits(arg)) {
    world().log().write("invoke: " + typeInfo().name + "." + std::string(method) + " takes another argument");
    return;
  }
  world().scheduler().schedule(*this, *m, delay, arg);
}

void Component::cancelInvoke() { world().scheduler().cancel(this); }

void Component::startRoutine(Routine r) {
  if (!object_->activeInHierarchy()) return;  // as a disabled object cannot run one
  world().scheduler().start(*this, std::move(r), world().time().frameCount);
}

void Component::stopAllRoutines() { world().scheduler().stopAll(this); }

}  // namespace eng
