#include "content/menu/level_page.h"

#include <cmath>

#include "content/menu/level_card.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/LevelScroller.h"

namespace content {

namespace {
constexpr eng::Vec2 kButton{160, 180};
constexpr float kStep = 178;  // five across, clear of the page arrows on a 4:3 screen
// Far left of any window, and apart from one another so that nothing overlaps.
constexpr float kParkedX = -6000, kParkedStep = 400;
}  // namespace

void LevelPage::reflect(eng::TypeBuilder<LevelPage>& t) {
  t.field("list", &LevelPage::list);
  t.field("first", &LevelPage::first);
}

void LevelPage::onEnable() { layOut(); }

void LevelPage::layOut() {
  eng::Object* l = list.get();
  if (!l) return;
  for (size_t i = 0; i < l->childCount(); ++i) {
    eng::Object* b = l->child(i);
    auto* rt = b->get<eng::RectTransform>();
    if (!rt) rt = &b->add<eng::RectTransform>();
    const int k = int(i) - first;
    if (k >= 0 && k < kPerPage)
      rt->place({0.5f, 0.5f}, {(float(k) - (kPerPage - 1) / 2.0f) * kStep, 30}, kButton);
    else
      rt->place({0.5f, 0.5f}, {kParkedX - float(i) * kParkedStep, 30}, kButton);
  }
}

void PageSwipe::reflect(eng::TypeBuilder<PageSwipe>& t) { t.field("unlessShowing", &PageSwipe::unlessShowing); }

void PageSwipe::update() {
  const auto& touches = world().input().touches();
  const eng::Object* over = unlessShowing.get();
  if (touches.size() != 1 || (over && over->activeInHierarchy())) {
    tracking_ = false;
    return;
  }
  const eng::Touch& t = touches.front();
  if (t.phase == eng::TouchPhase::Began) {
    tracking_ = true;
    travel_ = 0;
    return;
  }
  if (!tracking_) return;
  travel_ += t.deltaPosition.x;
  if (std::fabs(travel_) < kMinSwipe) return;
  tracking_ = false;  // one page per swipe
  // A finger moving left brings the next page (or card) in from the right.
  if (auto* s = object().get<LevelScroller>()) {
    if (travel_ < 0) s->OnClickNext(); else s->OnClickPrevious();
  } else if (auto* c = object().get<LevelCard>()) {
    if (travel_ < 0) c->Next(); else c->Previous();
  }
}

}  // namespace content
