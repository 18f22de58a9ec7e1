/*
 * Maps cargo tags to slot indices and back, picks the cargo for a respawn by level, and finds the
 * piece showing on a truck.
 */
#include "game/missions/cargo_slots.h"

#include <array>

#include "engine/core/object.h"

namespace cargo {
namespace {

constexpr std::array<const char*, kSlotCount> kTags = {"wood", "crate", "cement", "drum", "wheel", "block", "barrel"};
// Indexed by level - 1: level 8 reads entry 7, which is 6, the "barrel" slot.
constexpr std::array<int, 30> kRespawn = {0, 1, 2, 3, 4, 5, 1, 6, 0, 4, 6, 5, 0, 3, 1,
                                          3, 6, 5, 2, 4, 1, 5, 6, 0, 6, 6, 5, 0, 1, 3};

}  // namespace

int slotForTag(std::string_view tag) {
  for (int i = 0; i < kSlotCount; ++i)
    if (tag == kTags[size_t(i)]) return i;
  return -1;
}

const char* tagForSlot(int slot) { return slot >= 0 && slot < kSlotCount ? kTags[size_t(slot)] : ""; }

int respawnSlot(int level) { return level >= 1 && level <= 30 ? kRespawn[size_t(level - 1)] : -1; }

eng::Object* loadOnBed(const eng::Object& truck) {
  eng::Object* holder = truck.child(0);
  if (!holder) return nullptr;
  for (eng::Object* slot : holder->children())
    if (slot->activeSelf()) return slot;
  return nullptr;
}

}  // namespace cargo
