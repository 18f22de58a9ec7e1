#include "engine/core/scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

Scheduler::~Scheduler() { clear(); }

void Scheduler::schedule(Component& c, const MethodInfo& m, float delay, Value arg) {
  if (!(delay > 0)) delay = 0;  // negative and NaN delays run at the next pass
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (slots_.size() >= (size_t(1) << kSlotBits)) return;  // absurdly many: refuse rather than mix them up
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot] = Call{ObjectRef(&c.object()), &c, &m, std::move(arg)};
  inbox_.push_back(Key{*clock_ + double(delay), (seq_++ << kSlotBits) | slot});
}

template <class Pred>
void Scheduler::dropCalls(Pred drop) {
  auto gone = [&](const Key& k) {
    uint32_t slot = uint32_t(k.order & ((1u << kSlotBits) - 1));
    Call& c = slots_[slot];
    if (!drop(c)) return false;
    c = Call{};
    freeSlots_.push_back(slot);
    return true;
  };
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), gone), queue_.end());  // keeps the order
  inbox_.erase(std::remove_if(inbox_.begin(), inbox_.end(), gone), inbox_.end());
}

void Scheduler::cancel(const Component* c) {
  dropCalls([c](const Call& k) { return k.comp == c; });
}

void Scheduler::start(Component& c, Routine r, uint64_t frame) {
  Routine::Handle h = r.release();
  if (!h) return;
  h.promise().clock = clock_;
  h.promise().frameArmed = frame;
  // Listed before its first segment runs, so a stop or a deactivation inside that
  // segment reaches it. It joins routines_ at the next safe point, never in the middle
  // of a pass over routines_.
  incoming_.push_back(Active{h, &c, ObjectRef(&c.object())});
  size_t me = incoming_.size() - 1;
  ++resuming_;
  h.resume();  // runs at once up to its first wait
  --resuming_;
  if (h.done()) incoming_[me].dead = true;
  h.promise().frameArmed = frame;
  settle();
}

void Scheduler::stopAll(const Component* c) {
  for (auto* list : {&routines_, &incoming_})
    for (auto& a : *list)
      if (a.comp == c) a.dead = true;
  settle();
}

void Scheduler::stopAllOf(const Object* o) {
  for (auto* list : {&routines_, &incoming_})
    for (auto& a : *list)
      if (a.obj.get() == o) a.dead = true;
  settle();
}

size_t Scheduler::liveRoutines() const {
  size_t n = 0;
  for (auto& a : routines_) n += !a.dead;
  for (auto& a : incoming_) n += !a.dead;
  return n;
}

// Frees stopped routines and takes in new ones, unless a routine body is running (it
// may be one of them) or a pass is walking routines_.
void Scheduler::settle() {
  if (resuming_ > 0 || iterating_) return;
  auto kill = [](std::vector<Active>& v) {
    for (auto& a : v)
      if (a.dead && a.h) { a.h.destroy(); a.h = {}; }
    v.erase(std::remove_if(v.begin(), v.end(), [](const Active& a) { return !a.h; }), v.end());
  };
  kill(routines_);
  kill(incoming_);
  for (auto& a : incoming_) routines_.push_back(a);
  incoming_.clear();
}

void Scheduler::resume(size_t i) {
  Routine::Handle h = routines_[i].h;
  ++resuming_;
  h.resume();
  --resuming_;
  if (h.done()) routines_[i].dead = true;
}

// Sorts the inbox latest first, as Later orders it. Many calls at once (a burst of
// thousands) go by a radix sort on the bits of their due times: for times of zero or more
// those bits order as the times do, it is stable, and the inbox is in scheduling order, so
// ascending and then reversed it comes out as Later's order, ties and all.
void Scheduler::sortInbox() {
  constexpr size_t kRadixFrom = 1024;
  const size_t n = inbox_.size();
  bool radix = n >= kRadixFrom;
  for (size_t i = 0; radix && i < n; ++i) radix = inbox_[i].due >= 0 && !std::signbit(inbox_[i].due);
  if (!radix) {
    std::sort(inbox_.begin(), inbox_.end(), Later{});
    return;
  }
  constexpr int kDigitBits = 11;
  constexpr uint64_t kDigitMask = (uint64_t(1) << kDigitBits) - 1;
  auto bits = [](const Key& k) {
    uint64_t b;
    std::memcpy(&b, &k.due, sizeof b);
    return b;
  };
  merged_.resize(n);
  Key* from = inbox_.data();
  Key* to = merged_.data();
  std::array<uint32_t, size_t(1) << kDigitBits> place;
  for (int shift = 0; shift < 64; shift += kDigitBits) {
    place.fill(0);
    for (size_t i = 0; i < n; ++i) ++place[(bits(from[i]) >> shift) & kDigitMask];
    if (place[(bits(from[0]) >> shift) & kDigitMask] == n) continue;  // one digit for all
    uint32_t sum = 0;
    for (uint32_t& c : place) sum += std::exchange(c, sum);
    for (size_t i = 0; i < n; ++i) to[place[(bits(from[i]) >> shift) & kDigitMask]++] = from[i];
    std::swap(from, to);
  }
  if (from == inbox_.data()) std::reverse(inbox_.begin(), inbox_.end());
  else std::reverse_copy(from, from + n, inbox_.begin());
}

void Scheduler::runPass(uint64_t frame) {
  const double now = *clock_;
  if (!inbox_.empty()) {
    sortInbox();
    if (queue_.empty()) {
      queue_.swap(inbox_);
    } else {
      merged_.resize(queue_.size() + inbox_.size());
      std::merge(queue_.begin(), queue_.end(), inbox_.begin(), inbox_.end(), merged_.begin(), Later{});
      queue_.swap(merged_);
    }
    inbox_.clear();
  }
  constexpr uint64_t kSlotMask = (1u << kSlotBits) - 1;
  while (!queue_.empty() && queue_.back().due <= now) {
    uint32_t slot = uint32_t(queue_.back().order & kSlotMask);
    queue_.pop_back();
    // The slots are visited out of memory order: fetch a few calls ahead.
    if (queue_.size() >= 4) __builtin_prefetch(&slots_[queue_[queue_.size() - 4].order & kSlotMask]);
    // Out of its slot before the call: the call may schedule more.
    Call call = std::move(slots_[slot]);
    slots_[slot] = Call{};
    freeSlots_.push_back(slot);
    if (call.obj.get()) call.method->call(*call.comp, call.arg);
  }

  iterating_ = true;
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
  iterating_ = false;
  settle();
}

void Scheduler::runEndOfFrame() {
  iterating_ = true;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Active& a = routines_[i];
    if (a.dead || !a.obj.get()) { a.dead = true; continue; }
    if (a.h.promise().wait != WaitKind::EndOfFrame) continue;
    resume(i);
  }
  iterating_ = false;
  settle();
}

void Scheduler::dropDead() {
  dropCalls([](const Call& c) { return !c.obj.get(); });
  for (auto* list : {&routines_, &incoming_})
    for (auto& a : *list)
      if (!a.obj.get()) a.dead = true;
  settle();
}

void Scheduler::clear() {
  queue_.clear();
  inbox_.clear();
  slots_.clear();
  freeSlots_.clear();
  for (auto* list : {&routines_, &incoming_})
    for (auto& a : *list) a.dead = true;
  settle();
}

}  // namespace eng
