/*
 * Sets up the chosen level in the gameplay scene, then moves it between play, pause, completion,
 * failure and exit. Most outcomes run in two stages: a first call claims the result and puts up
 * the loading panel, and delayed calls show the ad and the final panel. Two flags arbitrate
 * between outcomes, so completion blocks later failures and one failure holds the screen until it
 * is withheld or the player respawns. Panel changes, time scale, audio pause and the truck's
 * frozen body are separate switches that each transition has to set together.
 */
#include "game/play/Manager.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/AdsManager.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/SpotPoint.h"
#include "game/play/LevelBriefing.h"
#include "game/play/level_rules.h"
#include "game/play/playback_mode.h"
#include "game/progress/keys.h"
#include "game/store/StoreManager.h"
#include "game/store/coin_balance.h"
#include "game/ui/button_state.h"
#include "platform/vehicle/truck_controller.h"

namespace {

// Slows the game almost to a stop while the control panel is open: one real second advances it by
// a millisecond. ChangeController puts the scale back to 1.
constexpr float kControlChoiceTimeScale = 0.001f;
constexpr int kCompletionBonus = 500;

void show(const eng::ObjectRef& o, bool on) { ui::setActive(o, on); }

// A watched replay shows no ads: the attempt already showed its own.
AdsManager* adsUnlessWatching() { return playback::watching ? nullptr : AdsManager::Instance.get(); }
// Looks at the object's own switch, so a panel under a hidden parent still counts as showing.
bool showing(const eng::ObjectRef& o) { return o && o->activeSelf(); }


}  // namespace

// Delayed calls name their method by string, so a method renamed here must be renamed in its
// invoke call too.
void Manager::reflect(eng::TypeBuilder<Manager>& t) {
  t.method("ChangeMusic", &Manager::ChangeMusic);
  t.method("showGameplay", &Manager::showGameplay);
  t.method("showLoading", &Manager::showLoading);
  t.method("ShowLevelDescription", &Manager::ShowLevelDescription);
  t.method("watchVideo", &Manager::watchVideo);
  t.method("OnClickPause", &Manager::OnClickPause);
  t.method("showPause", &Manager::showPause);
  t.method("OnclickPause", &Manager::OnclickPause);
  t.method("pauseAdd", &Manager::pauseAdd);
  t.method("OnClickResume", &Manager::OnClickResume);
  t.method("showlevelComplete", &Manager::showlevelComplete);
  t.method("CompleteAdd", &Manager::CompleteAdd);
  t.method("OnclickComplete", &Manager::OnclickComplete);
  t.method("showLevelFailed", &Manager::showLevelFailed);
  t.method("LevelFailedOnTimeEnd", &Manager::LevelFailedOnTimeEnd);
  t.method("FailedAdd", &Manager::FailedAdd);
  t.method("OnClickFailed", &Manager::OnClickFailed);
  t.method("FailedDueToTime", &Manager::FailedDueToTime);
  t.method("Respawnplayer", &Manager::Respawnplayer);
  t.method("Failfall", &Manager::Failfall);
  t.method("watchVideoTrue", &Manager::watchVideoTrue);
  t.method("OnClickRestart", &Manager::OnClickRestart);
  t.method("OnClickNext", &Manager::OnClickNext);
  t.method("OnClickHome", &Manager::OnClickHome);
  t.method("LoadinForHome", &Manager::LoadinForHome);
  t.method("OnClickRateUs", &Manager::OnClickRateUs);
  t.method("OnclickLatter", &Manager::OnclickLatter);
  t.method("OnClickOK", &Manager::OnClickOK);
  t.method("OnClickControl", &Manager::OnClickControl);
  t.method("OpenCrossPromo", &Manager::OpenCrossPromo);
  t.method("RewardForWatchVideo", &Manager::RewardForWatchVideo);
  t.method("UnLockAllLevels", &Manager::UnLockAllLevels);
  t.method("WatchReplay", &Manager::WatchReplay);
  t.method("UnlockAllTrucks", &Manager::UnlockAllTrucks);
  t.method("ChangeController", &Manager::ChangeController);
  t.method("EngineStartStop", &Manager::EngineStartStop);

  t.field("GamePlayPanel", &Manager::GamePlayPanel);
  t.field("PausePanel", &Manager::PausePanel);
  t.field("WatchVideoPanel", &Manager::WatchVideoPanel);
  t.field("levelDescriptionPanel", &Manager::levelDescriptionPanel);
  t.field("levelCompletePanel", &Manager::levelCompletePanel);
  t.field("levelFailedPanel", &Manager::levelFailedPanel);
  t.field("levelFailedPanelForTimeEnd", &Manager::levelFailedPanelForTimeEnd);
  t.field("loadingPanel", &Manager::loadingPanel);
  t.field("controlPanel", &Manager::controlPanel);
  t.field("LoadingText", &Manager::LoadingText);
  t.field("LoadingText1", &Manager::LoadingText1);
  t.field("Truckunloading", &Manager::Truckunloading);
  t.field("RateUsPannel", &Manager::RateUsPannel);
  t.field("LevelsData", &Manager::LevelsData);
  t.field("playerpositions", &Manager::playerpositions);
  t.field("Player", &Manager::Player);
  t.field("PlayerCars", &Manager::PlayerCars);
  t.field("env", &Manager::env);
  t.field("EngineButton", &Manager::EngineButton);
  t.field("failReason", &Manager::failReason);
  t.field("FailReasonText", &Manager::FailReasonText);
  t.field("isGamePlay", &Manager::isGamePlay);
  t.field("isPause", &Manager::isPause);
  t.field("isLevelDescription", &Manager::isLevelDescription);
  t.field("ZeroTime", &Manager::ZeroTime);
  t.field("PlayAudio", &Manager::PlayAudio);
  t.property("playingClip", [](const Manager& m) {
    return eng::Value(m.PlayAudio && m.PlayAudio->clip ? m.PlayAudio->clip->name : std::string());
  });
  t.field("SnowParticles", &Manager::SnowParticles);
  t.field("RespawnPoints", &Manager::RespawnPoints);
  t.property("musicCount", [](const Manager& m) { return eng::Value(int(m.MusicGroup.size())); });
  t.property("skyIndex", [](const Manager& m) { return eng::Value(m.currentSky()); });
  // Gives the index of the texture on the first road material, or -1 when that material is absent
  // or its texture is not in the list.
  t.property("roadTexture", [](const Manager& m) {
    for (size_t i = 0; i < m.NewTextures.size(); ++i)
      if (!m.RoadMaterial.empty() && m.RoadMaterial[0] && m.RoadMaterial[0]->mainTexture == m.NewTextures[i])
        return eng::Value(int(i));
    return eng::Value(-1);
  });
  // Gives 0 or 1 for the sprites showEngineState picks, or -1 when the image or a matching sprite
  // is absent.
  t.property("engineSprite", [](const Manager& m) {
    auto* img = m.EngineButton ? m.EngineButton->object().get<eng::Image>() : nullptr;
    for (size_t i = 0; img && i < m.EngineOnOff.size(); ++i)
      if (img->sprite == m.EngineOnOff[i]) return eng::Value(int(i));
    return eng::Value(-1);
  });
  t.property("levelCompleted", [](const Manager& m) { return eng::Value(m.levelCompleted()); });
}

