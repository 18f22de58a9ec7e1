// Finding objects and components: the tag index, names, paths, components by type.
#include <gtest/gtest.h>

#include "engine/core/kept_lookup.h"
#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// gtest builds this fixture anew for each test, so creation order and tag counts start from an
// empty World. Tests set up objects, then compare what a lookup returns by address, so a second
// object with the same name or tag cannot pass for the right one. A tag or activation change shows
// in the next lookup, while a destroy shows only after a step. The journal is here because probes
// need one; these tests never read it.
class FindTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
  // The tag is set after create, so outside a build the index takes in an object that is already
  // live, while between beginBuild and endBuild it has to wait.
  eng::Object& tagged(const std::string& name, const std::string& tag, eng::Object* parent = nullptr) {
    eng::Object& o = w.create(name, parent);
    o.setTag(tag);
    return o;
  }
};

TEST_F(FindTest, FirstActiveWithTagFollowsCreationOrderThroughActivationChanges) {
  eng::Object& first = tagged("First", "Player");
  eng::Object& second = tagged("Second", "Player");
  eng::Object& third = tagged("Third", "Player");
  EXPECT_EQ(w.findWithTag("Player"), &first);
  EXPECT_EQ(w.countWithTag("Player"), 3u);

  // Only the first entry drops out, so the search has to move on to the next active object instead
  // of giving null.
  first.setActive(false);
  EXPECT_EQ(w.findWithTag("Player"), &second);
  second.setActive(false);
  EXPECT_EQ(w.findWithTag("Player"), &third);
  first.setActive(true);  // reactivated: first again, by creation order
  EXPECT_EQ(w.findWithTag("Player"), &first);
  // The second object is still inactive here, so the full list skips it and keeps the other two in
  // creation order.
  EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<eng::Object*>{&first, &third}));
  EXPECT_EQ(w.findWithTag("player"), nullptr) << "tags are case-sensitive";
  EXPECT_EQ(w.findWithTag("Nobody"), nullptr);
}

TEST_F(FindTest, ObjectsUnderAnInactiveParentAreNotFound) {
  eng::Object& parent = w.create("Parent");
  eng::Object& kid = tagged("Kid", "respawn", &parent);
  // The kid's own active flag stays true. The index has to follow the state of the whole parent
  // chain, not that flag.
  parent.setActive(false);
  EXPECT_EQ(w.findWithTag("respawn"), nullptr);
  EXPECT_EQ(w.countWithTag("respawn"), 0u);
  parent.setActive(true);
  EXPECT_EQ(w.findWithTag("respawn"), &kid);
  // The kid was active before the move and still is as a root, so reparenting must not drop it
  // from the index.
  kid.setParent(nullptr);
  EXPECT_EQ(w.findWithTag("respawn"), &kid);
}

TEST_F(FindTest, TagChangeMovesTheObjectBetweenIndexesAlsoWhileInactive) {
  eng::Object& o = tagged("O", "truck");
  o.setTag("Player");
  EXPECT_EQ(w.findWithTag("truck"), nullptr);
  EXPECT_EQ(w.findWithTag("Player"), &o);
  o.setActive(false);
  // An inactive object cannot be found under either tag. The new tag must wait for activation, and
  // the old one must not bring the object back.
  o.setTag("water");
  EXPECT_EQ(w.countWithTag("Player"), 0u);
  EXPECT_EQ(w.findWithTag("water"), nullptr);
  o.setActive(true);
  EXPECT_EQ(w.findWithTag("water"), &o);
  EXPECT_EQ(w.countWithTag("Player"), 0u);
}

TEST_F(FindTest, DestroyedObjectLeavesTheIndexAtTheEndOfTheFrame) {
  eng::Object& o = tagged("O", "failed");
  eng::Object& later = tagged("Later", "failed");
  w.destroy(&o);
  // destroy only schedules the removal. Until the step the object is still found, and it still
  // comes before the later one.
  EXPECT_EQ(w.findWithTag("failed"), &o);
  w.step(kFrame);
  EXPECT_EQ(w.findWithTag("failed"), &later);
  EXPECT_EQ(w.countWithTag("failed"), 1u);
}

TEST_F(FindTest, TagsSetDuringABuildAreIndexedWhenTheBuildEnds) {
  w.beginBuild();
  eng::Object& o = tagged("O", "GameController");
  // The object exists and has its tag, but a lookup inside the build misses it; endBuild brings
  // the index up to date.
  EXPECT_EQ(w.findWithTag("GameController"), nullptr);
  w.endBuild();
  EXPECT_EQ(w.findWithTag("GameController"), &o);
}

