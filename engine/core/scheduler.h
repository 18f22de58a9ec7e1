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
//   - Routines stop when their object is deactivated or destroyed, or on stopAll.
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

  void schedule(Component& c, const MethodInfo& m, float delay, Value arg);
  void cancel(const Component* c);  // every pending call of c
  size_t pendingCalls() const { return heap_.size() + staged_.size(); }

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
  struct Call {
    double due;
    uint64_t seq;
    ObjectRef obj;
    Component* comp;
    const MethodInfo* method;
    Value arg;
  };
  struct Later {
    bool operator()(const Call& a, const Call& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct Active {
    Routine::Handle h;
    Component* comp;
    ObjectRef obj;
    bool dead = false;
  };
  void resume(size_t i);
  void sweep();

  const double* clock_;
  std::vector<Call> heap_;
  std::vector<Call> staged_;  // scheduled while a pass runs: they wait for the next pass
  std::vector<Active> routines_;
  std::vector<Active> startedInPass_;
  uint64_t seq_ = 0;
  bool inPass_ = false;
  bool inRoutinePass_ = false;
};

}  // namespace eng
