#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

Scheduler::~Scheduler() { clear(); }

namespace {
const Value kNoArg;
}

void Scheduler::schedule(Component& c, const MethodInfo& m, float delay, const Value& arg) {
  if (!(delay > 0)) delay = 0;  // negative and NaN delays run at the next pass
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (slots_.size() >= (size_t(1) << kSlotBits)) return;  // absurdly many: refuse rather than mix them up
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
    args_.emplace_back();
  }
  Call& call = slots_[slot];
  call.comp = &c;
  call.method = &m;
  call.obj = ObjectRef(&c.object());
  call.hasArg = !std::holds_alternative<std::monostate>(arg);
  if (call.hasArg) args_[slot] = arg;
  inbox_.push_back(Key{*clock_ + double(delay), (seq_++ << kSlotBits) | slot});
}

template <class Pred>
void Scheduler::dropCalls(Pred drop) {
  auto gone = [&](const Key& k) {
    uint32_t slot = uint32_t(k.order & ((1u << kSlotBits) - 1));
    Call& c = slots_[slot];
    if (!drop(c)) return false;
    if (c.hasArg) args_[slot] = Value{};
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

// Sorts the inbox latest first, as Later orders it. A burst of many calls goes by buckets
// of due time, about one call a bucket: each call goes to its bucket, the buckets in due
// order and each in scheduling order, and an insertion sort settles the few left out of
// place within a bucket. The insertion sort alone makes the order; the buckets only leave
// it little to do. Calls bunched into few buckets with mixed due times would leave it much:
// past a budget of moves the rest is left to std::sort.
void Scheduler::sortInbox() {
  constexpr size_t kBucketsFrom = 256;
  const size_t n = inbox_.size();
  if (n < kBucketsFrom) {
    std::sort(inbox_.begin(), inbox_.end(), Later{});
    return;
  }
  double lo = inbox_[0].due, hi = lo;
  for (const Key& k : inbox_) {
    lo = std::min(lo, k.due);
    hi = std::max(hi, k.due);
  }
  // Bucket b holds the due times of [lo + b / scale, lo + (b + 1) / scale). Infinite or all
  // equal due times take the plain sort.
  const double scale = double(n) / (hi - lo);
  if (!(hi > lo) || !std::isfinite(scale) || !std::isfinite(hi - lo)) {
    std::sort(inbox_.begin(), inbox_.end(), Later{});
    return;
  }
  const double last = double(n - 1);
  auto bucket = [&](const Key& k) { return size_t(std::min(last, (k.due - lo) * scale)); };
  // bucketAt_ counts each bucket's calls, then holds where its next call goes: the later
  // buckets come first, and in a bucket the latest scheduled call first.
  bucketAt_.assign(n, 0);
  for (const Key& k : inbox_) ++bucketAt_[bucket(k)];
  uint32_t sum = 0;
  for (size_t b = n; b-- > 0;) sum += std::exchange(bucketAt_[b], sum);
  merged_.resize(n);
  for (size_t i = n; i-- > 0;) merged_[bucketAt_[bucket(inbox_[i])]++] = inbox_[i];
  inbox_.swap(merged_);

  Key* a = inbox_.data();
  size_t moves = 0;
  const size_t budget = 8 * n;
  for (size_t i = 1; i < n; ++i) {
    const Key k = a[i];
    if (!Later{}(k, a[i - 1])) continue;  // in place already: most are
    size_t j = i;
    do {
      a[j] = a[j - 1];
      --j;
    } while (j > 0 && Later{}(k, a[j - 1]));
    a[j] = k;
    moves += i - j;
    if (moves > budget) {
      std::sort(inbox_.begin(), inbox_.end(), Later{});
      return;
    }
  }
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
    // Out of its slot before the call: the call may schedule more, into this slot too.
    const Call call = slots_[slot];
    freeSlots_.push_back(slot);
    if (!call.hasArg) {
      if (call.obj.get()) call.method->call(*call.comp, kNoArg);
      continue;
    }
    const Value arg = std::move(args_[slot]);
    args_[slot] = Value{};
    if (call.obj.get()) call.method->call(*call.comp, arg);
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
  args_.clear();
  freeSlots_.clear();
  for (auto* list : {&routines_, &incoming_})
    for (auto& a : *list) a.dead = true;
  settle();
}

}  // namespace eng
