// Copies of template subtrees: components come along, references into the subtree point
// into the copy, references outside it are kept.
#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// A component holding every kind of reference that instantiate must handle: to its own object, to
// a child, to an outside object, empty, typed to a component, and in lists. The fixture puts one
// on a template and one on the template's child, and the tests compare addresses in the copy with
// those in the template. reflect registers the fields by name, except seenInAwake, which awake
// fills in to show what a copy could see at that moment.
class Linker : public eng::Component {
  HR_COMPONENT(Linker)
 public:
  eng::ObjectRef self, child, outside, none;
  eng::Ref<Linker> childLinker;
  eng::Ref<Probe> outsideProbe;
  std::vector<eng::ObjectRef> many;
  std::vector<eng::Ref<Linker>> linkers;
  int value = 0;
  eng::ObjectRef seenInAwake;  // what `child` held when the copy woke
  void awake() override { seenInAwake = child; }
};

// A field added to Linker needs an entry here before reflection knows it.
void Linker::reflect(eng::TypeBuilder<Linker>& t) {
  t.field("self", &Linker::self);
  t.field("child", &Linker::child);
  t.field("outside", &Linker::outside);
  t.field("none", &Linker::none);
  t.field("childLinker", &Linker::childLinker);
  t.field("outsideProbe", &Linker::outsideProbe);
  t.field("many", &Linker::many);
  t.field("linkers", &Linker::linkers);
  t.field("value", &Linker::value);
}

class InstantiateTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
  eng::Object* tmpl = nullptr;
  eng::Object* tmplKid = nullptr;
  eng::Object* outsider = nullptr;
  Probe* outsiderProbe = nullptr;

  // All of it is one build, so the template's Linker wakes with its references already set.
  // Outside a build it would wake inside add, while child was still empty.
  void SetUp() override {
    w.beginBuild();
    outsider = &w.create("Outsider");
    outsiderProbe = &addProbe(*outsider, "outsider", j);
    tmpl = &w.create("Truck");
    tmpl->setTag("Player");
    tmpl->setLayer(3);
    tmpl->transform().setLocalPosition({1, 2, 3});
    tmplKid = &w.create("Cargo", tmpl);
    // The inactive child lets the tests check that a copy keeps the flag and that references to
    // inactive objects are remapped too.
    tmplKid->setActive(false);
    auto& kidLinker = tmplKid->add<Linker>();
    kidLinker.value = 7;
    auto& l = tmpl->add<Linker>();
    l.self = tmpl;
    l.child = tmplKid;
    l.outside = outsider;
    l.childLinker = &kidLinker;
    l.outsideProbe = outsiderProbe;
    // Mixes the cases in one list: two entries to remap, one to keep and one empty. The copy must
    // keep all four places, the empty one included.
    l.many = {tmplKid, outsider, tmpl, nullptr};
    l.linkers = {&kidLinker, &l};
    w.endBuild();
  }
};

TEST_F(InstantiateTest, ReferencesIntoTheSubtreeAreRemappedAndOthersKept) {
  eng::Object& copy = w.instantiate(*tmpl);
  ASSERT_NE(&copy, tmpl);
  ASSERT_EQ(copy.childCount(), 1u);
  eng::Object* copyKid = copy.child(0);
  auto* l = copy.get<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->self.get(), &copy);
  EXPECT_EQ(l->child.get(), copyKid);
  EXPECT_EQ(l->outside.get(), outsider);
  EXPECT_FALSE(l->none);
  EXPECT_EQ(l->childLinker.get(), copyKid->get<Linker>());
  // Shows that the reference leads to a filled copy of the child's component, not just to a new
  // Linker with value 0.
  EXPECT_EQ(l->childLinker->value, 7);
  EXPECT_EQ(l->outsideProbe.get(), outsiderProbe);
  ASSERT_EQ(l->many.size(), 4u);
  EXPECT_EQ(l->many[0].get(), copyKid);
  EXPECT_EQ(l->many[1].get(), outsider);
  EXPECT_EQ(l->many[2].get(), &copy);
  EXPECT_FALSE(l->many[3]);
  ASSERT_EQ(l->linkers.size(), 2u);
  EXPECT_EQ(l->linkers[0].get(), copyKid->get<Linker>());
  EXPECT_EQ(l->linkers[1].get(), l);
  // The template is untouched.
  auto* t = tmpl->get<Linker>();
  EXPECT_EQ(t->child.get(), tmplKid);
  EXPECT_EQ(t->many[2].get(), tmpl);
}

