/*
 * Sets up one run of the game in a world and tears it down again. The data directory's lock
 * settles where progress lives: while it is held the world gets a store backed by the prefs file,
 * otherwise it keeps its store in memory. That choice comes first because safe mode, the quality
 * preset and a direct start then work on whichever store is in place.
 */
#include "app/session.h"

#include <iostream>

#include "app/data_dir.h"
#include "app/direct_start.h"
#include "app/safe_mode.h"
#include "content/game_setup.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/progress/QualitySelector.h"
#include "game/progress/keys.h"

namespace app {

Session::Session(const Options& options, bool keepProgress) : world_(std::make_unique<eng::World>()) {
  const std::filesystem::path dir = dataDirOf(options);
  prefsFile_ = prefsFileOf(options);
  eng::World& w = *world_;
  w.log().setEcho(options.verbose);
  if (keepProgress) {
    std::string error;
    pid_t holder = 0;
    lock_ = eng::DataDirLock::acquire(dir, &error, &holder);
    if (lock_ && options.freshData) {
      if (auto movedTo = startFresh(dir, &error)) {
        if (!movedTo->empty()) say("haulroad: --fresh-data: the progress that was in " + dir.string() + " is kept in " + movedTo->string());
      } else {
        // Giving up the lock sends the run to the branch below that plays in memory, with
        // startFresh's error as the reason.
        lock_.reset();
      }
    } else if (lock_) {
      keepAsPlayerStore(dir);
    }
    if (lock_) {
      auto store = std::make_unique<eng::PrefStore>(prefsFile_);
      store->setReporter([&w](const std::string& m) {
        w.log().write(m);
        std::cerr << m << "\n";
      });
      w.setPrefs(std::move(store));
    } else {
      say("haulroad: progress is not saved in this run: " + error);
    }
  }  // else the world's own store in memory
  if (options.safeMode) holdSafeSettings(w.prefs());
  content::Settings settings;
  settings.headless = options.headless;
  settings.ads = options.ads;
  content::installGame(w, settings);
  if (options.level > 0) SelectLevel::CurrentLevel = options.level;
  // The menu's quality selector sets the engine's preset; a run that may reach a level
  // without the menu, or that holds its own quality, sets it from the start.
  if (startsDirectly(options) || options.safeMode)
    w.app().setQualityLevel(w.prefs().getInt(keys::QualityLevel.name, QualitySelector::defualtQualityLevel));
  if (startsDirectly(options)) {
    prepareDirectStart(w.prefs(), options);
    firstScene_ = kGameplayScene;
  } else if (options.truck >= 0) {
    // Truck 0 is a real choice; only a negative value leaves the stored one.
    w.prefs().setInt(keys::SelectedPlayer.name, options.truck);
  }
}

Session::~Session() {
  // The world goes while lock_ is still held; the lock is released afterwards, with the members.
  if (lock_) world_->prefs().commit();
  world_.reset();
}

void Session::say(const std::string& line) {
  world_->log().write(line);
  std::cerr << line << "\n";
}

}  // namespace app
