/*
 * Builds a fixed set of widgets once, all hidden, then on each late update copies the platform's
 * current overlay state into them, so nothing is created or destroyed as ads come and go. The
 * close button only passes the press to the platform; the widgets change when a later update reads
 * the new state. In a world without a platform the state is empty and everything stays hidden.
 */
#include "platform/ads/ad_overlay_view.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "platform/ads/ad_platform.h"

namespace ads {
namespace {

// The UI's reference canvas, and the platform's landscape phone screen in dp.
constexpr float kRefW = 1280, kRefH = 720, kScreenW = 800, kScreenH = 360;

eng::Object& element(eng::World& w, const char* name, eng::Object* parent) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::RectTransform>();
  return o;
}

// The box is 1000 wide and 1.6 times the font size high, so size 40 gives a height of 64. It is no
// raycast target, so the label on the close button does not catch the press meant for the button.
eng::Text& text(eng::World& w, const char* name, eng::Object& parent, eng::Vec2 anchor, eng::Vec2 pos, float size) {
  eng::Object& o = element(w, name, &parent);
  o.get<eng::RectTransform>()->place(anchor, pos, {1000, size * 1.6f});
  o.get<eng::RectTransform>()->raycastTarget = false;
  auto& t = o.add<eng::Text>();
  t.fontSize = size;
  return t;
}

// Kind "app-open" on network "primary" reads "TEST AD  app open (primary network)".
std::string title(const FullScreenOverlay& f) {
  std::string kind(kindName(f.kind));
  for (char& c : kind) c = c == '-' ? ' ' : c;
  return "TEST AD  " + kind + " (" + f.network + " network)";
}

}  // namespace

// The button built in awake() finds its listener by the strings "AdOverlayView" and "Close", so
// this name has to stay the same as the one there.
void AdOverlayView::reflect(eng::TypeBuilder<AdOverlayView>& t) { t.method("Close", &AdOverlayView::Close); }

void AdOverlayView::awake() {
  eng::World& w = world();
  w.beginBuild();
  // Banners first: a full-screen ad draws above them, as on a phone.
  for (int i = 0; i < kMaxBanners; ++i) {
    eng::Object& b = element(w, "Banner", &object());
    b.add<eng::Image>().color = 0xf4f6f8ff;
    auto& label = text(w, "Label", b, {0.5f, 0.5f}, {0, 0}, 18);
    label.color = 0x30363dff;
    b.setActive(false);
    banners_.push_back(&b);
    // Pushed in step with banners_, so one index finds both a banner and its label in
    // lateUpdate().
    bannerLabels_.push_back(&label);
  }
  eng::Object& screen = element(w, "AdScreen", &object());
  screen.get<eng::RectTransform>()->stretch();
  screen.add<eng::Image>().color = 0x0b0e13f2;  // opaque: it takes every touch under it
  title_ = &text(w, "Title", screen, {0.5f, 0.62f}, {0, 0}, 40);
  countdown_ = &text(w, "Countdown", screen, {0.5f, 0.45f}, {0, 0}, 28);
  eng::Object& close = element(w, "CloseButton", &screen);
  close.get<eng::RectTransform>()->place({1, 1}, {-110, -70}, {180, 80});
  close.add<eng::Image>().color = 0xe0e4eaff;
  close.add<eng::Button>().addListener(&object(), "AdOverlayView", "Close");
  text(w, "Label", close, {0.5f, 0.5f}, {0, 0}, 26).color = 0x101418ff;
  close.child(0)->get<eng::Text>()->text = "CLOSE  X";
  screen.setActive(false);
  screen_ = &screen;
  closeButton_ = &close;
  w.endBuild();
}

void AdOverlayView::Close() {
  if (AdPlatform* p = AdPlatform::of(world())) p->closeTopAd();
}

void AdOverlayView::lateUpdate() {
  AdPlatform* platform = AdPlatform::of(world());
  OverlayState state = platform ? platform->overlay() : OverlayState{};
  if (eng::Object* s = screen_.get()) {
    s->setActive(state.fullScreen.has_value());
    if (state.fullScreen) {
      const FullScreenOverlay& f = *state.fullScreen;
      if (auto* t = title_.get()) t->text = title(f);
      // Rounded up, so 2.1 seconds left reads as 3 and a countdown with time remaining never reads
      // 0.
      int left = int(std::ceil(f.remaining));
      if (auto* t = countdown_.get())
        t->text = f.closable ? (f.rewarded ? "Reward earned" : "")
                             : (f.rewarded ? "Reward in " : "Close in ") + std::to_string(left) + " s";
      if (eng::Object* c = closeButton_.get()) c->setActive(f.closable);
    }
  }
  // Banners: dp with the origin top-left on the platform's screen, to reference pixels,
  // pinned to the screen edge or centre they sit at, so they keep their corner on any
  // window shape.
  const float sx = kRefW / kScreenW, sy = kRefH / kScreenH;
  // The pool sets the limit: entries of the state past kMaxBanners are not drawn, and pool widgets
  // past the end of the state's list are hidden.
  for (size_t i = 0; i < banners_.size(); ++i) {
    eng::Object* b = banners_[i].get();
    if (!b) continue;
    bool shown = i < state.banners.size();
    b->setActive(shown);
    if (!shown) continue;
    const Rect& r = state.banners[i].rect;
    auto* rt = b->get<eng::RectTransform>();
    // Half a dp of slack absorbs rounding. A banner 320 wide at x = 240 touches neither side and
    // gets 0.5; at x = 480 its right edge is at 800 and it gets 1.
    float ax = r.x <= 0.5f ? 0.0f : (r.x + r.width >= kScreenW - 0.5f ? 1.0f : 0.5f);
    // The anchor's y points up while the rect's points down, so y = 0 becomes 1 and a bottom edge
    // at 360 becomes 0.
    float ay = r.y <= 0.5f ? 1.0f : (r.y + r.height >= kScreenH - 0.5f ? 0.0f : 0.5f);
    // The offset of the banner's middle from the screen's, with y turned to point up. It counts
    // only on an axis anchored at 0.5: on a pinned axis the pivot equals the anchor, so an offset
    // of zero already puts the banner flush with the edge.
    float cx = r.x + r.width * 0.5f - kScreenW * 0.5f, cy = kScreenH * 0.5f - (r.y + r.height * 0.5f);
    rt->anchorMin = rt->anchorMax = rt->pivot = {ax, ay};
    rt->anchoredPosition = {ax == 0.5f ? cx * sx : 0.0f, ay == 0.5f ? cy * sy : 0.0f};
    // The scales are 1.6 across and 2 down, so a 320x50 banner becomes 512x100.
    rt->sizeDelta = {r.width * sx, r.height * sy};
    if (auto* t = bannerLabels_[i].get())
      t->text = "Test banner " + std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
  }
}

void addAdOverlay(eng::World& world) {
  if (!world.findObjectsOfType<AdOverlayView>(true).empty()) return;
  eng::Object& root = world.create("AdOverlay");
  root.keepAcrossLoads();
  auto& rt = root.add<eng::RectTransform>();
  rt.stretch();
  rt.sortOrder = AdOverlayView::kSortOrder;
  rt.raycastTarget = false;
  root.add<AdOverlayView>();
}

}  // namespace ads