TEST_F(FindTest, ByNameAndByPath) {
  eng::Object& menu = w.create("Canvas");
  eng::Object& panel = w.create("Panel", &menu);
  eng::Object& button = w.create("Button", &panel);
  // A second root with the same name, needed for the check below where the older Canvas is
  // inactive.
  eng::Object& hiddenTwin = w.create("Canvas");
  eng::Object& off = w.create("Off");
  off.setActive(false);
  EXPECT_EQ(w.findByName("Button"), &button);
  EXPECT_EQ(w.findByName("Off"), nullptr) << "by name finds active objects only";
  EXPECT_EQ(w.findPath("Canvas/Panel/Button"), &button);
  EXPECT_EQ(w.findPath("Off"), &off) << "paths reach inactive objects too";
  EXPECT_EQ(w.findPath("Canvas/Nope"), nullptr);
  EXPECT_EQ(w.findPath("Panel"), nullptr) << "a path starts at a root";
  // Both roots named Canvas match the path now. The older one would win by creation order, but
  // being active counts first. The list of roots ignores activity and keeps creation order.
  menu.setActive(false);
  EXPECT_EQ(w.findPath("Canvas"), &hiddenTwin) << "an active root of that name comes first";
  EXPECT_EQ(w.roots(), (std::vector<eng::Object*>{&menu, &hiddenTwin, &off}));
}

TEST_F(FindTest, ComponentsOnAnObjectAndItsChildren) {
  eng::Object& root = w.create("Root");
  auto& rootProbe = addProbe(root, "root", j);
  // Created before its sibling, so a search in child order meets the inactive probe first. That
  // lets the calls with and without the flag give different answers.
  eng::Object& off = w.create("Off", &root);
  auto& offProbe = addProbe<FrameProbe>(off, "off", j);
  off.setActive(false);
  eng::Object& on = w.create("On", &root);
  auto& onProbe = addProbe<FrameProbe>(on, "on", j);

  EXPECT_EQ(root.get<Probe>(), &rootProbe);
  EXPECT_EQ(root.get<FrameProbe>(), nullptr);
  EXPECT_EQ(root.getInChildren<FrameProbe>(), &onProbe) << "inactive children are skipped";
  EXPECT_EQ(root.getInChildren<FrameProbe>(true), &offProbe);
  // A FrameProbe is also a Probe, so asking for the base type returns both kinds, parent before
  // children and children in order.
  EXPECT_EQ(root.getAllInChildren<Probe>(), (std::vector<Probe*>{&rootProbe, &onProbe}));
  EXPECT_EQ(root.getAllInChildren<Probe>(true), (std::vector<Probe*>{&rootProbe, &offProbe, &onProbe}));
  // The flag's rule covers the starting object too: once the root is inactive, even its own probe
  // is not returned.
  root.setActive(false);
  EXPECT_EQ(root.getInChildren<Probe>(), nullptr);
}

// A per-frame hook keeps its lookups: they must still give what a fresh search gives when
// the tag's first object changes and when the truck is destroyed and a new one takes its
// handle slot.
TEST_F(FindTest, KeptLookupsGiveWhatAFreshSearchGivesAcrossARespawn) {
  eng::TagWatch player("Player");
  eng::KeptComponent<Probe> probe;
  // The empty answer must not be kept for good, since the watch has to notice an object tagged
  // afterwards.
  EXPECT_EQ(player.first(w), nullptr) << "watched before any object has the tag";
  eng::Object& truck = tagged("Truck", "Player");
  EXPECT_EQ(player.first(w), &truck);
  EXPECT_EQ(probe.on(&truck), nullptr);
  auto& first = addProbe(truck, "first", j);
  EXPECT_EQ(probe.on(&truck), &first) << "added after a search that found none";
  // A later component of the same type must not replace the one found first.
  addProbe(truck, "second", j);
  EXPECT_EQ(probe.on(&truck), &first);

  w.destroy(&truck);
  // The step carries out the destroy, so the truck reference must not be used from here on.
  w.step(kFrame);
  EXPECT_EQ(player.first(w), nullptr);
  eng::Object& respawned = tagged("Truck", "Player");
  auto& fresh = addProbe(respawned, "fresh", j);
  EXPECT_EQ(player.first(w), &respawned);
  // A kept result matched by handle slot alone would still give the dead truck's probe here.
  EXPECT_EQ(probe.on(&respawned), &fresh);
  EXPECT_EQ(probe.on(nullptr), nullptr);

  eng::Object& earlier = w.create("Other");
  earlier.setTag("Player");
  // Compared with a fresh search and not with a fixed object, because the rule is that the watch
  // agrees with the World.
  EXPECT_EQ(player.first(w), w.findWithTag("Player"));
  respawned.setActive(false);
  EXPECT_EQ(player.first(w), &earlier);
  earlier.setTag("Untagged");
  EXPECT_EQ(player.first(w), nullptr);
}

