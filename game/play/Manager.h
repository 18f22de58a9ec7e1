// The gameplay scene's controller: turns the one gameplay scene into the chosen level,
// switches its panels, pauses, completes, fails, respawns and leaves the level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"
#include "engine/audio/audio.h"
#include "engine/core/scenes.h"
#include "engine/render/render_components.h"
#include "engine/ui/widgets.h"

class Manager : public eng::Component {
  HR_COMPONENT(Manager)
 public:
  static inline eng::Ref<Manager> instance;

  eng::ObjectRef GamePlayPanel;
  eng::ObjectRef PausePanel;
  eng::ObjectRef WatchVideoPanel;
  eng::ObjectRef levelDescriptionPanel;
  eng::ObjectRef levelCompletePanel;
  eng::ObjectRef levelFailedPanel;
  eng::ObjectRef levelFailedPanelForTimeEnd;
  eng::ObjectRef loadingPanel;
  eng::ObjectRef controlPanel;
  eng::ObjectRef LoadingText;
  eng::ObjectRef LoadingText1;
  eng::ObjectRef Truckunloading;
  eng::ObjectRef RateUsPannel;
  eng::ObjectRef LevelsData;
  eng::ObjectRef playerpositions;
  eng::ObjectRef Player;
  eng::ObjectRef PlayerCars;
  std::vector<eng::ObjectRef> env;
  std::vector<eng::MaterialPtr> RoadMaterial;
  std::vector<eng::TexturePtr> NewTextures;
  std::vector<eng::MaterialPtr> skyboxes;
  std::vector<eng::SpritePtr> EngineOnOff;
  eng::Ref<eng::Button> EngineButton;
  // Why the level failed, shown on the failed panel.
  std::string failReason;
  // showLevelFailed with its reason; the reason of the report that owns the screen stays.
  void failWith(const std::string& reason);
  eng::Ref<eng::Text> FailReasonText;
  bool isGamePlay = false;
  bool isPause = false;
  bool isLevelDescription = false;
  float ZeroTime = 0.000001f;
  std::vector<eng::AudioClipPtr> MusicGroup;
  eng::Ref<eng::AudioSource> PlayAudio;
  eng::ObjectRef SnowParticles;
  eng::ObjectRef RespawnPoints;
  std::shared_ptr<eng::AsyncLoad> ALLOperation;
  std::string storePageUrl;  // the game's page in the app store (a setting)

  void awake() override;
  void start() override;
  void update() override;

  void ChangeMusic();
  // Panels.
  void showGameplay();
  void showLoading();
  void ShowLevelDescription();
  void watchVideo();
  // Pause.
  void OnClickPause();
  void showPause();
  void OnclickPause();
  void pauseAdd();
  void OnClickResume();
  // Outcomes.
  void showlevelComplete();
  void CompleteAdd();
  void OnclickComplete();
  void showLevelFailed();
  void LevelFailedOnTimeEnd();
  void FailedAdd();
  void OnClickFailed();
  void FailedDueToTime();
  void Respawnplayer();
  void Failfall();
  void watchVideoTrue();
  // Leaving.
  void OnClickRestart();
  void OnClickNext();
  void OnClickHome();
  void LoadinForHome();
  // Prompts and small panels.
  void OnClickRateUs();
  void OnclickLatter();
  void OnClickOK();
  void OnClickControl();
  void OpenCrossPromo(int index);
  // Store shortcuts.
  void RewardForWatchVideo();
  void UnLockAllLevels();
  // Plays the attempt just made back (between frames, by the loop that steps the world).
  void WatchReplay();
  void UnlockAllTrucks();
  // Truck controls.
  void ChangeController(int index);
  void EngineStartStop();

  // Once the finish line has been reached the level's outcome is settled: later failure
  // reports and a second pass of the finish line change nothing.
  bool levelCompleted() const { return levelCompleted_; }

 private:
  void SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete, bool islevelfailed,
                      bool isloading, bool iswatchvideo);
  void setupLevel();
  void dressEnvironment(int level);
  void liftAudioPauseIfMusicOn();
  void setPlayerKinematic(bool k);
  bool failurePanelWithheld() const;
  bool takeFailureReport();
  void followTruck(eng::Object* truck);
  void showEngineState(int state);
  int currentSky() const;

  bool levelCompleted_ = false;
  // The first failure report owns the screen until the player respawns: a second report
  // (the countdown running out behind the failed panel) opens no second panel.
  bool failureReported_ = false;
  struct HeldMotion {
    eng::ObjectRef truck;
    eng::Vec3 velocity{}, angular{};
  } heldMotion_;  // the truck's motion when a pause froze it
  eng::ObjectRef hookedTruck_;  // whose engine state the engine button shows
  eng::TagWatch player_{"Player"};
};
