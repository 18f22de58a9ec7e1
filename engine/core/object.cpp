/*
 * Works out world poses by walking the parent chain on each call, and keeps the hierarchy, handles
 * and components of objects consistent. Nothing here caches a world pose; a change to a transform
 * goes through touch(), which raises its version and may list the object as moved. Changes of tag,
 * parent, active flag and components are stored on the object first and then reported to the
 * World.
 */
#include "engine/core/object.h"

#include "engine/core/world.h"

namespace eng {

// ---- Transform ----

Vec3 Transform::position() const {
  Vec3 p = pos_;
  for (const Object* o = object_->parent(); o; o = o->parent()) {
    const Transform& t = o->transform();
    // Scale, then rotate, then offset: a local (1, 0, 0) under an unturned parent at (5, 0, 0)
    // with scale 2 ends at (7, 0, 0).
    p = t.rot_.rotate(p * t.scale_) + t.pos_;
  }
  return p;
}

Quat Transform::rotation() const {
  Quat q = rot_;
  for (const Object* o = object_->parent(); o; o = o->parent()) q = o->transform().rot_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (const Object* o = object_->parent(); o; o = o->parent()) s = s * o->transform().scale_;
  return s;
}

// One walk up the parents for the rotation, scale and position at once: each is built
// by the same steps as rotation(), lossyScale() and position() make it.
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = pos_, s = scale_;
  Quat q = rot_;
  for (const Object* o = object_->parent(); o; o = o->parent()) {
    const Transform& t = o->transform();
    p = t.rot_.rotate(p * t.scale_) + t.pos_;
    q = t.rot_ * q;
    s = s * t.scale_;
  }
  return q.rotate(local * s) + p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 p = rotation().conjugate().rotate(world - position());
  // An axis scaled to zero has no inverse, so it yields 0 rather than a division by zero.
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
  Object* parent = object_->parent();
  pos_ = parent ? parent->transform().inverseTransformPoint(p) : p;
  touch();
}

void Transform::setRotation(Quat q) {
  Object* parent = object_->parent();
  rot_ = (parent ? parent->transform().rotation().conjugate() * q : q).normalized();
  touch();
}

void Transform::rotate(Vec3 e) { setLocalRotation(rot_ * Quat::fromEulerDegrees(e)); }

uint64_t Transform::version() const {
  // The sum along the chain rises when any transform in it is touched.
  uint64_t v = localVersion_;
  for (const Object* o = object_->parent(); o; o = o->parent()) v += o->transform().localVersion_;
  return v;
}

// ---- Object ----

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  transform_.object_ = this;
  auto [i, g] = ObjectTable::instance().acquire(this);
  handleIndex_ = i;
  handleGen_ = g;
}

Object::~Object() { retireHandle(); }

void Object::retireHandle() {
  // Makes a repeated call harmless: releasing twice would queue the index twice and let two
  // objects share a slot.
  if (handleIndex_ == 0) return;
  ObjectTable::instance().release(handleIndex_);
  handleIndex_ = 0;  // index 0 is the empty handle
  handleGen_ = 0;
}

void Object::setTag(std::string t) {
  if (t == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(t);
  world_->tagChanged(this, old);
}

void Object::setActive(bool a) {
  if (a == activeSelf_) return;
  activeSelf_ = a;
  world_->onActiveChanged(this);
}

Object* Object::findChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  for (Object* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // World pose and version sum are read while the old parent is still linked.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  uint64_t oldChain = parent_ ? parent_->transform_.version() : 0;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // Ancestor counts include this subtree, so it leaves the old chain before parent_ changes and
  // joins the new one after.
  addWatchedBelow(parent_, -watchedBelow_);
  parent_ = p;
  if (p) p->children_.push_back(this);
  addWatchedBelow(parent_, watchedBelow_);
  // The subtree's versions must rise though the new parents may sum to less than the old:
  // an unchanged version would read as "not moved".
  uint64_t newChain = p ? p->transform_.version() : 0;
  // With an old sum of 9 and a new one of 4, this adds 5; the touch below then takes the total
  // past its former value.
  if (oldChain > newChain) transform_.localVersion_ += oldChain - newChain;
  if (keepWorld) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
  }
  transform_.touch();
  world_->onActiveChanged(this);
}

void Object::listMoved() {
  // touch() tests this flag, so further moves don't list the object again while it is set.
  moveListed_ = true;
  world_->moved_.push_back(this);
}

void Object::watchMoves(int delta) {
  watchedHere_ += delta;
  addWatchedBelow(this, delta);
}

void Object::addWatchedBelow(Object* from, int delta) {
  if (delta == 0) return;
  for (Object* a = from; a; a = a->parent_) a->watchedBelow_ += delta;
}

void Object::attachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLateUpdate) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->wantsUpdate_ = wantsUpdate;
  raw->wantsLateUpdate_ = wantsLateUpdate;
  const TypeInfo& info = raw->typeInfo();
  // Set only when the dynamic type is exactly the one described, not a class derived from it.
  if (info.cppType && typeid(*raw) == *info.cppType) raw->kinds_ = &info;
  components_.push_back(std::move(c));
  world_->componentAdded(raw, wantsUpdate, wantsLateUpdate);
}

}  // namespace eng
