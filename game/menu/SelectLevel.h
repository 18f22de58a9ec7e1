// The level selector of the menu: the two modes, the winter lock and the level buttons'
// lock states. Its level number is process-wide: the gameplay scene reads it after the
// menu scene is gone.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class SelectLevel : public eng::Component {
  HR_COMPONENT(SelectLevel)
 public:
  static inline eng::Ref<SelectLevel> instance;
  static inline int CurrentLevel = 0;

  static constexpr int kLevelsPerMode = 15;
  static constexpr int kFirstWinterLevel = 16;
  static constexpr int kSummerMode = 1;
  static constexpr int kWinterMode = 2;
  static constexpr float kInterstitialDelay = 2;

  eng::ObjectRef firstMode;
  eng::ObjectRef SecondMode;
  eng::ObjectRef ModeSlection;
  eng::ObjectRef levelsButton;
  eng::ObjectRef levelspanel;
  eng::ObjectRef levelspanel2;
  eng::ObjectRef LoadingPanel;
  eng::ObjectRef LoadingPanel1;
  eng::ObjectRef WinterMode;
  eng::ObjectRef winterLock;
  eng::ObjectRef AllLevelsButton;
  eng::SpritePtr unlocked;

  void awake() override;
  void start() override;
  void update() override;

  void levelStatus();
  void OnClickFirstMode();
  void OnClickSecondMode();
  void OnClickLevelsBack();
  void OnClickLevel(int level);
  void AddCall2();
  void onClickBack();
  void OnClickBackMode();
  void OnclickBackLevels();
  void OnClickNext();

 private:
  void unlockButton(eng::Object* button, int i);
  void openSecondMode();
};
