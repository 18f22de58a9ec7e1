// What the engine's own overlap pass for light bodies (kinematic_overlaps.cpp) keeps
// between steps and its scratch. Not part of the engine API.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/physics_internal.h"

namespace eng::physics_detail {

struct LightPass {
  // One box per collider; other shapes stand as their bounds.
  struct Probe {
    btTransform frame;
    btVector3 half, lo, hi;
    ColliderRec* r;
    int group, mask;
    bool trigger, upright;
  };
  // The colliders of one body (its parts and triggers) or one static trigger.
  struct Group {
    btVector3 lo, hi;
    int first, end;  // its probes
    int groups, masks;
    bool light, triggers;
    const void* owner;  // the body: the same group from step to step
    const BodyRec* body;
    // first < 0: the body's probes are not made yet; its bounds and flags stand for them
    bool laidOut;  // a light body whose bounds hold all its probes' boxes (see layoutOf)
  };
  struct Bounds { btVector3 lo, hi; const BodyRec* b; };
  // A group on the sweep: its reach on x and z (with the keep distance on the far sides).
  struct SweepEntry {
    float lox, hix, loz, hiz;
    int group;
    bool light;
  };

  std::vector<Probe> probes;
  std::vector<Group> groups;
  // Group indices sorted by the low x of their bounds. Things move little in a step, so
  // last step's order is nearly sorted and an insertion sort puts it right.
  std::vector<int> order;
  std::vector<const void*> orderOwners;  // the groups `order` was made for
  std::vector<SweepEntry> sweep;
  std::vector<Bounds> dynamics;
  std::vector<Bounds> outside;  // light bodies out of Bullet's world (for rays)
  // Static triggers change rarely: their boxes are kept until one does, on a grid over the
  // ground plane so that a car meets only those near it (no static trigger is met by
  // another, so they stay off the sweep).
  std::vector<Probe> statics;
  struct StaticCells {
    float x0 = 0, z0 = 0, cell = 1, inverse = 1;
    int nx = 0, nz = 0;
    std::vector<int> start;  // nx * nz + 1 offsets into items
    std::vector<int> items;  // static indices, cell by cell
    std::vector<int> big;    // statics over too many cells: looked at by every car
    std::vector<int> fill;   // scratch of the filing
    std::vector<uint32_t> seen;  // per static: the query that last looked at it
    uint32_t query = 0;
    uint32_t filing = 0;  // counts the filings: what was looked up before one is stale
    // The cells a box over lox..hix, loz..hiz reaches (those at the edge stand for beyond).
    void range(float lox, float hix, float loz, float hiz, int& ax, int& bx, int& az, int& bz) const;
  } cells;
  // Per group (in the order of `orderOwners`): the static triggers whose bounds meet a
  // box around it, kept while its bounds stay inside that box.
  struct NearStatics {
    static constexpr int kMax = 8;
    static constexpr int kColliders = 6;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    uint32_t filing = 0;  // of the cells it was looked up on (0: never)
    int count = 0;        // -1: more than kMax, the cells are looked up each step
    int items[kMax] = {};
    // Per item: what the exact tests of the body's boxes against it last found, and where
    // the body was (layout 0: nothing known).
    struct Known {
      uint64_t layout = 0;
      btVector3 origin{0, 0, 0};
      btMatrix3x3 basis = btMatrix3x3::getIdentity();
      int n = 0;
      float sep[kColliders] = {};
    } known[kMax];
  };
  std::vector<NearStatics> near;
};

}  // namespace eng::physics_detail
