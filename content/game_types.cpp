/*
 * Calls eng::typeOf once for each listed type and drops the result, since the calls are made for
 * their effect on the type registry. The list mixes game components with the touch controls and
 * with engine widgets and animation types. No object is created and no state is kept here.
 */
#include "content/game_types.h"

#include "content/presentation/touch_controls.h"

#include "engine/core/registry.h"
#include "engine/ui/widgets.h"
#include "engine/anim/pose_animator.h"
#include "engine/anim/timeline.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/cutscenes.h"
#include "game/missions/traffic.h"
#include "game/presentation/AdjustTerrain.h"
#include "game/progress/AudioController.h"
#include "game/progress/QualitySelector.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/RotateObject.h"
#include "game/presentation/look_adjusters.h"
#include "game/presentation/um_EnvirementManager.h"
#include "game/ui/text_effects.h"

namespace content {

// Each entry names its type as a template argument, so a new component needs its header included
// above as well as a line here. The cast to void marks the unused result as intended. No entry
// uses another's result, and a type left off the list is not registered by this function.
void registerGameTypes() {
  // Add each game component here when it is written.
  (void)eng::typeOf<SelectLevel>();
  (void)eng::typeOf<TouchDriveControls>();
  (void)eng::typeOf<eng::Button>();
  (void)eng::typeOf<eng::Text>();
  (void)eng::typeOf<eng::Image>();
  (void)eng::typeOf<eng::TimelinePlayer>();
  (void)eng::typeOf<eng::Animator>();
  (void)eng::typeOf<Traffic>();
  (void)eng::typeOf<JunctionGuard>();
  (void)eng::typeOf<ToDetect>();
  (void)eng::typeOf<StopZAxisRotation>();
  (void)eng::typeOf<TyreRotation>();
  (void)eng::typeOf<PauseTimeline>();
  (void)eng::typeOf<PassengersExit>();
  (void)eng::typeOf<eng::PoseAnimator>();
  (void)eng::typeOf<SpawnTukTuk>();
  (void)eng::typeOf<ReverseTimeline>();
  (void)eng::typeOf<ChangePassengerAnimations>();
  (void)eng::typeOf<ChangeAnimation>();
  (void)eng::typeOf<AnimationEvents>();
  (void)eng::typeOf<QualitySelector>();
  (void)eng::typeOf<AudioController>();
  (void)eng::typeOf<Rotate>();
  (void)eng::typeOf<RotateObject>();
  (void)eng::typeOf<AdjustOffset>();
  (void)eng::typeOf<AdjustTerrain>();
  (void)eng::typeOf<DistanceDrawByLayer>();
  (void)eng::typeOf<SetLayer>();
  (void)eng::typeOf<SetMaterial>();
  (void)eng::typeOf<OffLock>();
  (void)eng::typeOf<DisableCanvas>();
  (void)eng::typeOf<EnableAnimator>();
  (void)eng::typeOf<um_EnvirementManager>();
  (void)eng::typeOf<TyperWriter>();
  (void)eng::typeOf<Typewriter>();
  (void)eng::typeOf<EnableButtons>();
}

}  // namespace content