TEST_F(InstantiateTest, CopyKeepsNameTagLayerActiveFlagsAndLocalTransform) {
  eng::Object& copy = w.instantiate(*tmpl);
  EXPECT_EQ(copy.name(), "Truck");
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_EQ(copy.transform().localPosition(), (eng::Vec3{1, 2, 3}));
  EXPECT_FALSE(copy.child(0)->activeSelf());
  EXPECT_EQ(w.countWithTag("Player"), 2u);
  // The copy is also active and tagged, so it joins the index, but behind the template because it
  // was created later.
  EXPECT_EQ(w.findWithTag("Player"), tmpl) << "the older object stays first";
}

TEST_F(InstantiateTest, CopyWakesOnceCompleteWithItsOwnStart) {
  eng::Object& src = w.create("Src");
  addProbe(src, "src", j);
  w.step(kFrame);
  j.clear();
  eng::Object& copy = w.instantiate(src);
  // The copied probe logs to the same journal under the copied id. Renaming it here separates the
  // hooks that ran inside instantiate, logged as "src", from the later start, logged as "copy".
  copy.get<Probe>()->id = "copy";
  // Hooks of the copy ran inside instantiate (renamed only afterwards).
  EXPECT_EQ(j, (Journal{"src.awake", "src.enable"}));
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"copy.start"}));

  // Awake of a copied component already sees remapped references.
  eng::Object& c2 = w.instantiate(*tmpl);
  // If the copy woke before its references were remapped, this would hold the template's child.
  EXPECT_EQ(c2.get<Linker>()->seenInAwake.get(), c2.child(0));
}

TEST_F(InstantiateTest, PlacedCopyUnderAParent) {
  eng::Object& parent = w.create("Parent");
  parent.transform().setPosition({10, 0, 0});
  eng::Object& copy = w.instantiate(*tmpl, {0, 0, 5}, eng::Quat::fromEulerDegrees({0, 90, 0}), &parent);
  EXPECT_EQ(copy.parent(), &parent);
  // The given position is in world space: with the parent at x = 10, the copy still ends up at (0,
  // 0, 5) and not at (10, 0, 5).
  EXPECT_NEAR(eng::distance(copy.transform().position(), {0, 0, 5}), 0, 1e-5);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(InstantiateTest, CopyUnderAnObjectOfTheTemplateItselfCopiesTheOriginalOnly) {
  size_t before = w.objectCount();
  eng::Object& copy = w.instantiate(*tmpl, tmplKid);
  // Exactly two new objects, the truck and its cargo. The copy hangs under the cargo being copied,
  // so a walk that met the new objects would copy them as well.
  EXPECT_EQ(w.objectCount(), before + 2);
  EXPECT_EQ(copy.parent(), tmplKid);
  EXPECT_EQ(copy.childCount(), 1u);
  EXPECT_EQ(copy.get<Linker>()->child.get(), copy.child(0));
}

TEST_F(InstantiateTest, DestroyingTheTemplateLeavesCopiesWorking) {
  eng::Object& copy = w.instantiate(*tmpl);
  eng::ObjectRef kid = copy.child(0);
  w.destroy(tmpl);
  // tmpl and tmplKid point to destroyed objects after this step, so the checks below use only the
  // copy.
  w.step(kFrame);
  EXPECT_TRUE(kid);
  EXPECT_EQ(copy.get<Linker>()->child.get(), kid.get());
  EXPECT_EQ(w.findWithTag("Player"), &copy);
}

}  // namespace