// ---------------------------------------------------------------- set-up

void Manager::awake() {
  // Set in awake so that start methods such as LevelBriefing's can already reach the controller.
  instance = this;
  if (!level_rules::isValidLevel(SelectLevel::CurrentLevel)) {
    // A level the scene has no content for: play the first one rather than nothing.
    world().log().write("Level " + std::to_string(SelectLevel::CurrentLevel) + " does not exist, playing level 1");
    SelectLevel::CurrentLevel = 1;
  }
}

void Manager::start() { setupLevel(); }

// Levels count from 1 and scene children from 0, so level 1 uses child 0 of each per-level holder.
// Each holder is optional, and a missing one skips only its own step.
void Manager::setupLevel() {
  auto& prefs = world().prefs();
  const int L = SelectLevel::CurrentLevel;
  int k = prefs.getInt(keys::SelectedPlayer.name, keys::SelectedPlayer.absent);
  ChangeMusic();
  // A frozen panel may have left the scale near zero; a scale above 1 is left alone.
  if (world().timeScale() < 1) world().setTimeScale(1);
  if (RespawnPoints)
    if (eng::Object* o = RespawnPoints->child(size_t(L - 1))) o->setActive(true);
  if (PlayerCars) {
    if (k < 0 || size_t(k) >= PlayerCars->childCount()) {
      world().log().write("Selected truck " + std::to_string(k) + " does not exist, using truck 0");
      // Only the local choice falls back to truck 0; the stored selection keeps its value.
      k = 0;
    }
    if (eng::Object* o = PlayerCars->child(size_t(k))) o->setActive(true);
  }
  if (LevelsData)
    if (eng::Object* o = LevelsData->child(size_t(L - 1))) o->setActive(true);
  dressEnvironment(L);
  world().log().write("Current level now == " + std::to_string(L));
  world().log().write("Selected Player  == " + std::to_string(k));
  // The lookup comes after the chosen truck has been activated, and the placement and engine hook
  // below depend on its result.
  Player = world().findWithTag("Player");
  if (Player && playerpositions)
    if (eng::Object* marker = playerpositions->child(size_t(L - 1))) {
      Player->transform().setPosition(marker->transform().position());
      Player->transform().setRotation(marker->transform().rotation());
    }
  followTruck(Player.get());
  // Gameplay stays hidden behind the prompt until OnclickLatter calls showGameplay. LevelBriefing
  // watches the same panel to know when its own turn comes.
  if (level_rules::showsRateUs(L)) {
    show(RateUsPannel, true);
    show(GamePlayPanel, false);
  }
  if (AdsManager* ads = adsUnlessWatching()) ads->BannerLeft();
}

