/*
 * Small components that give timelines, animation clips and triggers something to call. The stored
 * truck selection indexes the camera and vehicle lists, so those must keep the same order as the
 * selection. Reverse playback drives its timeline by hand from update(), and the passenger trigger
 * reaches the animation components through the truck's children.
 */
#include "game/missions/cutscenes.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace {

int selectedTruck(eng::World& w) { return w.prefs().getInt(keys::SelectedPlayer.name, 0); }

// The element for the selected truck, or null when the list does not reach it (a
// damaged preference): the step is skipped instead of reading past the list.
eng::Object* pick(const std::vector<eng::ObjectRef>& list, int n) {
  // The sign is tested before the cast, because a negative index would become a huge size_t.
  return n >= 0 && size_t(n) < list.size() ? list[size_t(n)].get() : nullptr;
}

void hideAll(const std::vector<eng::ObjectRef>& list) {
  for (auto& r : list)
    if (eng::Object* o = r.get()) o->setActive(false);
}

}  // namespace

void PauseTimeline::reflect(eng::TypeBuilder<PauseTimeline>& t) {
  t.method("StartTukTuk", &PauseTimeline::StartTukTuk);
  t.method("EndTimeline", &PauseTimeline::EndTimeline);
  t.method("TimeZero", &PauseTimeline::TimeZero);
  t.method("TimeOne", &PauseTimeline::TimeOne);
  t.field("cameras", &PauseTimeline::cameras);
  t.field("tukTuk", &PauseTimeline::tukTuk);
  t.field("disableObjects", &PauseTimeline::disableObjects);
}

void PauseTimeline::StartTukTuk() {
  int n = selectedTruck(world());
  if (eng::Object* c = pick(cameras, n)) c->setActive(true);
  if (eng::Object* v = pick(tukTuk, n)) v->setActive(true);
  // Hiding comes last, so an object that is also in one of the other lists ends up hidden.
  hideAll(disableObjects);
}

void PauseTimeline::EndTimeline() { hideAll(disableObjects); }
void PauseTimeline::TimeZero() { world().setTimeScale(0); }
// Sets normal speed outright instead of restoring whatever scale was in force before TimeZero().
void PauseTimeline::TimeOne() { world().setTimeScale(1); }

void SpawnTukTuk::reflect(eng::TypeBuilder<SpawnTukTuk>& t) { t.field("tuktuk", &SpawnTukTuk::tuktuk); }

void SpawnTukTuk::start() {
  eng::Object* mount = object().child(0);
  eng::Object* tmpl = pick(tuktuk, selectedTruck(world()));
  // Without a first child to mount on, or a template for the selection, nothing is spawned.
  if (!mount || !tmpl) return;
  // The copy keeps the template's own pose, now relative to the mount point.
  eng::Object& copy = world().instantiate(*tmpl, mount);
  copy.transform().setLocalPosition(tmpl->transform().localPosition());
  copy.transform().setLocalRotation(tmpl->transform().localRotation());
}

void ReverseTimeline::reflect(eng::TypeBuilder<ReverseTimeline>& t) { t.field("director", &ReverseTimeline::director); }

void ReverseTimeline::start() {
  // Replaces whatever the field held with the player on this same object; if there is none,
  // update() does nothing either.
  director = object().get<eng::TimelinePlayer>();
  eng::TimelinePlayer* d = director.get();
  if (!d) return;
  d->stop();
  // Starts just short of the end: a 5 s timeline begins at 4.99. Evaluating at once shows that
  // pose before the first update.
  t_ = d->duration - 0.01;
  d->setTime(t_);
  d->evaluate();
}

void ReverseTimeline::update() {
  eng::TimelinePlayer* d = director.get();
  if (!d) return;
  // Steps back from the player's own time, so a seek from elsewhere is followed. The clamp yields
  // exactly 0, which makes the equality test below dependable: 0.010 less a 0.016 s frame gives 0,
  // not -0.006.
  t_ = std::max(0.0, d->time() - double(world().time().deltaTime));
  d->setTime(t_);
  d->evaluate();
  if (t_ == 0.0) {
    d->stop();
    // Disabling the component ends the stepping once the start pose has been evaluated.
    setEnabled(false);
  }
}

void ChangePassengerAnimations::reflect(eng::TypeBuilder<ChangePassengerAnimations>& t) {
  t.method("ChangeAnimation", &ChangePassengerAnimations::ChangeAnimation);
  t.method("Exit", &ChangePassengerAnimations::Exit);
  t.field("anim", &ChangePassengerAnimations::anim);
}

void ChangePassengerAnimations::start() {
  // The animator is taken from the first child, so the passenger model must stay there; without a
  // child the field keeps its value.
  if (eng::Object* first = object().child(0)) anim = first->get<eng::Animator>();
}
void ChangePassengerAnimations::ChangeAnimation() {
  if (eng::Animator* a = anim.get()) a->setBool("sit", true);
}
void ChangePassengerAnimations::Exit() {
  if (eng::Animator* a = anim.get()) a->play("exit");
}

void ChangeAnimation::reflect(eng::TypeBuilder<ChangeAnimation>& t) {
  t.method("SetAnimation", &ChangeAnimation::SetAnimation);
  t.field("driver", &ChangeAnimation::driver);
}
void ChangeAnimation::SetAnimation(std::string name) {
  if (eng::Animator* a = driver.get()) a->play(name);
}

void AnimationEvents::reflect(eng::TypeBuilder<AnimationEvents>& t) {
  t.method("_OnAnimationStart", &AnimationEvents::_OnAnimationStart);
  t.method("_OnAnimationEnd", &AnimationEvents::_OnAnimationEnd);
  t.method("_CustomEvent", &AnimationEvents::_CustomEvent);
}

void AnimationEvents::_CustomEvent(int index) {
  // An index past the configured events is skipped, not read out of range.
  if (index >= 0 && size_t(index) < CustomEvent.size()) CustomEvent[size_t(index)].invoke();
}

void PassengersExit::reflect(eng::TypeBuilder<PassengersExit>& t) { (void)t; }

void PassengersExit::onTriggerEnter(eng::Collider& other) {
  // The tag is read from the collider's own object, and the search below starts there too, so that
  // object must have the passengers beneath it.
  if (!other.object().compareTag("Player")) return;
  for (auto* p : other.object().getAllInChildren<ChangePassengerAnimations>()) p->Exit();
}
