#include "app/session.h"

#include <iostream>

#include "content/game_setup.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"

namespace app {

Session::Session(const Options& options, bool keepProgress) : world_(std::make_unique<eng::World>()) {
  std::filesystem::path dir = options.dataDir.empty() ? eng::defaultDataDir() : std::filesystem::path(options.dataDir);
  prefsFile_ = dir / "prefs.txt";
  eng::World& w = *world_;
  w.log().setEcho(options.verbose);
  if (keepProgress) {
    if (options.freshData) {
      // Only the store's own files: a data directory may hold other things.
      std::error_code ec;
      for (const char* suffix : {"", ".bak", ".tmp", ".damaged"})
        std::filesystem::remove(prefsFile_.string() + suffix, ec);
    }
    auto store = std::make_unique<eng::PrefStore>(prefsFile_);
    store->setReporter([&w](const std::string& m) {
      w.log().write(m);
      std::cerr << m << "\n";
    });
    w.setPrefs(std::move(store));
  }  // else the world's own store in memory
  content::Settings settings;
  settings.headless = options.headless;
  settings.ads = options.ads;
  content::installGame(w, settings);
  if (options.level > 0) SelectLevel::CurrentLevel = options.level;
}

}  // namespace app