// Winter levels take entry 1 of the environment and texture lists, others entry 0. The size tests
// require that entry to exist, so a list of one serves the other levels and leaves winter
// unchanged.
void Manager::dressEnvironment(int L) {
  const bool winter = level_rules::isWinter(L);
  if (env.size() > (winter ? 1u : 0u)) show(env[winter ? 1 : 0], true);
  if (NewTextures.size() > (winter ? 1u : 0u))
    for (size_t i = 0; i < 3 && i < RoadMaterial.size(); ++i)
      if (RoadMaterial[i]) {
        // At most the first three road materials are swapped, and each swap also moves the
        // material's version on.
        RoadMaterial[i]->mainTexture = NewTextures[winter ? 1 : 0];
        ++RoadMaterial[i]->version;
      }
  if (winter) show(SnowParticles, true);
  size_t sky = size_t(level_rules::skyIndex(L));
  if (sky < skyboxes.size()) eng::renderSettings(world()).skybox = skyboxes[sky];
}

// Matches the active sky by identity against the list and returns -1 when none is set or it is not
// one of them.
int Manager::currentSky() const {
  auto& sky = eng::renderSettings(world()).skybox;
  for (size_t i = 0; i < skyboxes.size(); ++i)
    if (sky && sky == skyboxes[i]) return int(i);
  return -1;
}

// Advances the stored index, wrapping at the end, and plays the clip at the new position. With
// three clips, a stored 0 becomes 1 and plays clip 1, while a stored 2 becomes 0 and plays clip 0.
// An index outside the list matches nothing, so neither the index nor the clip changes.
void Manager::ChangeMusic() {
  auto& prefs = world().prefs();
  if (!prefs.hasKey(keys::Index.name)) prefs.setInt(keys::Index.name, 0);
  for (size_t i = 0; i < MusicGroup.size(); ++i) {
    if (int(i) != prefs.getInt(keys::Index.name)) continue;
    prefs.setInt(keys::Index.name, prefs.getInt(keys::Index.name) + 1);
    if (prefs.getInt(keys::Index.name) == int(MusicGroup.size())) prefs.setInt(keys::Index.name, 0);
    if (PlayAudio) {
      PlayAudio->clip = MusicGroup[size_t(prefs.getInt(keys::Index.name))];
      PlayAudio->Play();
    }
    // The stored index has just moved, so without this break the next pass would match it and
    // advance again.
    break;
  }
}

// ---------------------------------------------------------------- per frame

void Manager::update() {
  // The back key pauses during play and otherwise resumes from the pause panel or closes
  // LoadingText. On other panels it does nothing.
  if (world().input().backKeyDown()) {
    if (isGamePlay) {
      showPause();
    } else if (isPause || showing(LoadingText)) {
      show(LoadingText, false);
      showGameplay();
    }
  }
  Player = player_.first(world());
  // Hooks up the engine callback only when the player's truck has changed, not on each frame.
  if (!(Player == hookedTruck_)) followTruck(Player.get());
}

// The engine button's image follows the engine of whichever truck is the player's now.
void Manager::followTruck(eng::Object* truck) {
  // Recorded before the controller check, so a truck without a controller is not tried again every
  // frame.
  hookedTruck_ = truck;
  auto* tc = truck ? truck->get<platform::TruckController>() : nullptr;
  if (!tc) return;
  // The callback lives on the truck, so it holds a checked reference instead of a bare this and
  // does nothing once the manager is gone.
  eng::Ref<Manager> self(this);
  tc->onEngineState = [self](platform::EngineState s) {
    if (self) self->showEngineState(int(s));
  };
}

