/*
 * Applies the chosen look again on every update(), so a change of EnvirementName shows on the next
 * one and a look method called directly lasts only until then. Both looks write to the same Road
 * and RoadSides materials. The helpers texture() and colour() write only on a real difference,
 * which keeps the repeated calls from raising the material versions each frame.
 */
#include "game/presentation/um_EnvirementManager.h"

#include "engine/core/world.h"
#include "game/ui/button_state.h"

namespace {
void texture(const eng::MaterialPtr& m, const eng::TexturePtr& t) {
  if (!m || m->mainTexture == t) return;
  m->mainTexture = t;
  ++m->version;
}
void colour(const eng::MaterialPtr& m, float grey) {
  // Exact comparison is enough here, because the grey asked for is the same constant that was
  // stored the time before.
  if (!m || (m->color.r == grey && m->color.g == grey && m->color.b == grey && m->color.a == 1)) return;
  m->color = {grey, grey, grey, 1};
  ++m->version;
}
}  // namespace

void um_EnvirementManager::reflect(eng::TypeBuilder<um_EnvirementManager>& t) {
  t.property("EnvirementName", [](const um_EnvirementManager& m) { return eng::Value(int(m.EnvirementName)); });
  t.method("SnowEnvirement", &um_EnvirementManager::SnowEnvirement);
  t.method("ForestEnvirement", &um_EnvirementManager::ForestEnvirement);
  t.method("hideSnowEniverment", &um_EnvirementManager::hideSnowEniverment);
  t.method("SetLook", &um_EnvirementManager::SetLook);
  t.field("SnowFall", &um_EnvirementManager::SnowFall);
  t.field("SnowEnvirementEelemets", &um_EnvirementManager::SnowEnvirementEelemets);
  t.field("ForestEnvirementElements", &um_EnvirementManager::ForestEnvirementElements);
}

void um_EnvirementManager::start() {
  ui::setActive(SnowFall, false);
  eng::renderSettings(world()).skybox = SnowSkyBox;  // whichever look is chosen
}

void um_EnvirementManager::update() {
  if (EnvirementName == um_EName::Snow) {
    SnowEnvirement();
    // SnowEnvirement() shows its own pieces but does not hide the forest ones, so that is done
    // here.
    ui::setActive(ForestEnvirementElements, false);
  } else {
    ForestEnvirement();
    // ForestEnvirement() likewise leaves the snow pieces on, and this call turns them off.
    hideSnowEniverment();
  }
}

void um_EnvirementManager::onDisable() { world().log().write("script was removed"); }

void um_EnvirementManager::SnowEnvirement() {
  ui::setActive(SnowFall, true);
  texture(Road, SnowRoadTexture);
  colour(Road, 0.55f);
  texture(RoadSides, SnowTexture);
  ui::setActive(SnowEnvirementEelemets, true);
}

void um_EnvirementManager::ForestEnvirement() {
  texture(Road, ForestRoadTexture);
  colour(Road, 0.4f);
  texture(RoadSides, ForestSideTexture);
  ui::setActive(ForestEnvirementElements, true);
}

void um_EnvirementManager::hideSnowEniverment() {
  ui::setActive(SnowFall, false);
  ui::setActive(SnowEnvirementEelemets, false);
}
