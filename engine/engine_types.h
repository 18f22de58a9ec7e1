// Makes the engine's own component types known to the by-name registry, so scenes,
// bindings and scripts can name them before their first object exists.
#pragma once

namespace eng {
void registerEngineTypes();
}
