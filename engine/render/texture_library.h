// Textures by name, for UI sprites: an eng::Sprite names its picture and the renderer
// looks the pixels up here. Content registers them when it builds its art.
#pragma once

#include <string>

#include "engine/render/render_components.h"

namespace eng::textures {

void put(const std::string& name, TexturePtr tex);
TexturePtr find(const std::string& name);

}  // namespace eng::textures
