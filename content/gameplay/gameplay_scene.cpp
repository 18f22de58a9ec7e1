#include "content/gameplay/gameplay_scene.h"
#include "content/menu/menu_settings.h"
#include "content/menu/store_in_scene.h"

#include <cmath>

#include "content/gameplay/gameplay_parts.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/play/GameMangerExtra.h"
#include "game/play/LevelTimer.h"
#include "game/play/Manager.h"
#include "game/play/um_LevelManager.h"

namespace content {
namespace {

// Three short looping tunes; made once, shared by every load of the scene.
const std::vector<eng::AudioClipPtr>& musicClips() {
  static const std::vector<eng::AudioClipPtr> clips = [] {
    std::vector<eng::AudioClipPtr> out;
    const float roots[] = {196.0f, 220.0f, 174.6f};
    for (int i = 0; i < 3; ++i) {
      auto c = std::make_shared<eng::AudioClip>();
      c->name = "drive" + std::to_string(i);
      c->sampleRate = 22050;
      c->samples.resize(size_t(c->sampleRate) * 4);
      for (size_t s = 0; s < c->samples.size(); ++s) {
        float t = float(s) / float(c->sampleRate);
        float beat = std::fmod(t, 0.5f);
        float note = roots[i] * (std::fmod(t, 2.0f) < 1.0f ? 1.0f : 1.25f);
        c->samples[s] = 0.15f * std::sin(2 * eng::kPi * note * t) * std::exp(-4 * beat);
      }
      out.push_back(c);
    }
    return out;
  }();
  return clips;
}

}  // namespace

void buildGameplayScene(eng::World& w) {
  using namespace gameplay;
  // The controller first, so that it wakes and starts before every other component.
  eng::Object& gc = w.create("GameController");
  gc.setTag("GameController");
  Manager& m = gc.add<Manager>();
  gc.add<GameMangerExtra>();
  gc.add<um_LevelManager>();
  auto& music = gc.add<eng::AudioSource>();
  music.loop = true;
  m.PlayAudio = &music;
  m.MusicGroup = musicClips();
  m.storePageUrl = menuLinks().appStore + "/store/apps/details?id=";  // one setting for every scene

  LevelTimer& timer = w.create("LevelTimer").add<LevelTimer>();
  buildUi(w, gc, m, timer);

  WorldLook look = buildWorld(w);
  m.env = {look.envSummer, look.envWinter};
  m.RoadMaterial = look.roadMaterials;
  m.NewTextures = look.roadTextures;
  m.skyboxes = look.skies;
  m.SnowParticles = look.snow;

  // The store's coin operations that the level's buttons reach (rewards, unlocks).
  addStoreToScene(w);

  Trucks trucks = buildTrucks(w);
  m.PlayerCars = trucks.playerCars;
  buildLevels(w, m, trucks);
}

}  // namespace content