// Stopped selects sprite 1 and every other state sprite 0. If the list is too short, the image
// keeps what it had.
void Manager::showEngineState(int state) {
  auto* img = EngineButton ? EngineButton->object().get<eng::Image>() : nullptr;
  if (!img) return;
  size_t i = state == int(platform::EngineState::Stopped) ? 1 : 0;
  if (i < EngineOnOff.size()) img->sprite = EngineOnOff[i];
}

void Manager::EngineStartStop() {
  if (!Player) return;
  if (auto* tc = Player->get<platform::TruckController>()) tc->toggleEngine();
}

// Accepts 0 to 2, the range cast to a steering mode. Any other index returns before the panel
// closes or time resumes, while a missing truck still lets both happen.
void Manager::ChangeController(int index) {
  if (index < 0 || index > 2) return;
  if (Player)
    if (auto* tc = Player->get<platform::TruckController>()) tc->setSteeringMode(platform::SteeringMode(index));
  show(controlPanel, false);
  show(GamePlayPanel, true);
  world().setTimeScale(1);
}

// ---------------------------------------------------------------- panels

void Manager::SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete,
                             bool islevelfailed, bool isloading, bool iswatchvideo) {
  // Covers seven panels and the three state flags that go with them. The control panel, the
  // time-end failure panel and the loading texts are not touched, and neither is the time scale,
  // so callers handle those themselves.
  show(GamePlayPanel, isgamply);
  show(PausePanel, ispause);
  show(levelDescriptionPanel, islevelDescription);
  show(levelCompletePanel, islevelcomplete);
  show(levelFailedPanel, islevelfailed);
  show(loadingPanel, isloading);
  show(WatchVideoPanel, iswatchvideo);
  isGamePlay = isgamply;
  isPause = ispause;
  isLevelDescription = islevelDescription;
}

// Lifts the pause only when the stored music setting is 0; with any other value the audio stays as
// it is.
void Manager::liftAudioPauseIfMusicOn() {
  if (world().prefs().getInt(keys::Music.name, keys::Music.absent) == 0) world().app().setAudioPaused(false);
}

// Freezing keeps the truck's motion and letting go gives it back, so a pause costs the
// player no speed.
void Manager::setPlayerKinematic(bool k) {
  eng::Object* truck = world().findWithTag("Player");
  auto* rb = truck ? truck->get<eng::RigidBody>() : nullptr;
  if (!rb) return;
  // Motion is read before the body freezes, and only from a body that is still free. A second
  // pause in a row would otherwise replace the saved speed with that of a frozen body.
  if (k && !rb->isKinematic()) {
    heldMotion_ = {truck, rb->velocity(), rb->angularVelocity()};
  }
  rb->setKinematic(k);
  // The body is freed first and then given its motion, and only if it is the truck that was
  // frozen, so a replacement truck does not inherit it. Clearing the record keeps a later
  // showGameplay from applying an old speed again.
  if (!k && heldMotion_.truck == eng::ObjectRef(truck)) {
    rb->setVelocity(heldMotion_.velocity);
    rb->setAngularVelocity(heldMotion_.angular);
    heldMotion_ = {};
  }
}

// The common way back into play, used by resume, the back key and the prompts. It undoes all parts
// of a pause: audio, panels, time scale and the frozen truck.
void Manager::showGameplay() {
  world().log().write("Banner in gamePlay Call");
  liftAudioPauseIfMusicOn();
  SetActivePanel(true, false, false, false, false, false, false);
  world().setTimeScale(1);
  setPlayerKinematic(false);
}

void Manager::showLoading() { SetActivePanel(false, false, false, false, false, true, false); }

// Time drops to ZeroTime, a tiny positive scale by default, and stays there until another
// transition such as showGameplay raises it.
void Manager::ShowLevelDescription() {
  SetActivePanel(false, false, true, false, false, false, false);
  world().setTimeScale(ZeroTime);
}

void Manager::watchVideo() {
  SetActivePanel(false, false, false, false, false, false, true);
  world().setTimeScale(ZeroTime);
}

// ---------------------------------------------------------------- pause

void Manager::OnClickPause() {
  setPlayerKinematic(true);
  world().app().setAudioPaused(true);
  invoke("OnclickPause", 1.0f);
  invoke("pauseAdd", 0.5f);
}

void Manager::showPause() { OnClickPause(); }

