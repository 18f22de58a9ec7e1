// Every binding by name that the game's scenes set up resolves against the registry:
// button listeners, timeline signals, animation events and the ad facade's events. A
// misspelt operation or a missing component fails here, naming the binding, instead of
// doing nothing when a player presses the button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/game_setup.h"
#include "engine/anim/timeline.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/ads/AdsManager.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/cutscenes.h"

namespace {

using Visit = std::function<void(const std::string& where, const eng::Binding&)>;

void eachEvent(const std::string& where, const eng::Event& e, const Visit& visit) {
  for (const eng::Binding& b : e.listeners) visit(where, b);
}

// The components that hold bindings, and where they keep them.
void eachBinding(eng::Object& o, const Visit& visit) {
  const std::string at = eng::objectPath(&o);
  for (auto& c : o.components()) {
    if (auto* button = dynamic_cast<eng::Button*>(c.get())) {
      for (const eng::Binding& b : button->onClick) visit(at + " click", b);
    } else if (auto* timeline = dynamic_cast<eng::TimelinePlayer*>(c.get())) {
      for (const auto& s : timeline->signals) visit(at + " signal at " + std::to_string(s.at), s.binding);
    } else if (auto* anim = dynamic_cast<AnimationEvents*>(c.get())) {
      eachEvent(at + " OnAnimationStart", anim->OnAnimationStart, visit);
      eachEvent(at + " OnAnimationEnd", anim->OnAnimationEnd, visit);
      for (size_t i = 0; i < anim->CustomEvent.size(); ++i)
        eachEvent(at + " CustomEvent[" + std::to_string(i) + "]", anim->CustomEvent[i], visit);
    } else if (auto* ads = dynamic_cast<AdsManager*>(c.get())) {
      for (const eng::Event* e :
           {&ads->OnUserEarnedRewardEvent, &ads->OnAdLoadedEvent, &ads->OnAdFailedToLoadEvent, &ads->OnAdOpeningEvent,
            &ads->OnAdFailedToShowEvent, &ads->OnAdClosedEvent, &ads->OnAdLoadedEvent_2, &ads->OnAdFailedToLoadEvent_2,
            &ads->OnAdOpeningEvent_2, &ads->OnAdFailedToShowEvent_2, &ads->OnAdClosedEvent_2})
        eachEvent(at + " ad event", *e, visit);
    }
  }
  for (eng::Object* child : o.children()) eachBinding(*child, visit);
}

TEST(Wiring, EveryBindingOfEverySceneResolvesByName) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  content::installGame(w, content::Settings{});
  SelectLevel::CurrentLevel = 1;
  int resolved = 0;
  for (const eng::SceneDef& scene : w.scenes().all()) {
    SCOPED_TRACE(scene.name);
    w.loadSceneNow(scene.index);
    for (eng::Object* root : w.roots()) {
      eachBinding(*root, [&](const std::string& where, const eng::Binding& b) {
        eng::Component* target = nullptr;
        std::string error;
        if (b.resolve(&target, &error)) ++resolved;
        else ADD_FAILURE() << scene.name << ": " << where << " -> " << b.type << "." << b.method << ": " << error;
      });
    }
  }
  // Guards the walk itself: a scan that found nothing would pass vacuously.
  EXPECT_GT(resolved, 100);
}

}  // namespace
