#include "app/headless_demo.h"

#include <ostream>

#include "app/scenario/runner.h"
#include "app/session.h"

namespace app {

int runHeadlessDemo(Session& session, const Options& options, std::ostream& out) {
  eng::World& w = session.world();
  out << "Haulroad headless demo (progress kept in " << session.prefsFile().string() << ")\n";
  w.loadSceneNow(0);
  out << "  booted into scene " << w.sceneIndex() << " \"" << w.sceneName() << "\"\n";
  long frames = options.frames >= 0 ? options.frames : 10 * 60;
  int lastScene = w.sceneIndex();
  for (long i = 0; i < frames && !w.app().quitRequested(); ++i) {
    w.input().beginFrame();
    w.step(scenario::kFrameStep);
    if (w.sceneIndex() != lastScene) {
      lastScene = w.sceneIndex();
      out << "  " << w.time().time << " s: scene " << lastScene << " \"" << w.sceneName() << "\"\n";
    }
  }
  out << "  ran " << w.time().frameCount << " frames, " << w.time().time << " s of game time; "
      << w.objectCount() << " objects live\n";
  return 0;
}

}  // namespace app
