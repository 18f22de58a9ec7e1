// Deferred work on game time: timed calls of registered operations by name, and
// resumable routines. Owned by the World; components reach it through invoke() and
// startRoutine().
//
// Rules (pinned by tests/engine):
//   - A timed call runs at the first scheduler pass whose game time has reached its due
//     time, never inline: a delay of 0 runs at the next pass.
//   - Calls due in one pass run in due order; ties in the order they were scheduled.
//   - A call whose object was destroyed is dropped.
//   - A routine runs at once up to its first wait; WaitSeconds resumes at the first pass
//     of a later frame at which its game time has passed; NextFrame at the next frame's
//     pass; EndOfFrame at the end of the same frame.
//   - Routines stop when their object is deactivated or destroyed, or on stopAll (also
//     from inside the routine itself: it ends at its next wait). Disabling only the
//     component does not stop them.
//   - Routines resume in the order they were started.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class Object;

class Scheduler {
 public:
  explicit Scheduler(const double* gameClock) : clock_(gameClock) {}
  ~Scheduler();

  void schedule(Component& c, const MethodInfo& m, float delay, const Value& arg);
  void cancel(const Component* c);  // every pending call of c
  size_t pendingCalls() const { return queue_.size() + inbox_.size(); }

  void start(Component& c, Routine r, uint64_t frame);
  void stopAll(const Component* c);
  void stopAllOf(const Object* o);  // every routine of the object's components
  size_t liveRoutines() const;

  // The scheduler pass of a frame: due timed calls, then due routines.
  void runPass(uint64_t frame);
  void runEndOfFrame();
  // Drops everything that belongs to destroyed objects.
  void dropDead();
  void clear();

 private:
  // Calls are ordered by small keys; the call itself waits in a slot, and its argument,
  // if it has one, in the same place of args_ (most calls take none: that side is left
  // untouched for them).
  struct Call {
    Component* comp = nullptr;
    const MethodInfo* method = nullptr;
    ObjectRef obj;
    bool hasArg = false;
  };
  struct Key {
    double due;
    uint64_t order;  // scheduling sequence << kSlotBits | slot: ties go by sequence
  };
  static constexpr int kSlotBits = 24;  // up to 16 million calls pending at once
  struct Later {
    bool operator()(const Key& a, const Key& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  struct Active {
    Routine::Handle h;
    Component* comp;
    ObjectRef obj;
    bool dead = false;
  };
  void resume(size_t i);
  void settle();
  void sortInbox();
  // Removes every pending call for which drop(call) holds.
  template <class Pred>
  void dropCalls(Pred drop);

  const double* clock_;
  // Pending calls sorted latest first, so the next due one is at the back. New calls
  // wait in the inbox, unsorted, until the next pass sorts and merges them in: a pass
  // never runs a call scheduled during it, and scheduling costs no search.
  std::vector<Key> queue_;
  std::vector<Key> inbox_;
  std::vector<Key> merged_;          // scratch of the sort and the merge, kept for its capacity
  std::vector<uint32_t> bucketAt_;  // scratch of the sort of a burst
  std::vector<Call> slots_;
  std::vector<Value> args_;  // beside slots_
  std::vector<uint32_t> freeSlots_;
  std::vector<Active> routines_;  // in start order
  std::vector<Active> incoming_;  // started since the last safe point
  uint64_t seq_ = 0;
  bool iterating_ = false;  // a pass walks routines_
  int resuming_ = 0;        // routine bodies running now (nested starts)
};

}  // namespace eng