void Manager::OnclickPause() {
  SetActivePanel(false, true, false, false, false, false, false);
  world().setTimeScale(ZeroTime);
  show(loadingPanel, false);
}

void Manager::pauseAdd() { world().log().write("Pause ad call"); }

void Manager::OnClickResume() {
  showGameplay();
  liftAudioPauseIfMusicOn();
}

// ---------------------------------------------------------------- completion

void Manager::showlevelComplete() {
  if (levelCompleted_) {
    // A second collider of the truck in the finish line: the level pays once.
    world().log().write("Level already complete");
    return;
  }
  // Set before anything is scheduled, so a failure reported during the five-second wait is already
  // refused.
  levelCompleted_ = true;
  world().app().setAudioPaused(true);
  show(loadingPanel, true);
  // The ad call comes halfway through the wait and the complete panel at its end.
  invoke("CompleteAdd", 2.5f);
  invoke("OnclickComplete", 5.0f);
}

void Manager::CompleteAdd() {
  if (AdsManager* ads = adsUnlessWatching()) ads->ShowPrimaryInterstetial();
  world().log().write("complete ad call");
}

// Closes the waiting panel, shows the complete panel, then stores progress and pays the bonus. It
// relies on showlevelComplete scheduling it once, since each run pays again.
void Manager::OnclickComplete() {
  auto& prefs = world().prefs();
  show(loadingPanel, false);
  SetActivePanel(false, false, false, true, false, false, false);
  show(GamePlayPanel, false);
  const int L = SelectLevel::CurrentLevel;
  const int mode = prefs.getInt(keys::Mode.name, keys::Mode.absent);
  // Progress never goes down: with 7 stored, finishing level 5 leaves 7 and finishing level 8
  // stores 8. Each of the two modes has its own key, and any other mode stores nothing but still
  // earns the bonus.
  if (L >= prefs.getInt(keys::Levels.name, 0) && mode == 1) prefs.setInt(keys::Levels.name, L);
  if (L >= prefs.getInt(keys::Levels2.name, 0) && mode == 2) prefs.setInt(keys::Levels2.name, L);
  coins::add(prefs, kCompletionBonus, 0);
}

// ---------------------------------------------------------------- failure

bool Manager::takeFailureReport() {
  if (levelCompleted_) {
    world().log().write("Failure after completion ignored");
    return false;
  }
  if (failureReported_) {
    world().log().write("Failure already reported");
    return false;
  }
  failureReported_ = true;
  return true;
}

void Manager::failWith(const std::string& reason) {
  // Tested before showLevelFailed makes the claim, so the reason is stored exactly when the report
  // is about to be accepted.
  if (!failureReported_ && !levelCompleted_) failReason = reason;
  showLevelFailed();
}

void Manager::showLevelFailed() {
  if (!takeFailureReport()) return;
  show(loadingPanel, true);
  world().app().setAudioPaused(true);
  invoke("OnClickFailed", 5.0f);
  invoke("FailedAdd", 2.5f);
}

// Same course as showLevelFailed, but it ends in FailedDueToTime and its separate panel, with no
// reason text.
void Manager::LevelFailedOnTimeEnd() {
  if (!takeFailureReport()) return;
  show(loadingPanel, true);
  world().app().setAudioPaused(true);
  invoke("FailedDueToTime", 5.0f);
  invoke("FailedAdd", 2.5f);
}

void Manager::FailedAdd() {
  if (AdsManager* ads = adsUnlessWatching()) ads->ShowVideoNetworkAd();
  world().log().write("failed ad call");
}

// Any of these three objects being switched on keeps a failure panel from opening over it.
bool Manager::failurePanelWithheld() const {
  return showing(Truckunloading) || showing(LoadingText) || showing(LoadingText1);
}

void Manager::OnClickFailed() {
  if (levelCompleted_) return;  // the complete panel is on its way: leave its waiting panel
  show(loadingPanel, false);
  if (failurePanelWithheld()) {
    failureReported_ = false;  // nothing owns the screen: the next failure may show
    return;
  }
  if (auto* t = FailReasonText.get()) t->text = failReason;
  SetActivePanel(false, false, false, false, true, false, false);
}

// Checks completion again because the finish line may have been crossed during the five seconds
// since the report. Unlike OnClickFailed it only adds its panel, leaving the other panels and
// state flags as they were.
void Manager::FailedDueToTime() {
  if (levelCompleted_) return;
  show(loadingPanel, false);
  if (failurePanelWithheld()) {
    // Gives up the claim, as OnClickFailed does, so that a later failure can be reported.
    failureReported_ = false;
    return;
  }
  show(levelFailedPanelForTimeEnd, true);
}

