/*
 * Builds the crane as a chain of pivots, root, jib and hook, with the visible boxes as their
 * children. Turning the jib therefore carries the arm, counterweight and hook round together, and
 * the pivots are what the caller gets back.
 */
#include "content/art/crane_art.h"

#include "content/art/art_kit.h"

namespace content::art {

CraneParts buildCrane(eng::World& w, eng::Object* parent, eng::Vec3 at, bool winter) {
  CraneParts c;
  auto yellow = kit::paint(winter ? 0xe07010ffu : 0xf0c020ffu);
  auto steel = kit::paint(0x404448ffu);
  c.root = &w.create("Crane", parent);
  c.root->transform().setLocalPosition(at);
  kit::part(w, c.root, "Base", kit::box({2.4f, 0.5f, 2.4f}), steel, {0, 0.25f, 0});
  kit::part(w, c.root, "Tower", kit::box({0.6f, kCraneHeight, 0.6f}), yellow, {0, kCraneHeight / 2, 0});
  c.jib = &w.create("Jib", c.root);
  c.jib->transform().setLocalPosition({0, kCraneHeight, 0});
  // 8 long and centred at z = 2.15, the arm runs from -1.85 to 6.15, past the hook at 5.5.
  kit::part(w, c.jib, "Arm", kit::box({0.45f, 0.45f, kCraneReach + 2.5f}), yellow, {0, 0.2f, kCraneReach / 2 - 0.6f});
  kit::part(w, c.jib, "Counterweight", kit::box({1.2f, 0.9f, 1.0f}), steel, {0, 0, -2.4f});
  c.hook = &w.create("Hook", c.jib);
  c.hook->transform().setLocalPosition({0, -3, kCraneReach});
  kit::part(w, c.hook, "Cable", kit::box({0.05f, 1.5f, 0.05f}), steel, {0, 1.15f, 0});
  kit::part(w, c.hook, "Block", kit::box({0.5f, 0.4f, 0.5f}), steel, {0, 0.2f, 0});
  return c;
}

}  // namespace content::art
