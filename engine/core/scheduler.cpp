#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

Scheduler::~Scheduler() { clear(); }

void Scheduler::schedule(Component& c, const MethodInfo& m, float delay, Value arg) {
  if (!(delay > 0)) delay = 0;  // negative and NaN delays run at the next pass
  Call call{*clock_ + double(delay), seq_++, ObjectRef(&c.object()), &c, &m, std::move(arg)};
  if (inPass_) {
    staged_.push_back(std::move(call));
  } else {
    heap_.push_back(std::move(call));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
}

void Scheduler::cancel(const Component* c) {
  auto pred = [c](const Call& k) { return k.comp == c; };
  heap_.erase(std::remove_if(heap_.begin(), heap_.end(), pred), heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), Later{});
  staged_.erase(std::remove_if(staged_.begin(), staged_.end(), pred), staged_.end());
}

void Scheduler::start(Component& c, Routine r, uint64_t frame) {
  Routine::Handle h = r.release();
  if (!h) return;
  h.promise().clock = clock_;
  h.promise().frameArmed = frame;
  Active a{h, &c, ObjectRef(&c.object())};
  // Runs at once up to its first wait.
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  h.promise().frameArmed = frame;
  if (inRoutinePass_) startedInPass_.push_back(a);
  else routines_.push_back(a);
}

void Scheduler::stopAll(const Component* c) {
  for (auto* list : {&routines_, &startedInPass_})
    for (auto& a : *list)
      if (a.comp == c) a.dead = true;
  if (!inRoutinePass_) sweep();
}

void Scheduler::stopAllOf(const Object* o) {
  for (auto* list : {&routines_, &startedInPass_})
    for (auto& a : *list)
      if (a.obj.get() == o) a.dead = true;
  if (!inRoutinePass_) sweep();
}

size_t Scheduler::liveRoutines() const {
  size_t n = 0;
  for (auto& a : routines_) n += !a.dead;
  for (auto& a : startedInPass_) n += !a.dead;
  return n;
}

void Scheduler::sweep() {
  auto kill = [](std::vector<Active>& v) {
    for (auto& a : v)
      if (a.dead && a.h) { a.h.destroy(); a.h = {}; }
    v.erase(std::remove_if(v.begin(), v.end(), [](const Active& a) { return !a.h; }), v.end());
  };
  kill(routines_);
  kill(startedInPass_);
}

void Scheduler::resume(size_t i) {
  Routine::Handle h = routines_[i].h;
  h.resume();
  if (h.done()) routines_[i].dead = true;
}

void Scheduler::runPass(uint64_t frame) {
  const double now = *clock_;
  inPass_ = true;
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Call call = std::move(heap_.back());
    heap_.pop_back();
    if (call.obj.get()) call.method->call(*call.comp, call.arg);
  }
  inPass_ = false;
  for (auto& c : staged_) {
    heap_.push_back(std::move(c));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  staged_.clear();

  inRoutinePass_ = true;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Active& a = routines_[i];
    if (a.dead || !a.obj.get()) { a.dead = true; continue; }
    auto& p = a.h.promise();
    bool due = (p.wait == WaitKind::NextFrame && p.frameArmed < frame) ||
               (p.wait == WaitKind::Seconds && p.frameArmed < frame && p.due <= now);
    if (!due) continue;
    p.frameArmed = frame;
    resume(i);
  }
  inRoutinePass_ = false;
  for (auto& a : startedInPass_) routines_.push_back(a);
  startedInPass_.clear();
  sweep();
}

void Scheduler::runEndOfFrame() {
  inRoutinePass_ = true;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Active& a = routines_[i];
    if (a.dead || !a.obj.get()) { a.dead = true; continue; }
    if (a.h.promise().wait != WaitKind::EndOfFrame) continue;
    resume(i);
  }
  inRoutinePass_ = false;
  for (auto& a : startedInPass_) routines_.push_back(a);
  startedInPass_.clear();
  sweep();
}

void Scheduler::dropDead() {
  auto dead = [](const Call& c) { return !c.obj.get(); };
  size_t before = heap_.size();
  heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dead), heap_.end());
  if (heap_.size() != before) std::make_heap(heap_.begin(), heap_.end(), Later{});
  staged_.erase(std::remove_if(staged_.begin(), staged_.end(), dead), staged_.end());
  for (auto& a : routines_)
    if (!a.obj.get()) a.dead = true;
  if (!inRoutinePass_) sweep();
}

void Scheduler::clear() {
  heap_.clear();
  staged_.clear();
  for (auto* list : {&routines_, &startedInPass_})
    for (auto& a : *list) a.dead = true;
  sweep();
}

}  // namespace eng