TEST_F(FindTest, EveryLiveComponentOfAType) {
  eng::Object& a = w.create("A");
  auto& pa = addProbe<FrameProbe>(a, "a", j);
  eng::Object& b = w.create("B");
  auto& pb = addProbe<FrameProbe>(b, "b", j);
  eng::Object& c = w.create("C");
  auto& pc = addProbe<FrameProbe>(c, "c", j);
  pb.setEnabled(false);
  c.setActive(false);
  const auto& all = w.componentsOfType(eng::typeOf<FrameProbe>());
  // The full list holds disabled components and those on inactive objects as well, in creation
  // order.
  EXPECT_EQ(all, (std::vector<eng::Component*>{&pa, &pb, &pc}));
  EXPECT_EQ(w.findObjectOfType<FrameProbe>(), &pa);
  // B's component is switched off and C's object is inactive. Either is enough to leave a
  // component out unless inactive ones are asked for.
  EXPECT_EQ(w.findObjectsOfType<FrameProbe>(), (std::vector<FrameProbe*>{&pa}));
  EXPECT_EQ(w.findObjectsOfType<FrameProbe>(true).size(), 3u);
  // The kept list of the active ones follows every switch.
  const auto& active = w.activeComponentsOfType(eng::typeOf<FrameProbe>());
  EXPECT_EQ(active, (std::vector<eng::Component*>{&pa}));
  pb.setEnabled(true);
  c.setActive(true);
  EXPECT_EQ(w.activeComponentsOfType(eng::typeOf<FrameProbe>()), (std::vector<eng::Component*>{&pa, &pb, &pc}));
  pa.setEnabled(false);
  // Placed under C so that one switch of C must take two components off the list, pc and pd.
  eng::Object& d = w.create("D", &c);
  auto& pd = addProbe<FrameProbe>(d, "d", j);
  EXPECT_EQ(w.activeComponentsOfType(eng::typeOf<FrameProbe>()), (std::vector<eng::Component*>{&pb, &pc, &pd}));
  c.setActive(false);
  EXPECT_EQ(w.activeComponentsOfType(eng::typeOf<FrameProbe>()), (std::vector<eng::Component*>{&pb}));
  // Several switches in a row with no read between them: the list has to come out right for the
  // final state. At the end pb is disabled, pc and pd sit under the inactive C, and pa is
  // destroyed, which leaves three live components and no active one.
  c.setActive(true);
  pa.setEnabled(true);
  pb.setEnabled(false);
  c.setActive(false);
  w.destroy(&a);
  w.step(kFrame);
  EXPECT_EQ(w.findObjectOfType<FrameProbe>(), nullptr);
  EXPECT_EQ(w.findObjectOfType<FrameProbe>(true), &pb);
  EXPECT_EQ(w.componentsOfType(eng::typeOf<FrameProbe>()).size(), 3u);
  EXPECT_TRUE(w.activeComponentsOfType(eng::typeOf<FrameProbe>()).empty());
}

// Each type's list is kept on its own: a switch of one type must leave the others right,
// and a parent's switch must reach the types on its children.
TEST_F(FindTest, KeptActiveListsOfTwoTypes) {
  eng::Object& car = w.create("Car");
  auto& body = addProbe<FrameProbe>(car, "body", j);
  eng::Object& wheel = w.create("Wheel", &car);
  auto& spin = addProbe<Probe>(wheel, "spin", j);
  // Both lambdas return the list by value, so each check works on its own copy.
  const auto frameProbes = [&] { return w.activeComponentsOfType(eng::typeOf<FrameProbe>()); };
  const auto probes = [&] { return w.activeComponentsOfType(eng::typeOf<Probe>()); };
  using List = std::vector<eng::Component*>;
  EXPECT_EQ(frameProbes(), List{&body});
  // The body is a FrameProbe and so also a Probe, yet it is absent here. These lists go by exact
  // type, unlike get and getAllInChildren, which accept derived types.
  EXPECT_EQ(probes(), List{&spin});
  spin.setEnabled(false);
  EXPECT_EQ(frameProbes(), List{&body});
  EXPECT_TRUE(probes().empty());
  spin.setEnabled(true);
  EXPECT_EQ(probes(), List{&spin});
  car.setActive(false);
  EXPECT_TRUE(frameProbes().empty());
  EXPECT_TRUE(probes().empty());
  car.setActive(true);
  // Disabling a component stays local: the wheel under the car keeps its active probe, which
  // deactivating the car would not allow.
  body.setEnabled(false);
  EXPECT_TRUE(frameProbes().empty());
  EXPECT_EQ(probes(), List{&spin});
  w.destroy(&wheel);
  w.step(kFrame);
  EXPECT_TRUE(probes().empty());
}

TEST_F(FindTest, TypesAreKnownByName) {
  (void)eng::typeOf<FrameProbe>();
  const eng::TypeInfo* t = eng::TypeRegistry::instance().find("FrameProbe");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->method("Ping"), nullptr);
  EXPECT_EQ(t->method("ping"), nullptr);
  EXPECT_EQ(eng::TypeRegistry::instance().find("NoSuchType"), nullptr);
}

}  // namespace
