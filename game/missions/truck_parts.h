// Small helpers over the player's truck layout: a root with the rigid body and the cargo
// holder as its first child, one cargo model per slot.
#pragma once

namespace eng { class Object; }

namespace truck_parts {

// Sets the rigid body on the object (or its nearest ancestor) kinematic or free.
void setKinematic(eng::Object* truck, bool kinematic);
// Activates cargo slot `slot` of the truck's cargo holder; a slot outside it is ignored.
void showCargo(eng::Object* truck, int slot);

}  // namespace truck_parts
