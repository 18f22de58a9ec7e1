/*
 * Runs the object world frame by frame: it creates, activates, copies and destroys objects, calls
 * their components' hooks in a fixed order, and swaps scenes between frames. An activity change
 * first settles flags and tag lists for a subtree, then runs hooks; componentLive() feeds the
 * update lists and the start queue that step() drains. Destruction is queued and memory goes only
 * in releaseDead(), so raw pointers held by a running pass stay valid until the flush.
 * beginBuild()/endBuild() hold activation back while a scene or a copy is assembled. Creation
 * sequence numbers order the hook lists, start batches and tag lists.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/prefs/pref_store.h"

namespace eng {

namespace {
// Live worlds, oldest first: current() is the newest one still alive, whatever order
// worlds are destroyed in.
std::vector<World*>& liveWorlds() {
  static std::vector<World*> v;
  return v;
}
}  // namespace

World& World::current() {
  HR_CHECK(current_, "World::current() with no live world");
  return *current_;
}

World::World() {
  liveWorlds().push_back(this);
  current_ = this;
  log_.setClock(&time_.frameCount, &time_.time);
  app_.setLog(&log_);
  prefs_ = std::make_unique<PrefStore>();
}

// Components of every object are cleared before the first object is freed, so a component
// destructor still finds the other objects allocated. With worlds A, B and C alive, destroying B
// leaves C current; destroying C next makes A current.
World::~World() {
  scheduler_.clear();
  // Tear down without hooks: the process or test is ending.
  for (auto& o : objects_) o->components_.clear();
  objects_.clear();
  auto& live = liveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  current_ = live.empty() ? nullptr : live.back();
}

PrefStore& World::prefs() { return *prefs_; }
// p must hold a store: prefs() and step() dereference it unchecked. The previous store is freed
// here, so references obtained from prefs() earlier end with it.
void World::setPrefs(std::unique_ptr<PrefStore> p) { prefs_ = std::move(p); }

// ---- hook lists ----

void World::HookList::insert(Component* c) {
  // step() walks items by index while running is set, so an insertion now could shift entries and
  // call one twice. The component waits in added until flush().
  if (running) { added.push_back(c); return; }
  uint64_t s = c->sequence();
  if (seqs.empty() || seqs.back() < s) {
    items.push_back(c);
    seqs.push_back(s);
    return;
  }
  // Reached when an older component is switched on after newer ones. Its sequence decides the
  // slot, which keeps items and seqs sorted and parallel.
  auto it = std::lower_bound(seqs.begin(), seqs.end(), s);
  size_t i = size_t(it - seqs.begin());
  if (it != seqs.end() && *it == s) {  // a removed entry of the same component
    if (!items[i]) --nulls;
    items[i] = c;
    return;
  }
  items.insert(items.begin() + long(i), c);
  seqs.insert(it, s);
}

// Entries are nulled, not erased, so removal is possible in the middle of a pass: indices stay put
// and the loop in step() skips the null. A component still waiting in added is taken out there;
// its older null entry, if there is one, stays.
void World::HookList::remove(Component* c) {
  auto ad = std::find(added.begin(), added.end(), c);
  if (ad != added.end()) { added.erase(ad); return; }
  auto it = std::lower_bound(seqs.begin(), seqs.end(), c->sequence());
  if (it == seqs.end() || *it != c->sequence()) return;
  size_t i = size_t(it - seqs.begin());
  if (items[i]) { items[i] = nullptr; ++nulls; }
}

void World::HookList::flush() {
  // Compacts once at least a quarter of the entries are null: with 12 entries, 3 nulls trigger it
  // (3 * 4 >= 12) and 2 do not. This spreads the cost of the shift over many removals.
  if (nulls > 0 && nulls * 4 >= items.size()) {
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r)
      if (items[r]) { items[w] = items[r]; seqs[w] = seqs[r]; ++w; }
    items.resize(w);
    seqs.resize(w);
    nulls = 0;
  }
  // The caller must clear running first, or insert() would put these straight back into added.
  // Sorting by sequence lets newer components take the cheap append path in insert().
  std::vector<Component*> pending;
  pending.swap(added);
  std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->sequence() < b->sequence(); });
  for (Component* c : pending) insert(c);
}

// ---- objects ----

void World::registerObject(Object* o) {
  o->seq_ = ++objectSeq_;
  o->scene_ = sceneCounter_;
  if (buildDepth_ > 0) {
    o->building_ = true;
    built_.push_back(o);
  }
}

// Outside a build the object is activated here, before it has components, so those added later get
// their hooks from componentAdded(). Inside a build activation waits for endBuild().
Object& World::create(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  registerObject(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  if (!o->building_) propagate(o, parent ? parent->activeInHierarchy_ : true);
  return *o;
}

void World::componentAdded(Component* c, bool, bool) {
  activityChanged(c->typeInfo());
  c->seq_ = ++componentSeq_;
  byType_[&c->typeInfo()].push_back(c);
  Object* o = c->object_;
  // An object under construction or inactive gets no hooks now; runActivationHooks() wakes the
  // component when the object becomes active.
  if (o->building_ || !o->activeInHierarchy_) return;
  c->awoken_ = true;
  c->awake();
  // Conditions are read again because awake() may have disabled the component, deactivated the
  // object or already brought the component live.
  if (c->enabled_ && o->activeInHierarchy_ && !c->live_) componentLive(c, true);
}

// live_ and the hook lists are updated before the hook runs, so a hook that toggles its own
// component re-enters with consistent state. Switching off and on before the first start queues
// the component in pendingStart_ twice; runStarts() skips the second entry through started_.
void World::componentLive(Component* c, bool live) {
  if (c->live_ == live) return;
  c->live_ = live;
  if (live) {
    if (c->wantsUpdate_) updates_.insert(c);
    if (c->wantsLateUpdate_) lateUpdates_.insert(c);
    if (!c->started_) pendingStart_.push_back(c);
    c->onEnable();
  } else {
    if (c->wantsUpdate_) updates_.remove(c);
    if (c->wantsLateUpdate_) lateUpdates_.remove(c);
    c->onDisable();
  }
}

void World::onActiveChanged(Object* o) {
  if (o->building_) return;
  propagate(o, o->parent_ ? o->parent_->activeInHierarchy_ : true);
}

// Two passes, so that every hook sees the final state of the whole subtree (a wake hook
// can find any object of a new scene by tag or name): first the active flags and the
// tag index, pre-order; then the hooks in the same order, per object its components in
// order (awake on first activation, then enable). Deactivation walks the same order.
void World::propagate(Object* o, bool parentActive) {
  std::vector<Object*> flipped;
  markActive(o, parentActive, flipped);
  if (!flipped.empty()) runActivationHooks(flipped, o->activeInHierarchy_);
}

void World::markActive(Object* o, bool parentActive, std::vector<Object*>& flipped) {
  bool now = parentActive && o->activeSelf_ && !o->destroyPending_;
  // An unchanged flag ends the walk, since descendants depend on this object only through it. A
  // child with activeSelf_ off under a parent being activated stays inactive, and its subtree is
  // not visited.
  if (now == o->activeInHierarchy_) return;
  activityChanged(*o);
  o->activeInHierarchy_ = now;
  if (now) tagIndexAdd(o);
  else tagIndexRemove(o, o->tag_);
  flipped.push_back(o);
  for (Object* ch : o->children_)
    if (!ch->dead_) markActive(ch, now, flipped);
}

// Every object of `flipped` went to `now`. An object a hook has flipped back since got
// its hooks from that flip and is skipped here.
void World::runActivationHooks(const std::vector<Object*>& flipped, bool now) {
  for (Object* o : flipped) {
    if (o->activeInHierarchy_ != now) continue;
    // Walks by index and reads the size again each round, because a hook may add components and
    // reallocate the vector. One added to an active object was already woken by componentAdded(),
    // so awoken_ and live_ keep its hooks from running twice.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (o->activeInHierarchy_ != now) break;  // a hook flipped it again
      Component* c = o->components_[i].get();
      if (now) {
        if (!c->awoken_) { c->awoken_ = true; c->awake(); }
        if (c->enabled_ && o->activeInHierarchy_) componentLive(c, true);
      } else {
        componentLive(c, false);
      }
    }
    if (!now) scheduler_.stopAllOf(o);
  }
}

void World::beginBuild() { ++buildDepth_; }

// Only the outermost call acts, so an instantiate() within a scene build adds its objects to that
// build. built_ is swapped out first because the hooks run below may start builds of their own.
void World::endBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Object*> built;
  built.swap(built_);
  // The tops of the build are the built objects whose parent was not built with them;
  // each activation walks its subtree.
  std::vector<Object*> tops;
  for (Object* o : built)
    if (!o->parent_ || !o->parent_->building_) tops.push_back(o);
  // Cleared only after the tops are found, as that test reads the parent's flag, and before hooks
  // run, since onActiveChanged() ignores objects still building.
  for (Object* o : built) o->building_ = false;
  std::vector<Object*> flipped;
  for (Object* o : tops)
    if (!o->destroyPending_ && !o->dead_) markActive(o, o->parent_ ? o->parent_->activeInHierarchy_ : true, flipped);
  // Runs after every top is marked, so a hook in the first subtree can already find active objects
  // of the last one by tag.
  runActivationHooks(flipped, true);
}

namespace {
// References to things outside the copied subtree, and null ones, are not in the maps and come
// back unchanged. The maps are held by reference and must outlive the remapper.
struct MapRemapper : RefRemapper {
  const std::unordered_map<const Object*, Object*>& objs;
  const std::unordered_map<const Component*, Component*>& comps;
  MapRemapper(const std::unordered_map<const Object*, Object*>& o,
              const std::unordered_map<const Component*, Component*>& c)
      : objs(o), comps(c) {}
  ObjectRef remap(ObjectRef r) const override {
    auto it = objs.find(r.get());
    return it == objs.end() ? r : ObjectRef(it->second);
  }
  Component* remap(Component* c) const override {
    auto it = comps.find(c);
    return it == comps.end() ? c : it->second;
  }
};
}  // namespace

// Must run inside a build: the fields are written directly, without setters, which is correct only
// while the copy is inactive and absent from the tag index.
Object& World::copySubtree(const Object& src, Object* parent, std::unordered_map<const Object*, Object*>& objMap,
                           std::unordered_map<const Component*, Component*>& compMap) {
  Object& o = create(src.name_, parent);
  o.tag_ = src.tag_;
  o.layer_ = src.layer_;
  o.activeSelf_ = src.activeSelf_;
  o.transform_.pos_ = src.transform_.pos_;
  o.transform_.rot_ = src.transform_.rot_;
  o.transform_.scale_ = src.transform_.scale_;
  objMap[&src] = &o;
  for (auto& c : src.components_) {
    const TypeInfo& t = c->typeInfo();
    // A skipped component gets no entry in compMap, so references to it in the copy keep pointing
    // at the template's component.
    if (!t.clone) {
      log_.write("copy: component " + t.name + " of " + objectPath(&src) + " cannot be copied");
      continue;
    }
    std::unique_ptr<Component> copy = t.clone(*c);
    Component* raw = copy.get();
    o.attachComponent(std::move(copy), c->wantsUpdate_, c->wantsLateUpdate_);
    compMap[c.get()] = raw;
  }
  for (Object* ch : src.children_) copySubtree(*ch, &o, objMap, compMap);
  return o;
}

Object& World::instantiate(const Object& tmpl, Object* parent) {
  beginBuild();
  std::unordered_map<const Object*, Object*> objMap;
  std::unordered_map<const Component*, Component*> compMap;
  // A copy placed inside the template itself would be copied again while the copy walks
  // the template's children: copy it free-standing and attach it afterwards.
  bool insideTemplate = false;
  for (const Object* a = parent; a; a = a->parent_)
    if (a == &tmpl) insideTemplate = true;
  Object& root = copySubtree(tmpl, insideTemplate ? nullptr : parent, objMap, compMap);
  if (insideTemplate) root.setParent(parent, false);
  MapRemapper m(objMap, compMap);
  // Remapping waits until the whole subtree is copied, because a field may refer to an object or
  // component that is copied later than its owner.
  for (auto& [from, to] : compMap)
    for (auto& f : to->typeInfo().fields)
      if (f.remap) f.remap(*to, m);
  endBuild();
  return root;
}

Object& World::instantiate(const Object& tmpl, Vec3 position, Quat rotation, Object* parent) {
  // The outer build takes the depth from 0 to 1 and the inner instantiate() to 2 and back to 1, so
  // awake hooks run at the endBuild() below and see the final position and rotation.
  beginBuild();
  Object& o = instantiate(tmpl, parent);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  endBuild();
  return o;
}

void World::takeMovedObjects(std::vector<Object*>& into) {
  into.clear();
  into.swap(moved_);
  // Clearing the mark lets the next move list the object again.
  for (Object* o : into) o->moveListed_ = false;
}

void World::destroy(Object* o, float delay) {
  if (!o) return;
  // Zero, negative and NaN delays all go to the queue. Due times are in game time: at time 10 a
  // delay of 2.5 is due at 12.5, and the wait stands still while the world is suspended.
  if (delay > 0) {
    delayedDestroys_.push_back({time_.time + double(delay), ObjectRef(o)});
    return;
  }
  if (o->destroyPending_) return;
  // The object stays active until the flush. It may be queued twice, as destroyPending_ is set
  // only in destroyNow(); flushDestroys() skips the second entry because dead_ is set by then.
  destroyQueue_.push_back(o);
}

// Destroys the object and its subtree now: disable hooks, then destroy hooks. The
// memory goes in releaseDead(), once the whole flush is done.
void World::destroyNow(Object* root) {
  std::vector<Object*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Object* c : subtree[i]->children_) subtree.push_back(c);
  // Deactivate first so every onDisable runs while the objects are intact.
  root->destroyPending_ = true;
  // Marking the root alone is enough: markActive() treats it as inactive and carries that down.
  // Objects already inactive get no second onDisable.
  propagate(root, false);
  for (Object* o : subtree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_)
      if (c->awoken_) c->onDestroy();
  }
  // Unlinks the root so that the surviving parent keeps no pointer to freed memory, and takes the
  // subtree's watched count off the ancestors.
  if (root->parent_) {
    auto& sib = root->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    Object::addWatchedBelow(root->parent_, -root->watchedBelow_);
    root->parent_ = nullptr;
  }
  for (Object* o : subtree) {
    o->dead_ = true;
    o->retireHandle();  // later destroy hooks of this flush see it gone already
  }
  deadCount_ += subtree.size();
}

void World::releaseDead() {
  if (deadCount_ == 0) return;
  activityChangedAll();
  auto deadComp = [](Component* c) { return c->object_->dead_; };
  // These lists must be purged before objects_ is, because the test reads dead_ through the
  // component's owner. The update lists need no purge: deactivation already nulled their entries.
  for (auto& [t, list] : byType_) list.erase(std::remove_if(list.begin(), list.end(), deadComp), list.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), deadComp), pendingStart_.end());
  moved_.erase(std::remove_if(moved_.begin(), moved_.end(), [](Object* o) { return o->dead_; }), moved_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->dead_; }), objects_.end());
  deadCount_ = 0;
  scheduler_.dropDead();  // handles of the freed objects read empty now
}

void World::flushDestroys() {
  // Destroy hooks may queue more; they join the end of this same flush.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i];
    if (!o->dead_) destroyNow(o);  // may have gone with an ancestor already
  }
  destroyQueue_.clear();
  releaseDead();
}

// ---- tags ----

void World::tagIndexAdd(Object* o) {
  auto& v = tags_[o->tag_].active;
  // Insertion by sequence returns a reactivated object to its old place: with 3 and 9 listed, 7
  // goes between them, so findWithTag() does not depend on the order of activation.
  auto it = std::lower_bound(v.begin(), v.end(), o, [](Object* a, Object* b) { return a->seq_ < b->seq_; });
  if (it == v.end() || *it != o) v.insert(it, o);
}

void World::tagIndexRemove(Object* o, const std::string& tag) {
  auto t = tags_.find(std::string_view(tag));
  if (t == tags_.end()) return;
  auto& v = t->second.active;
  auto it = std::lower_bound(v.begin(), v.end(), o, [](Object* a, Object* b) { return a->seq_ < b->seq_; });
  if (it != v.end() && *it == o) v.erase(it);
}

// Call after o->tag_ holds the new tag: the old entry is found through oldTag, the new one is
// filed under tag_. Inactive objects are not indexed and pick up their tag on activation.
void World::tagChanged(Object* o, const std::string& oldTag) {
  if (!o->activeInHierarchy_) return;
  tagIndexRemove(o, oldTag);
  tagIndexAdd(o);
}

Object* World::findWithTag(std::string_view tag) const {
  auto it = tags_.find(tag);
  if (it == tags_.end() || it->second.active.empty()) return nullptr;
  return it->second.active.front();
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? std::vector<Object*>{} : it->second.active;
}

// An unknown tag gets an empty entry, so the caller can keep the reference; map growth does not
// move it. The list changes as objects switch on or off, so a loop whose body does that should
// walk the copy from findAllWithTag().
const std::vector<Object*>& World::activeWithTag(std::string_view tag) {
  auto it = tags_.find(tag);
  if (it == tags_.end()) it = tags_.emplace(std::string(tag), TagList{}).first;
  return it->second.active;
}

size_t World::countWithTag(std::string_view tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? 0 : it->second.active.size();
}

Object* World::findByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> r;
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyPending_) r.push_back(o.get());
  return r;
}

// For "a/b/c" the root "a" is chosen, then the loop looks up "b" in it and "c" in that. A missing
// child ends the search with null; another root of the same name is not tried.
Object* World::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  Object* cur = nullptr;
  // Prefer an active root of that name, then any.
  for (int pass = 0; pass < 2 && !cur; ++pass)
    for (auto& o : objects_)
      if (!o->parent_ && o->name_ == first && (pass == 1 || o->activeInHierarchy_)) { cur = o.get(); break; }
  while (cur && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    cur = cur->findChild(path.substr(0, slash));
  }
  return cur;
}

const std::vector<Component*>& World::componentsOfType(const TypeInfo& t) const {
  static const std::vector<Component*> none;
  auto it = byType_.find(&t);
  return it == byType_.end() ? none : it->second;
}

// Rebuilds in place when stale, so a reference from an earlier call shows the new content after
// the next call for that type. A type asked for the first time starts out stale.
const std::vector<Component*>& World::activeComponentsOfType(const TypeInfo& t) const {
  ActiveList& active = activeByType_[&t];
  if (active.stale) {
    active.items.clear();
    for (Component* c : componentsOfType(t))
      if (c->isActiveAndEnabled()) active.items.push_back(c);
    active.stale = false;
  }
  return active.items;
}

// A type never asked for has no list to mark.
void World::activityChanged(const TypeInfo& t) {
  if (auto it = activeByType_.find(&t); it != activeByType_.end()) it->second.stale = true;
}

void World::activityChanged(const Object& o) {
  if (activeByType_.empty()) return;
  for (const auto& c : o.components()) activityChanged(c->typeInfo());
}

void World::activityChangedAll() {
  for (auto& [t, list] : activeByType_) list.stale = true;
}

// ---- scenes ----

void World::loadScene(int buildIndex) {
  // Only records the request, which step() carries out at the end of a frame. A later valid
  // request replaces it; an unknown index leaves an earlier one standing.
  const SceneDef* d = scenes_.find(buildIndex);
  if (!d) { log_.write("load: no scene with build index " + std::to_string(buildIndex)); return; }
  pendingScene_ = std::make_unique<PendingScene>(PendingScene{d, nullptr});
}

void World::loadScene(const std::string& name) {
  const SceneDef* d = scenes_.find(name);
  if (!d) { log_.write("load: no scene named '" + name + "'"); return; }
  pendingScene_ = std::make_unique<PendingScene>(PendingScene{d, nullptr});
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
  auto h = std::make_shared<AsyncLoad>();
  loadScene(buildIndex);
  if (pendingScene_) pendingScene_->handle = h;
  return h;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(const std::string& name) {
  auto h = std::make_shared<AsyncLoad>();
  loadScene(name);
  if (pendingScene_) pendingScene_->handle = h;
  return h;
}

// Only roots are tested for keepAcrossLoads_, so a marked child still goes with an unmarked root.
// Destroys queued earlier are flushed here too.
void World::unloadScene() {
  for (Object* r : roots())
    if (!r->keepAcrossLoads_) destroy(r);
  flushDestroys();
  for (auto& s : systems_) s->onSceneUnloaded(*this);
}

void World::performLoad(const SceneDef* def, std::shared_ptr<AsyncLoad> handle) {
  unloadScene();
  // Counter, index and name change before the build, so new objects are stamped with the new scene
  // and their awake hooks read its name. Objects kept across the load retain their old stamp.
  ++sceneCounter_;
  sceneIndex_ = def->index;
  sceneName_ = def->name;
  beginBuild();
  def->build(*this);
  endBuild();
  if (handle) { handle->isDone = true; handle->progress = 1; }
}

void World::loadSceneNow(int buildIndex) {
  const SceneDef* d = scenes_.find(buildIndex);
  if (!d) { log_.write("load: no scene with build index " + std::to_string(buildIndex)); return; }
  if (inFrame_) {  // tearing the scene down under a running pass would free what it walks
    pendingScene_ = std::make_unique<PendingScene>(PendingScene{d, nullptr});
    return;
  }
  // Drops a waiting request, which would otherwise replace this scene at the end of the next
  // frame.
  pendingScene_.reset();
  performLoad(d, nullptr);
}

// ---- frame ----

void World::runStarts() {
  // Loops because a start() may activate further components, which then start in this same pass. A
  // component that is off is dropped from the queue; componentLive() queues it again when it is
  // re-enabled.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(), [](auto* a, auto* b) { return a->sequence() < b->sequence(); });
    for (Component* c : batch) {
      if (c->started_ || !c->live_) continue;  // waits until it is enabled again
      c->started_ = true;
      c->start();
    }
  }
}

void World::step(float unscaledDt) {
  inFrame_ = true;
  // Written as a negation so that NaN is caught along with negative values.
  if (!(unscaledDt >= 0)) unscaledDt = 0;
  time_.unscaledDeltaTime = unscaledDt;
  time_.unscaledTime += unscaledDt;
  // The cap applies before the scale, so a long stall moves game time by at most kMaxFrameStep *
  // timeScale, while unscaledTime takes the full amount.
  time_.deltaTime = suspended_ ? 0.0f : std::min(unscaledDt, Time::kMaxFrameStep) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (auto& s : systems_) s->beforeUpdate(*this);
  runStarts();

  updates_.running = true;
  // No started_ test is needed here: components that go live during this loop wait in added, and
  // runStarts() comes before the next one.
  for (size_t i = 0, n = updates_.items.size(); i < n; ++i)
    if (Component* c = updates_.items[i]) c->update();
  updates_.running = false;
  updates_.flush();

  scheduler_.runPass(time_.frameCount);

  lateUpdates_.running = true;
  // A component woken after the starts of this frame (by a timed call, say) gets its
  // start next frame before any per-frame hook.
  for (size_t i = 0, n = lateUpdates_.items.size(); i < n; ++i)
    if (Component* c = lateUpdates_.items[i]; c && c->started_) c->lateUpdate();
  lateUpdates_.running = false;
  lateUpdates_.flush();

  for (auto& s : systems_) s->afterLateUpdate(*this);

  scheduler_.runEndOfFrame();
  // Compacts in place: due entries move to the destroy queue, those whose object is already gone
  // are dropped, the rest slide forward. If the first of three is due and the third is gone, the
  // second ends at index 0 and one remains.
  if (!delayedDestroys_.empty()) {
    size_t keep = 0;
    for (auto& d : delayedDestroys_) {
      if (d.due <= time_.time) destroy(d.obj.get());
      else if (d.obj) delayedDestroys_[keep++] = d;
    }
    delayedDestroys_.resize(keep);
  }
  flushDestroys();
  if (pendingScene_) {
    // Moved out before loading, so a loadScene() call from a hook of the new scene is kept as a
    // fresh request for the next frame.
    auto pending = std::move(pendingScene_);
    performLoad(pending->def, pending->handle);
  }
  // Comes after the flush and the load, so preferences written by destroy hooks or by the new
  // scene's awake hooks are part of this commit.
  prefs_->commit();
  inFrame_ = false;
}

}  // namespace eng
