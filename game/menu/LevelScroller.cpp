/*
 * Both handlers hide the current page, move currentLevel and show the new page, so one page of the
 * list stays visible provided the scene starts that way.
 */
#include "game/menu/LevelScroller.h"

#include "game/ui/button_state.h"

void LevelScroller::reflect(eng::TypeBuilder<LevelScroller>& t) {
  t.method("OnClickNext", &LevelScroller::OnClickNext);
  t.method("OnClickPrevious", &LevelScroller::OnClickPrevious);
  t.field("levels", &LevelScroller::levels);
  t.field("currentLevel", &LevelScroller::currentLevel);
}

namespace {
// An index outside the list is ignored, so a bad currentLevel from the scene cannot read past the
// vector.
void show(std::vector<eng::ObjectRef>& pages, int i, bool on) {
  if (i >= 0 && size_t(i) < pages.size()) ui::setActive(pages[size_t(i)], on);
}
}  // namespace

void LevelScroller::OnClickNext() {
  if (currentLevel >= int(levels.size()) - 1) return;
  show(levels, currentLevel, false);
  ++currentLevel;
  show(levels, currentLevel, true);
}

void LevelScroller::OnClickPrevious() {
  if (levels.empty()) return;
  show(levels, currentLevel, false);
  --currentLevel;
  // With three pages, Previous on page 0 gives -1 and then 2, the last page.
  if (currentLevel < 0) currentLevel = int(levels.size()) - 1;
  show(levels, currentLevel, true);
}
