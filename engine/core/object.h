// Scene objects: name, tag, layer, active flag, transform hierarchy, components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class World;
class Object;

// Position, rotation and scale relative to the parent (or the world for a root).
class Transform {
 public:
  Vec3 localPosition() const { return pos_; }
  Quat localRotation() const { return rot_; }
  Vec3 localScale() const { return scale_; }
  void setLocalPosition(Vec3 p) { pos_ = p; touch(); }
  void setLocalRotation(Quat q) { rot_ = q.normalized(); touch(); }
  void setLocalScale(Vec3 s) { scale_ = s; touch(); }
  Vec3 localEulerAngles() const { return rot_.eulerDegrees(); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::fromEulerDegrees(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 e) { setRotation(Quat::fromEulerDegrees(e)); }
  void setPositionAndRotation(Vec3 p, Quat q) { setPosition(p); setRotation(q); }

  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  void rotate(Vec3 eulerDegrees);  // about the object's own axes

  Object& object() const { return *object_; }
  // Bumped on every change of this transform or any ancestor's: lets physics and
  // rendering notice when code moved an object.
  uint64_t version() const;

 private:
  friend class Object;
  friend class World;
  inline void touch();  // also lists a watched object with the World's moved objects
  Object* object_ = nullptr;
  Vec3 pos_{};
  Quat rot_{};
  Vec3 scale_{1, 1, 1};
  uint64_t localVersion_ = 0;
};

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  ObjectRef ref() const { return ObjectRef(this); }
  uint32_t handleIndex() const { return handleIndex_; }
  uint32_t handleGeneration() const { return handleGen_; }
  uint64_t sequence() const { return seq_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool a);
  bool destroyed() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  size_t childCount() const { return children_.size(); }
  Object* findChild(std::string_view name) const;  // direct child by name
  // keepWorld: the object keeps its world position and rotation.
  void setParent(Object* p, bool keepWorld = true);
  Object* root();

  // Components.
  template <class T, class... A>
  T& add(A&&... args);
  template <class T>
  T* get() const;
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (with its subtree). Only for root objects.
  void keepAcrossLoads() { keepAcrossLoads_ = true; }
  bool keptAcrossLoads() const { return keepAcrossLoads_; }
  int sceneHandle() const { return scene_; }

  // Records the taker of the World's moved objects (physics) keeps on this object. Only
  // an object with some at or below it is listed when it moves. The taker may hang them
  // on the object (moveWatch), so that a move finds them without a search.
  void watchMoves(int delta);
  int movesWatchedHere() const { return watchedHere_; }
  int movesWatchedBelow() const { return watchedBelow_; }  // this object and its subtree
  void* moveWatch() const { return moveWatch_; }
  void setMoveWatch(void* w) { moveWatch_ = w; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void attachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLateUpdate);
  void retireHandle();  // handles to it read empty from now on
  void listMoved();
  // Adds to the subtree counts of `from` and its ancestors (a subtree came or went).
  static void addWatchedBelow(Object* from, int delta);
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool dead_ = false;  // destroyed; freed at the end of the flush
  bool keepAcrossLoads_ = false;
  bool building_ = false;  // created inside a scene build or copy: hooks wait for its end
  bool moveListed_ = false;  // in the World's moved objects
  int watchedHere_ = 0, watchedBelow_ = 0;
  void* moveWatch_ = nullptr;
  int scene_ = 0;
  uint64_t seq_ = 0;
  uint32_t handleIndex_ = 0, handleGen_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

// ---- templates ----

inline void Transform::touch() {
  ++localVersion_;
  if (object_->watchedBelow_ > 0 && !object_->moveListed_) object_->listMoved();
}

template <class T>
Ref<T>::Ref(T* c) : obj_(c ? ObjectRef(&static_cast<Component*>(c)->object()) : ObjectRef()), ptr_(c) {}

template <class T, class... A>
T& Object::add(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  (void)typeOf<T>();
  constexpr bool upd = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  constexpr bool late = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
  attachComponent(std::move(c), upd, late);
  return ref;
}

template <class T>
T* Object::get() const {
  for (auto& c : components_)
    if (T* t = asKind<T>(c.get())) return t;
  return nullptr;
}

template <class T>
void Object::collect(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (T* t = asKind<T>(c.get())) out.push_back(t);
  for (Object* ch : children_) ch->collect(out, includeInactive);
}

template <class T>
T* Object::getInChildren(bool includeInactive) const {
  if (T* t = (includeInactive || activeInHierarchy_) ? get<T>() : nullptr) return t;
  for (Object* ch : children_)
    if (T* t = ch->getInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive);
  return out;
}

}  // namespace eng
