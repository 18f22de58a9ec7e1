#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {
namespace {

struct Deferred {
  Object* object;
  UiRect parentRect;
  Button* owner;
};

void visit(Object* o, const UiRect& parentRect, Button* parentOwner, UiFrame& out, std::vector<Deferred>& modals,
           bool isModalRoot = false) {
  if (!o->activeInHierarchy()) return;
  auto* rt = o->get<RectTransform>();
  if (rt && rt->modal && !isModalRoot) {
    modals.push_back({o, parentRect, parentOwner});
    return;
  }
  auto* text = o->get<Text>();
  auto* image = o->get<Image>();
  auto* button = o->get<Button>();
  UiRect rect = parentRect;
  Button* owner = parentOwner;
  if (rt || text || image || button) {
    if (rt && rt->enabled()) rect = layoutRect(*rt, parentRect, out.scale);
    if (button && button->enabled()) owner = button;
    UiNode n;
    n.object = o;
    n.rect = rect;
    n.text = text && text->enabled() ? text : nullptr;
    n.image = image && image->enabled() ? image : nullptr;
    n.button = button && button->enabled() ? button : nullptr;
    n.owner = owner;
    n.raycast = (n.image || n.button) && (!rt || rt->raycastTarget);
    if (rt && rt->enabled()) n.rotation = rt->rotationDeg * kDegToRad;
    out.nodes.push_back(n);
  }
  for (Object* c : o->children()) visit(c, rect, owner, out, modals);
}

// A root with its modal cards last, in the order they were met (a card inside a card
// comes after its parent card).
void visitRoot(Object* root, const UiRect& full, UiFrame& out) {
  std::vector<Deferred> modals;
  visit(root, full, nullptr, out, modals);
  for (size_t i = 0; i < modals.size(); ++i) {
    Deferred d = modals[i];
    UiNode dim;
    dim.object = d.object;
    dim.rect = full;
    dim.raycast = true;
    dim.backdrop = true;
    out.nodes.push_back(dim);
    visit(d.object, d.parentRect, d.owner, out, modals, true);
  }
}

}  // namespace

void layoutUi(World& world, Vec2 screen, UiFrame& out) {
  out.screen = screen;
  out.scale = uiScale(screen);
  out.nodes.clear();
  UiRect full{0, 0, screen.x, screen.y};
  std::vector<Object*> roots = world.roots();
  std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
    auto order = [](Object* o) { auto* rt = o->get<RectTransform>(); return rt ? rt->sortOrder : 0; };
    return order(a) < order(b);
  });
  for (Object* r : roots) visitRoot(r, full, out);
}

Button* hitTest(const UiFrame& frame, Vec2 p) {
  for (auto it = frame.nodes.rbegin(); it != frame.nodes.rend(); ++it) {
    if (!it->raycast || !it->rect.contains(p)) continue;
    Button* b = it->owner;
    if (b && b->interactable && b->isActiveAndEnabled()) return b;
    return nullptr;
  }
  return nullptr;
}

ButtonLook buttonLook(const Button& b, bool pressed) {
  if (!b.interactable) return ButtonLook::Disabled;
  return pressed ? ButtonLook::Pressed : ButtonLook::Normal;
}

uint32_t tintFor(uint32_t c, ButtonLook look) {
  auto ch = [&](int shift) { return float((c >> shift) & 255u); };
  float r = ch(24), g = ch(16), b = ch(8), a = ch(0);
  if (look == ButtonLook::Pressed) { r *= 0.72f; g *= 0.72f; b *= 0.72f; }
  if (look == ButtonLook::Disabled) {
    float grey = (r + g + b) / 3;
    r = g = b = grey * 0.6f;
    a *= 0.6f;
  }
  auto u = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f)); };
  return (u(r) << 24) | (u(g) << 16) | (u(b) << 8) | u(a);
}

}  // namespace eng
