/*
 * Registers three scenes by index, each a root object with a title text under it. Scene 0 also
 * gets a timer, whose delayed call names LoadNextScene by the same string that reflect registers.
 */
#include "content/scene_placeholders.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace content {
namespace {

class StartSceneTimer : public eng::Component {
  HR_COMPONENT(StartSceneTimer)
 public:
  void start() override { invoke("LoadNextScene", 7.0f); }
  void LoadNextScene() { world().loadScene(1); }
};

void StartSceneTimer::reflect(eng::TypeBuilder<StartSceneTimer>& t) {
  t.method("LoadNextScene", &StartSceneTimer::LoadNextScene);
}

void titled(eng::World& w, const char* root, const char* text) {
  eng::Object& r = w.create(root);
  w.create("Title", &r).add<eng::Text>().text = text;
}

}  // namespace

void registerPlaceholderScenes(eng::World& world) {
  world.scenes().add(0, "Start", [](eng::World& w) {
    titled(w, "StartCanvas", "Haulroad");
    // Only this scene carries the timer, so the other two do not move on by themselves.
    w.create("Boot").add<StartSceneTimer>();
  });
  world.scenes().add(1, "MainMenu", [](eng::World& w) { titled(w, "MenuCanvas", "Main menu"); });
  world.scenes().add(2, "Gameplay", [](eng::World& w) { titled(w, "GameCanvas", "Gameplay"); });
}

}  // namespace content