// Releases the failure claim and its reason so that the next attempt can fail afresh, then
// restores time and sound. The failed panel stays up for one more second until Failfall swaps it
// for gameplay.
void Manager::Respawnplayer() {
  failureReported_ = false;
  failReason.clear();
  world().setTimeScale(1);
  invoke("Failfall", 1.0f);
  SpotPoint::Reset();
  liftAudioPauseIfMusicOn();
  if (levelFailedPanel)
    if (eng::Button* b = eng::firstButton(levelFailedPanel->child(0))) b->interactable = false;
  invoke("watchVideoTrue", 5.0f);
}

void Manager::Failfall() {
  show(levelFailedPanel, false);
  show(GamePlayPanel, true);
  if (AdsManager* ads = adsUnlessWatching()) ads->ShowVideoNetworkAd();
}

void Manager::watchVideoTrue() {
  if (levelFailedPanel)
    if (eng::Button* b = eng::firstButton(levelFailedPanel->child(0))) b->interactable = true;
}

// ---------------------------------------------------------------- leaving

void Manager::OnClickRestart() {
  world().log().write("Banner in restart Call");
  liftAudioPauseIfMusicOn();
  world().loadScene(world().sceneIndex());
  LevelBriefing::opensNextLevel = true;
  world().setTimeScale(1);
  if (AdsManager* ads = adsUnlessWatching()) ads->ShowPrimaryInterstetial();
}

void Manager::OnClickNext() {
  liftAudioPauseIfMusicOn();
  const int L = SelectLevel::CurrentLevel;
  // Levels 15 and 30 lead back to the menu with the level-selection preference set. After any
  // other level the number goes up by one and the same scene is loaded again, so 14 continues as
  // 15.
  if (L == 15 || L == 30) {
    world().prefs().setInt(keys::IsLevelSelection.name, 1);
    ALLOperation = world().loadSceneAsync(std::string("MainMenu"));
    if (auto* sel = world().findObjectOfType<SelectLevel>(true)) sel->setEnabled(true);
  } else {
    show(levelCompletePanel, false);
    show(loadingPanel, true);
    SelectLevel::CurrentLevel = L + 1;
    world().loadScene(world().sceneIndex());
    LevelBriefing::opensNextLevel = true;
  }
  if (AdsManager* ads = adsUnlessWatching()) ads->ShowPrimaryInterstetial();
}

// Time returns to 1 before the delayed exit is scheduled, since the pause panel leaves it near
// zero. The loading panel covers the four seconds until LoadinForHome loads scene 1.
void Manager::OnClickHome() {
  show(loadingPanel, true);
  world().setTimeScale(1);
  show(PausePanel, false);
  world().log().write("yes clicked on Home ");
  invoke("LoadinForHome", 4.0f);
}

void Manager::LoadinForHome() {
  if (AdsManager* ads = adsUnlessWatching()) ads->RequestBanner();
  world().loadScene(1);
}

// ---------------------------------------------------------------- prompts

void Manager::OnClickRateUs() { world().app().openUrl(storePageUrl + world().app().applicationId()); }

void Manager::OnclickLatter() {
  show(RateUsPannel, false);
  showGameplay();
}

// Resumes play first, then hides both loading texts, which SetActivePanel does not cover and which
// would otherwise keep withholding failure panels.
void Manager::OnClickOK() {
  showGameplay();
  show(LoadingText, false);
  show(LoadingText1, false);
}

void Manager::OnClickControl() {
  show(controlPanel, true);
  show(GamePlayPanel, false);
  world().setTimeScale(kControlChoiceTimeScale);
}

void Manager::OpenCrossPromo(int index) {
  if (AdsManager* ads = adsUnlessWatching()) ads->OpenCrossPromoLink(index);
}

void Manager::RewardForWatchVideo() {
  if (StoreManager::instance) StoreManager::instance->RewardForWatchVideo2();
}
void Manager::UnLockAllLevels() {
  if (StoreManager::instance) StoreManager::instance->UnLockAllLevels();
}
void Manager::UnlockAllTrucks() {
  if (StoreManager::instance) StoreManager::instance->UnlockAllTruck();
}

void Manager::WatchReplay() {
  // Only raises a request, and ignores it during a replay so that a replay cannot ask for another.
  if (!playback::watching) playback::requested = true;
}
