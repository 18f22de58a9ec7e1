/*
 * Makes plain-colour textures and swaps a truck's body material, using whatever the part named Cab
 * wears now to tell which parts are painted.
 */
#include "content/art/truck_paint.h"

#include <memory>

namespace content::art {

eng::TexturePtr solidTexture(const std::string& name, uint32_t rgba) {
  auto t = std::make_shared<eng::Texture>();
  t->name = name;
  t->width = t->height = 4;
  t->pixels.resize(4 * 4 * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = uint8_t(rgba >> 24);
    t->pixels[i + 1] = uint8_t(rgba >> 16);
    t->pixels[i + 2] = uint8_t(rgba >> 8);
    t->pixels[i + 3] = uint8_t(rgba);
  }
  return t;
}

void wearBodyMaterial(eng::Object& visual, const eng::MaterialPtr& body) {
  eng::Object* cab = visual.findChild("Cab");
  auto* cabRenderer = cab ? cab->get<eng::MeshRenderer>() : nullptr;
  eng::MaterialPtr paint = cabRenderer ? cabRenderer->material : nullptr;
  if (!paint) return;
  // Compares with the cab's old material, kept in `paint` beforehand, since the loop changes the
  // cab itself as well.
  for (auto* r : visual.getAllInChildren<eng::MeshRenderer>(true))
    if (r->material == paint) r->material = body;
}

}  // namespace content::art
