/*
 * Builds the figure as a tree of joints: the hips carry the torso and legs, the torso the head and
 * arms, so turning a joint takes along what hangs from it. The boxes are children of the joints,
 * which are returned for posing.
 */
#include "content/art/passenger_art.h"

#include "content/art/art_kit.h"

namespace content::art {

FigureJoints buildFigure(eng::World& w, eng::Object* parent, uint32_t shirt) {
  FigureJoints j;
  auto skin = kit::paint(0xd8a070ffu), cloth = kit::paint(shirt), trousers = kit::paint(0x2c3550ffu);
  j.hips = &w.create("Figure", parent);
  // Keep this height when moving the hips: the legs are kHipHeight long, so their ends then just
  // reach y = 0.
  j.hips->transform().setLocalPosition({0, kHipHeight, 0});
  j.torso = &w.create("Torso", j.hips);
  kit::part(w, j.torso, "Chest", kit::box({0.42f, 0.58f, 0.24f}), cloth, {0, 0.3f, 0});
  j.head = &w.create("Head", j.torso);
  j.head->transform().setLocalPosition({0, 0.62f, 0});
  kit::part(w, j.head, "Face", kit::box({0.24f, 0.26f, 0.24f}), skin, {0, 0.13f, 0});
  // Limbs hang from pivots at the shoulders and hips.
  auto limb = [&](eng::Object* parentJoint, const char* name, eng::Vec3 pivot, float length, float width,
                  const eng::MaterialPtr& m) {
    eng::Object& joint = w.create(name, parentJoint);
    joint.transform().setLocalPosition(pivot);
    // Centred half its length below the joint, so the limb swings from its top end.
    kit::part(w, &joint, "Limb", kit::box({width, length, width}), m, {0, -length / 2, 0});
    return &joint;
  };
  j.armL = limb(j.torso, "ArmL", {-0.28f, 0.56f, 0}, 0.58f, 0.12f, cloth);
  j.armR = limb(j.torso, "ArmR", {0.28f, 0.56f, 0}, 0.58f, 0.12f, cloth);
  j.legL = limb(j.hips, "LegL", {-0.11f, 0, 0}, kHipHeight, 0.16f, trousers);
  j.legR = limb(j.hips, "LegR", {0.11f, 0, 0}, kHipHeight, 0.16f, trousers);
  return j;
}

}  // namespace content::art
