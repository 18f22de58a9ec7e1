/*
 * Shows one level at a time on a card. OpenMode and Open pick the level, Previous and Next step
 * from it, and all of them end in show(), which sets the level, tells the LevelSelection and
 * refills the words, stars and map. lateUpdate then keeps the three buttons in step every frame.
 * The map's dots are a pool that grows and is reused from card to card.
 */
#include "content/menu/level_card.h"


#include "content/gameplay/level_data.h"
#include "content/gameplay/result_readout.h"
#include "content/gameplay/road_network.h"
#include "content/menu/level_map_picture.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/SelectLevel.h"
#include "game/menu/level_locks.h"
#include "game/play/level_rules.h"
#include "game/progress/level_record.h"
#include "game/ui/texts.h"

namespace content {
namespace {

// The picture's ground: night-dark in summer, a cold blue in winter.
constexpr uint32_t kSummerGround = 0x18202cff, kWinterGround = 0x22324aff;

}  // namespace

void LevelCard::reflect(eng::TypeBuilder<LevelCard>& t) {
  t.method("OpenMode", &LevelCard::OpenMode);
  t.method("Open", &LevelCard::Open);
  t.method("Previous", &LevelCard::Previous);
  t.method("Next", &LevelCard::Next);
  t.method("Close", &LevelCard::Close);
  t.field("selection", &LevelCard::selection);
  t.field("previous", &LevelCard::previous);
  t.field("next", &LevelCard::next);
  t.field("play", &LevelCard::play);
  t.field("map", &LevelCard::map);
  t.field("level", &LevelCard::level);
}

// A number that is neither mode is ignored. When nextLevelOf gives nothing above 0, the card falls
// back to the mode's first level.
void LevelCard::OpenMode(int mode) {
  if (mode != SelectLevel::kSummerMode && mode != SelectLevel::kWinterMode) return;
  const int next = level_locks::nextLevelOf(world().prefs(), mode);
  Open(next > 0 ? next : level_locks::firstLevelOf(mode));
}

// The number is checked before the card is activated, so a bad one neither opens the card nor
// changes what it shows.
void LevelCard::Open(int n) {
  if (!level_rules::isValidLevel(n)) return;
  object().setActive(true);
  show(n);
}

// A step is taken only if the neighbour has the same mode, which stops the card at the mode's
// first level. show() checks the number again, so a step off the end of the levels changes
// nothing.
void LevelCard::Previous() {
  if (level_locks::modeOf(level - 1) == level_locks::modeOf(level)) show(level - 1);
}

void LevelCard::Next() {
  if (level_locks::modeOf(level + 1) == level_locks::modeOf(level)) show(level + 1);
}

void LevelCard::Close() { object().setActive(false); }

// The level has to be set first, because fillFacts and drawMap read it instead of taking a number.
void LevelCard::show(int n) {
  if (!level_rules::isValidLevel(n)) return;
  level = n;
  if (LevelSelection* s = selection.get()) s->onClickLevel(n);
  fillFacts();
  drawMap();
}

void LevelCard::lateUpdate() {
  // The ends of the mode stop the arrows; PLAY follows the card's lock.
  if (eng::Button* b = previous.get()) b->interactable = level_locks::modeOf(level - 1) == level_locks::modeOf(level);
  if (eng::Button* b = next.get()) b->interactable = level_locks::modeOf(level + 1) == level_locks::modeOf(level);
  LevelSelection* s = selection.get();
  // PLAY needs the selector to be on this same level and to report it open. If the selector is
  // missing or has moved to another level, the button goes dead instead of starting a level the
  // card does not show.
  if (eng::Button* b = play.get()) b->interactable = s && s->shownLevel() == level && s->shownOpen();
}

void LevelCard::fillFacts() {
  const eng::PrefStore& prefs = world().prefs();
  // The count is the place within the mode, not the level number: if a mode began at 16, level 18
  // would read as 3.
  const int mode = level_locks::modeOf(level), first = level_locks::firstLevelOf(mode);
  if (eng::Text* t = countText.get())
    t->text = texts::format(card_text::kCount, {{"mode", texts::get(mode == SelectLevel::kWinterMode ? "levels.winter" : "levels.summer")},
                                                {"n", std::to_string(level - first + 1)},
                                                {"of", std::to_string(SelectLevel::kLevelsPerMode)}});
  const auto& files = shippedLevels();
  // Levels count from 1 and files from 0, so level 7 is files[6]. A level beyond the files has
  // null data, which leaves the title and cargo empty.
  const LevelData* data = size_t(level) <= files.size() ? &files[size_t(level - 1)].data : nullptr;
  if (eng::Text* t = titleText.get()) t->text = data ? texts::levelWords(level, "name", data->name) : "";
  if (eng::Text* t = timeText.get())
    t->text = texts::format(card_text::kTimeLimit, {{"time", level_record::clock(int(level_rules::timeLimit(level)))}});
  if (eng::Text* t = cargoText.get()) t->text = texts::format(card_text::kCargo, {{"cargo", data ? texts::cargoWords(data->cargo) : ""}});
  // Stars fill from the first: with 2 won, images 0 and 1 take the won colour and image 2 the
  // missed one.
  const int won = level_record::bestStars(prefs, level), best = level_record::bestSeconds(prefs, level);
  for (size_t i = 0; i < stars.size(); ++i)
    if (eng::Image* img = stars[i].get()) img->color = int(i) < won ? CompleteReadout::kWon : CompleteReadout::kMissed;
  // A time is shown only with at least one star beside it; a negative best means there is none.
  if (eng::Text* t = bestText.get())
    t->text = best >= 0 && won > 0 ? texts::format(card_text::kBestTime, {{"time", level_record::clock(best)}}) : texts::get(card_text::kNotDone);
  // What opens a locked card: its mode first, then the level before it.
  if (eng::Text* t = hintText.get()) {
    // With level 4 next to play, the card of level 7 says to finish 4. The winter test comes first
    // because while that mode is closed, naming a winter level would send the player to one that
    // cannot be played.
    const int opens = level_locks::nextLevelOf(prefs, mode);
    if (mode == SelectLevel::kWinterMode && !level_locks::winterModeOpen(prefs)) {
      t->text = texts::get(card_text::kWinterFirst);
    } else if (opens > 0 && opens < level) {
      t->text = texts::format(card_text::kFinishFirst, {{"level", std::to_string(opens)}});
    } else {
      t->text = texts::get(card_text::kLocked);
    }
  }
}

void LevelCard::drawMap() {
  eng::Object* m = map.get();
  const auto& files = shippedLevels();
  // A level already drawn is left alone, so reopening its card costs nothing. drawn_ is set only
  // past this test, so a card without a map object yet will still draw later. It starts at 0,
  // which matches no real level.
  if (!m || drawn_ == level || size_t(level) > files.size()) return;
  drawn_ = level;
  if (auto* ground = m->get<eng::Image>()) ground->color = level_rules::isWinter(level) ? kWinterGround : kSummerGround;
  const MapPicture picture = levelMapPicture(files[size_t(level - 1)].data, roadNetwork(), kMapPixels);
  // The dots are kept from card to card: a new card moves them, and hides what it does not need.
  while (dots_.size() < picture.dots.size()) {
    eng::Object& dot = world().create("MapDot", m);
    auto& rt = dot.add<eng::RectTransform>();
    // Dots must not catch touches, or they would take presses and swipes meant for the card.
    rt.raycastTarget = false;
    // Both lists grow together, so index i is the same dot in each.
    dots_.push_back(&rt);
    dotImages_.push_back(&dot.add<eng::Image>());
  }
  for (size_t i = 0; i < dots_.size(); ++i) {
    eng::RectTransform* rt = dots_[i].get();
    eng::Image* img = dotImages_[i].get();
    if (!rt || !img) continue;
    const bool used = i < picture.dots.size();
    rt->object().setActive(used);
    if (!used) continue;
    const MapDot& d = picture.dots[i];
    // Dot positions are offsets from the picture's centre, hence the middle anchor.
    rt->place({0.5f, 0.5f}, d.at, {d.size, d.size});
    img->color = d.colour;
  }
}

}  // namespace content
