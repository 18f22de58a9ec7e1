// The level card of the level selection: one level at a time, opened from a mode's level
// list, with a picture of the level's map, its countdown, cargo, best stars and time, and
// its lock. Previous and next (or a swipe) step through the mode's levels and stop at its
// first and last; the card's own selector (LevelSelection) keeps the lock and plays it.
#pragma once

#include <array>
#include <vector>

#include "content/menu/level_map_picture.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class LevelSelection;

namespace content {

// The card's words: keys of the word table.
namespace card_text {
inline constexpr const char* kOpenCards = "card.open";
inline constexpr const char* kPlay = "card.play";
inline constexpr const char* kClose = "card.list";
inline constexpr const char* kCount = "card.count";  // {mode} {n} / {of}
inline constexpr const char* kTimeLimit = "card.time_limit";
inline constexpr const char* kCargo = "card.cargo";
inline constexpr const char* kBestTime = "card.best_time";
inline constexpr const char* kNotDone = "card.not_done";
inline constexpr const char* kLocked = "card.locked";
inline constexpr const char* kFinishFirst = "card.finish_first";
inline constexpr const char* kWinterFirst = "card.winter_first";
// The map's key, under the picture.
struct LegendEntry {
  const char* name;
  const char* text;  // its word-table key
  uint32_t colour;
};
inline constexpr std::array<LegendEntry, 5> kLegend{{{"LegendStart", "card.key_start", map_key::kStart},
                                                     {"LegendLoad", "card.key_load", map_key::kLoading},
                                                     {"LegendDeliver", "card.key_deliver", map_key::kDelivery},
                                                     {"LegendFinish", "card.key_finish", map_key::kFinish},
                                                     {"LegendHazard", "card.key_danger", map_key::kHazard}}};
}  // namespace card_text

class LevelCard : public eng::Component {
  HR_COMPONENT(LevelCard)
 public:
  static constexpr float kMapPixels = 380;

  eng::Ref<LevelSelection> selection;
  eng::Ref<eng::Button> previous, next, play;
  eng::Ref<eng::Text> countText, titleText, timeText, cargoText, bestText, hintText;
  std::vector<eng::Ref<eng::Image>> stars;  // three
  eng::ObjectRef map;                       // the picture; its dots are its children
  int level = 0;                            // the card showing; 0 before the first

  // From a mode's level list: the card of its next level to play (its first when the
  // mode is locked).
  void OpenMode(int mode);
  void Open(int level);
  void Previous();
  void Next();
  void Close();
  void lateUpdate() override;

 private:
  std::vector<eng::Ref<eng::RectTransform>> dots_;
  std::vector<eng::Ref<eng::Image>> dotImages_;
  int drawn_ = 0;  // the level whose map the dots show
  void show(int level);
  void drawMap();
  void fillFacts();
};

}  // namespace content
