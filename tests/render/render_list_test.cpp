// What the camera sees and how it is batched: frustum, layer mask and per-layer
// distances decide visibility; equal mesh and material share one instanced draw.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_list.h"

namespace {

struct ViewFixture {
  eng::World w;
  eng::Camera* cam = nullptr;
  eng::MeshPtr cube = eng::meshes::box({1, 1, 1});
  eng::MaterialPtr grey = std::make_shared<eng::Material>();
  ViewFixture() {
    eng::Object& c = w.create("Camera");
    cam = &c.add<eng::Camera>();
    cam->farClip = 200;
    // Looking down the world's +Z axis.
    c.transform().setRotation(eng::cameraLookRotation({0, 0, 1}));
  }
  // Without a material the object gets the shared grey one, so with the common cube it falls into
  // one batch with the others.
  eng::Object& thing(const std::string& name, eng::Vec3 at, int layer = 0, eng::MaterialPtr mat = nullptr) {
    eng::Object& o = w.create(name);
    o.transform().setPosition(at);
    o.setLayer(layer);
    auto& r = o.add<eng::MeshRenderer>();
    r.mesh = cube;
    r.material = mat ? mat : grey;
    return o;
  }
  // The view is computed from the camera as it is now, so a test must change the clip distances or
  // the mask before calling this.
  eng::RenderList build() {
    eng::RenderList list;
    eng::RenderListBuilder b;
    eng::ViewSetup v = eng::makeView(*cam, 16.0f / 9.0f);
    b.build(w, *cam, v, nullptr, list);
    return list;
  }
};

TEST(RenderListTest, FrustumMaskAndLayerDistancesDecideVisibility) {
  struct Case { const char* name; eng::Vec3 at; int layer; bool visible; };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, 0, true},
      {"behind", {0, 0, -20}, 0, false},
      {"far off to the side", {150, 0, 20}, 0, false},
      {"beyond the far clip", {0, 0, 260}, 0, false},
      {"prop within its distance", {0, 0, 45}, 10, true},
      {"prop beyond its distance", {0, 0, 60}, 10, false},
      {"wall layer uses the far clip", {0, 0, 150}, 11, true},
      {"layer masked out", {0, 0, 20}, 5, false},
  };
  for (const Case& c : cases) {
    // A new world per case keeps the count at 0 or 1.
    ViewFixture g;
    // Layer 10 is cut at 50 though the far clip is 200: 45 is seen, 60 is not. Layer 11 gets no
    // distance here, so 150 is still seen.
    g.cam->layerCullDistances[10] = 50;  // props
    g.cam->cullingMask &= ~(1u << 5);
    g.thing(c.name, c.at, c.layer);
    eng::RenderList list = g.build();
    EXPECT_EQ(list.visibleRenderers, c.visible ? 1u : 0u) << c.name;
  }
}

TEST(RenderListTest, SharedMeshAndMaterialBatchIntoOneInstancedDraw) {
  ViewFixture f;
  // Integer division makes a 10 by 10 grid in view: i = 37 lands at x = 2, z = 23.
  for (int i = 0; i < 100; ++i) f.thing("Tree", {float(i % 10) - 5, 0, 20 + float(i / 10)});
  auto red = std::make_shared<eng::Material>();
  f.thing("Red", {0, 2, 20}, 0, red);
  auto glass = std::make_shared<eng::Material>();
  glass->transparent = true;
  f.thing("NearGlass", {0, 0, 10}, 0, glass);
  // A copy with equal values is still a separate material, so the two panes stay two draws. The
  // far one is added last, so its first place in the list comes from sorting, not from creation
  // order.
  auto glass2 = std::make_shared<eng::Material>(*glass);
  f.thing("FarGlass", {0, 0, 40}, 0, glass2);
  f.thing("Hidden", {0, 0, 20}).setActive(false);

  eng::RenderList list = f.build();
  ASSERT_EQ(list.opaque.size(), 2u);
  // The opaque batches may come in either order, so the trees' batch is looked up by its size.
  size_t big = list.opaque[0].instances.size() == 100 ? 0 : 1;
  EXPECT_EQ(list.opaque[big].instances.size(), 100u);
  EXPECT_EQ(list.opaque[1 - big].instances.size(), 1u);
  ASSERT_EQ(list.transparent.size(), 2u);
  EXPECT_EQ(list.transparent[0].material, glass2.get());  // farthest first
  EXPECT_EQ(list.triangles(), 103u * 12u);
}

}  // namespace
