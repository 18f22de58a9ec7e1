// The repaintable truck's body: one material on every part painted like its cab, whose
// main texture is the chosen paint (the store's showroom and the level's truck share it).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/render/render_components.h"

namespace content::art {

// A small texture of one colour (RGBA).
eng::TexturePtr solidTexture(const std::string& name, uint32_t rgba);
// Puts `body` on every part of a truck visual that wears the cab's material.
void wearBodyMaterial(eng::Object& visual, const eng::MaterialPtr& body);

}  // namespace content::art
