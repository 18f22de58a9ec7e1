// The gameplay scene's looks: the level's season reaches the ground, the snow and the
// trees; the trucks are the art's, keep their cargo layout, and truck 0 wears the paint
// bought in the store.
#include <gtest/gtest.h>

#include "game/presentation/look_adjusters.h"

#include "content/game_setup.h"
#include "content/menu/menu_settings.h"
#include "content/presentation/engine_sound.h"
#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_components.h"
#include "game/menu/SelectLevel.h"
#include "game/store/StoreManager.h"

namespace {

struct GameplayScene {
  eng::World w;
  explicit GameplayScene(int level) {
    w.setPrefs(std::make_unique<eng::PrefStore>());
    content::installGame(w, content::Settings{});
    SelectLevel::CurrentLevel = level;
    w.loadSceneNow(2);
    w.input().beginFrame();
    w.step(1.0f / 60.0f);
  }
  eng::Object& at(const char* path) {
    eng::Object* o = w.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

// Summed splat weight of one ground layer over the whole map.
double layerWeight(const eng::Object& ground, int layer) {
  const auto& map = ground.get<eng::MeshRenderer>()->material->splatMap;
  double sum = 0;
  for (size_t i = size_t(layer); i < map->pixels.size(); i += 4) sum += map->pixels[i];
  return sum;
}

// Winter grips by surface: the snowy ground and its roads, icier bridge decks, and a lake
// frozen over with shore ice to drive on and thin ice that counts as water.
TEST(GameplayLook, SeasonSetsTheGripOfEachSurface) {
  for (int level : {1, 16}) {
    SCOPED_TRACE(level);
    const bool winter = level == 16;
    GameplayScene s(level);
    EXPECT_FLOAT_EQ(s.at("World/Terrain").get<eng::TerrainCollider>()->friction, winter ? 0.7f : 1.0f);
    EXPECT_FLOAT_EQ(s.at("World/Structures/Creek Bridge").get<eng::BoxCollider>()->friction, winter ? 0.45f : 1.0f);
    eng::Object* ice = s.w.findPath("World/Lake/Ice");
    ASSERT_EQ(ice != nullptr, winter);
    if (!winter) continue;
    EXPECT_FLOAT_EQ(s.at("World/Lake/Ice/ShoreIce").get<eng::MeshCollider>()->friction, 0.3f);
    eng::Object& thin = s.at("World/Lake/Ice/ThinIce");
    EXPECT_TRUE(thin.compareTag("water"));
    EXPECT_TRUE(thin.get<eng::BoxCollider>()->isTrigger);
  }
}

TEST(GameplayLook, SeasonReachesGroundSnowAndTrees) {
  for (int level : {1, 16}) {
    SCOPED_TRACE(level);
    const bool winter = level == 16;
    GameplayScene s(level);
    EXPECT_EQ(s.at("EnvSummer").activeSelf(), !winter);
    EXPECT_EQ(s.at("EnvWinter").activeSelf(), winter);
    EXPECT_EQ(s.at("SnowParticles").activeSelf(), winter);
    eng::Object& ground = s.at(winter ? "EnvWinter/Ground" : "EnvSummer/Ground");
    // Winter ground has no grass left, summer ground no snow; both have some of their own.
    EXPECT_EQ(layerWeight(ground, winter ? 0 : 1), 0);
    EXPECT_GT(layerWeight(ground, winter ? 1 : 0), 0);
    EXPECT_NE(s.at("EnvSummer/Tree").get<eng::MeshRenderer>()->mesh,
              s.at("EnvWinter/Tree").get<eng::MeshRenderer>()->mesh);
    EXPECT_NE(s.at("MainCamera").get<content::TruckCamera>(), nullptr);
  }
}

TEST(GameplayLook, TrucksKeepTheirCargoLayoutAndTruckZeroTakesTheStorePaint) {
  StoreManager::truckcolor = 2;
  GameplayScene s(1);
  StoreManager::truckcolor = 0;
  eng::Object& cars = s.at("PlayerCars");
  ASSERT_EQ(cars.childCount(), 5u);
  for (size_t k = 0; k < cars.childCount(); ++k) {
    SCOPED_TRACE(k);
    eng::Object& truck = *cars.child(k);
    eng::Object& holder = *truck.child(0);
    EXPECT_EQ(holder.name(), "CargoHolder");
    ASSERT_EQ(holder.childCount(), 7u);
    for (size_t slot = 0; slot < 7; ++slot) EXPECT_NE(holder.child(slot)->getInChildren<eng::MeshRenderer>(true), nullptr);
    EXPECT_NE(truck.findChild("Visual"), nullptr);
    EXPECT_NE(truck.get<content::EngineSound>(), nullptr);
  }
  // The paint goes through truck 0's body material (its texture), not a tint.
  auto cabMaterial = [&](size_t k) { return cars.child(k)->findChild("Visual")->findChild("Cab")->get<eng::MeshRenderer>()->material; };
  auto* paint = cars.child(0)->get<SetMaterial>();
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(cabMaterial(0), paint->bodymaterial);
  ASSERT_EQ(paint->bodytextures.size(), content::kTruckPaints.size());
  EXPECT_EQ(paint->bodymaterial->mainTexture, paint->bodytextures[2]);
  EXPECT_EQ(paint->bodytextures[2]->pixels[0], uint8_t(content::kTruckPaints[2] >> 24));
  EXPECT_EQ(cars.child(1)->get<SetMaterial>(), nullptr);
  EXPECT_NE(cabMaterial(1), paint->bodymaterial);
}

}  // namespace
