// The truck's cargo slots: child indices of its cargo holder (the truck's first child).
#pragma once

#include <string_view>

namespace eng { class Object; }

namespace cargo {

constexpr int kSlotCount = 7;
// "wood" 0, "crate" 1, "cement" 2, "drum" 3, "wheel" 4, "block" 5, "barrel" 6; -1 otherwise.
int slotForTag(std::string_view tag);
const char* tagForSlot(int slot);
// The cargo a truck rebuilt at a checkpoint carries on that level; -1 outside 1..30.
int respawnSlot(int level);
// The cargo piece showing on a truck's bed, or null when it carries none.
eng::Object* loadOnBed(const eng::Object& truck);

}  // namespace cargo
