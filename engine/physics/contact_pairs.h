// The contact pairs touching after the last step. Found by the sequence numbers of their two
// colliders through a hash index, so a step costs a look-up per pair it sees instead of a
// sort of all of them; the table keeps its room, so a steady step allocates nothing.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace eng::physics_detail {

// Two colliders in contact, the one with the lower sequence number first.
struct Pair {
  ColliderRec* a;
  ColliderRec* b;
  uint64_t sa, sb;
  float distance;
  btVector3 point, normalOnB;  // normal points from b towards a
  bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
};

class PairTable {
 public:
  struct Entry {
    Pair pair;
    uint64_t seen;  // the step it was last seen touching
    bool fresh;     // not touching before that step
  };

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  Entry& operator[](size_t i) { return entries_[i]; }
  const Pair* find(uint64_t sa, uint64_t sb) const;
  // The entry of the pair, added when it has none (`added` says which).
  Entry& findOrAdd(const Pair& p, bool& added);
  // Removes entry i; the last entry takes its place.
  void erase(size_t i);
  // Removes every pair with the collider on one side.
  void dropCollider(const ColliderRec* r);
  void clear();

 private:
  size_t slotOf(uint64_t sa, uint64_t sb) const;  // where the pair is or would go
  void grow();
  std::vector<Entry> entries_;
  std::vector<int32_t> index_;  // open addressing, linear probing; -1 is empty
};

}  // namespace eng::physics_detail
