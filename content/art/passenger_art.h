// A passenger: a small jointed figure (hips, torso, head, arms and legs on pivots at
// their joints), standing on y = 0, facing +Z. The builder returns the joints.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; }

namespace content::art {

struct FigureJoints {
  eng::Object* hips = nullptr;  // the figure's root: move it to move the figure
  eng::Object* torso = nullptr;
  eng::Object* head = nullptr;
  eng::Object* armL = nullptr;
  eng::Object* armR = nullptr;
  eng::Object* legL = nullptr;
  eng::Object* legR = nullptr;
};
constexpr float kHipHeight = 0.85f;

FigureJoints buildFigure(eng::World& w, eng::Object* parent, uint32_t shirt);

}  // namespace content::art
