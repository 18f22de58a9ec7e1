#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace eng {
namespace {

// What the ancestors do to an element: a turn (window point p to R p + t, a sum of turns
// about their centres) and a clip rect.
struct Context {
  float c = 1, s = 0, angle = 0;
  Vec2 t{};
  bool turned = false, clipped = false;
  UiRect clip;
  Vec2 apply(Vec2 p) const { return {c * p.x - s * p.y + t.x, s * p.x + c * p.y + t.y}; }
  // This turn followed by one of `radians` about `centre` (an unturned point).
  Context turnedAbout(Vec2 centre, float radians) const {
    Context n = *this;
    const float bc = std::cos(radians), bs = std::sin(radians);
    n.c = c * bc - s * bs, n.s = s * bc + c * bs, n.angle = angle + radians;
    const Vec2 a{centre.x - (bc * centre.x - bs * centre.y), centre.y - (bs * centre.x + bc * centre.y)};
    n.t = Vec2{c * a.x - s * a.y, s * a.x + c * a.y} + t;
    n.turned = true;
    return n;
  }
};

UiRect intersect(const UiRect& a, const UiRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether a rect turned by `radians` about its centre can show inside `clip`.
bool overlaps(const UiRect& r, float radians, const UiRect& clip) {
  const Vec2 c = r.center();
  float hx = r.w * 0.5f, hy = r.h * 0.5f;
  if (radians != 0) {
    const float ac = std::fabs(std::cos(radians)), as = std::fabs(std::sin(radians));
    const float x = hx * ac + hy * as, y = hx * as + hy * ac;
    hx = x, hy = y;
  }
  return c.x + hx >= clip.x && c.x - hx <= clip.x + clip.w && c.y + hy >= clip.y && c.y - hy <= clip.y + clip.h;
}

struct Deferred {
  Object* object;
  UiRect parentRect;
  Button* owner;
  Context context;
};

// `parentRect` is the parent's unturned rect: children are laid out in it and turned after.
void visit(Object* o, const UiRect& parentRect, Button* parentOwner, const Context& ctx, UiFrame& out,
           std::vector<Deferred>& modals, bool isModalRoot = false) {
  if (!o->activeInHierarchy()) return;
  auto* rt = o->get<RectTransform>();
  if (rt && rt->modal && !isModalRoot) {
    modals.push_back({o, parentRect, parentOwner, ctx});
    return;
  }
  auto* text = o->get<Text>();
  auto* image = o->get<Image>();
  auto* button = o->get<Button>();
  UiRect rect = parentRect;
  Button* owner = parentOwner;
  const bool placed = rt && rt->enabled();
  if (rt || text || image || button) {
    if (placed) rect = layoutRect(*rt, parentRect, out.scale);
    if (button && button->enabled()) owner = button;
    UiNode n;
    n.object = o;
    n.rect = rect;
    n.text = text && text->enabled() ? text : nullptr;
    n.image = image && image->enabled() ? image : nullptr;
    n.button = button && button->enabled() ? button : nullptr;
    n.owner = owner;
    n.raycast = (n.image || n.button) && (!rt || rt->raycastTarget);
    if (placed) n.rotation = rt->rotationDeg * kDegToRad;
    if (ctx.turned) {
      const Vec2 c = rect.center(), q = ctx.apply(c);
      n.rect.x += q.x - c.x, n.rect.y += q.y - c.y;
      n.rotation += ctx.angle;
    }
    n.clipped = ctx.clipped;
    n.clip = ctx.clip;
    if (!n.clipped || overlaps(n.rect, n.rotation, n.clip)) out.nodes.push_back(n);
  }
  if (!placed || (!rt->turnChildren && !rt->clipChildren)) {
    for (Object* c : o->children()) visit(c, rect, owner, ctx, out, modals);
    return;
  }
  Context inner = rt->turnChildren ? ctx.turnedAbout(rect.center(), rt->rotationDeg * kDegToRad) : ctx;
  if (rt->clipChildren) {
    // The window is this element's own rect where it lands (a turned window clips as its bounds).
    UiRect mine = rect;
    if (ctx.turned) {
      const Vec2 c = rect.center(), q = ctx.apply(c);
      mine.x += q.x - c.x, mine.y += q.y - c.y;
    }
    inner.clip = ctx.clipped ? intersect(ctx.clip, mine) : mine;
    inner.clipped = true;
  }
  for (Object* c : o->children()) visit(c, rect, owner, inner, out, modals);
}

// A root with its modal cards last, in the order they were met (a card inside a card
// comes after its parent card).
void visitRoot(Object* root, const UiRect& full, UiFrame& out) {
  std::vector<Deferred> modals;
  visit(root, full, nullptr, Context{}, out, modals);
  for (size_t i = 0; i < modals.size(); ++i) {
    Deferred d = modals[i];
    UiNode dim;
    dim.object = d.object;
    dim.rect = full;
    dim.raycast = true;
    dim.backdrop = true;
    out.nodes.push_back(dim);
    visit(d.object, d.parentRect, d.owner, d.context, out, modals, true);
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
