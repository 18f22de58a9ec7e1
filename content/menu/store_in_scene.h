// A store for scenes other than the menu (the gameplay scene): it has no showroom and no
// menu panels, so its operations apply only their effects on the preference store.
#pragma once

namespace eng { class World; class Object; }

namespace content {
eng::Object& addStoreToScene(eng::World& world);
}
