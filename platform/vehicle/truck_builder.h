// Gives a truck's root object its physics: rigid body, chassis collider and controller,
// from the model's row of the tuning table.
#pragma once

namespace eng { class World; class Object; }

namespace platform {

class TruckController;
// Wheels are the root's children named "Wheel0".."Wheel5", if any (visual only).
TruckController& buildTruckPhysics(eng::World& world, eng::Object& root, int model);

}  // namespace platform
