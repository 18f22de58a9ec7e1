/*
 * Keeps contact pairs packed in entries_, while index_ maps a hash of their two sequence numbers
 * to a position there. Lookups, inserts and removals share one probe, which needs a power-of-two
 * index with an empty slot to stop at. Adding or erasing can move entries, so references do not
 * outlast either.
 */
#include "engine/physics/contact_pairs.h"

#include <algorithm>

namespace eng::physics_detail {

namespace {

size_t hashOf(uint64_t sa, uint64_t sb) {
  uint64_t k = sa * 0x9E3779B97F4A7C15ull + sb * 0xC2B2AE3D27D4EB4Full;
  return size_t(k ^ (k >> 29));
}

}  // namespace

size_t PairTable::slotOf(uint64_t sa, uint64_t sb) const {
  const size_t mask = index_.size() - 1;
  size_t s = hashOf(sa, sb) & mask;
  for (; index_[s] >= 0; s = (s + 1) & mask) {
    const Pair& p = entries_[size_t(index_[s])].pair;
    if (p.sa == sa && p.sb == sb) break;
  }
  return s;
}

const Pair* PairTable::find(uint64_t sa, uint64_t sb) const {
  if (index_.empty()) return nullptr;
  int32_t e = index_[slotOf(sa, sb)];
  return e < 0 ? nullptr : &entries_[size_t(e)].pair;
}

void PairTable::grow() {
  index_.assign(index_.empty() ? 256 : index_.size() * 2, -1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Pair& p = entries_[i].pair;
    index_[slotOf(p.sa, p.sb)] = int32_t(i);
  }
}

PairTable::Entry& PairTable::findOrAdd(const Pair& p, bool& added) {
  // With 256 slots the 129th pair doubles the index first; growing later would leave s pointing
  // into the old layout.
  if ((entries_.size() + 1) * 2 > index_.size()) grow();  // at most half full
  size_t s = slotOf(p.sa, p.sb);
  added = index_[s] < 0;
  if (added) {
    index_[s] = int32_t(entries_.size());
    entries_.push_back(Entry{p, 0, true});
  }
  return entries_[size_t(index_[s])];
}

void PairTable::erase(size_t i) {
  const size_t mask = index_.size() - 1;
  // Empty its slot, then pull back the entries after it that belong nearer their home.
  size_t hole = slotOf(entries_[i].pair.sa, entries_[i].pair.sb);
  for (size_t j = (hole + 1) & mask; index_[j] >= 0; j = (j + 1) & mask) {
    const Pair& q = entries_[size_t(index_[j])].pair;
    size_t home = hashOf(q.sa, q.sb) & mask;
    // True when home lies cyclically after the hole, up to j: for hole 254 and j 1, home 255
    // stays, but home 254 moves back, or its probe would stop at the hole.
    bool stays = hole < j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    index_[hole] = index_[j];
    hole = j;
  }
  index_[hole] = -1;
  size_t last = entries_.size() - 1;
  if (i != last) {
    const Pair& moved = entries_[last].pair;
    // Must precede pop_back: slotOf recognises the moved pair by reading entries_[last] through
    // the index.
    index_[slotOf(moved.sa, moved.sb)] = int32_t(i);
    entries_[i] = entries_[last];
  }
  entries_.pop_back();
}

void PairTable::dropCollider(const ColliderRec* r) {
  for (size_t i = 0; i < entries_.size();) {
    const Pair& p = entries_[i].pair;
    if (p.a == r || p.b == r) erase(i);  // the last entry moved into i: look at it next
    else ++i;
  }
}

void PairTable::clear() {
  entries_.clear();
  std::fill(index_.begin(), index_.end(), -1);
}

}  // namespace eng::physics_detail
