// The world: every live object, the frame loop, time, deferred work, scenes and the
// services the game may use (log, input, preferences, application).
//
// One frame, World::step(dt), in this order:
//   1. time: game time += min(dt, kMaxFrameStep) * timeScale (0 while suspended); unscaled time += dt
//   2. systems' beforeUpdate (physics: fixed 0.02 s steps, then contact hooks)
//   3. start of components that became active since the last frame
//   4. update of every active component that has one
//   5. scheduler pass: due timed calls, then due routines
//   6. lateUpdate
//   7. systems' afterLateUpdate (camera, audio, drawing)
//   8. end of frame: EndOfFrame routines, due delayed destroys, destroy flush,
//      pending scene load, preference commit
// The caller feeds input before step() (Input::beginFrame, then events).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/app_services.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scenes.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace eng {

class PrefStore;
class World;

// An engine back end that joins the frame (physics, audio, rendering).
class System {
 public:
  virtual ~System() = default;
  virtual void beforeUpdate(World&) {}
  virtual void afterLateUpdate(World&) {}
  // Everything of the old scene is gone; the new one is about to be built.
  virtual void onSceneUnloaded(World&) {}
};

class World {
 public:
  World();
  ~World();
  // The live world (the last one created). Process-wide game helpers such as the
  // preference accessors reach the store through it.
  static World& current();
  static bool hasCurrent() { return current_ != nullptr; }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  Object& create(std::string name, Object* parent = nullptr);
  // Copies a template subtree with its components; references into the subtree point
  // into the copy. The copy's hooks run when it is complete.
  Object& instantiate(const Object& tmpl, Object* parent = nullptr);
  Object& instantiate(const Object& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` game seconds.
  void destroy(Object* o, float delay = 0);
  void destroy(ObjectRef o, float delay = 0) { destroy(o.get(), delay); }

  // ---- moves ----
  // The objects whose own transform was set or re-parented since the last take, each
  // once (`into` is cleared first), of those with watched records at or below them
  // (Object::watchMoves). A move of an object moves its subtree too: the taker walks
  // those. Made for one taker (physics), which thereby sees only what moved.
  void takeMovedObjects(std::vector<Object*>& into);

  // ---- finding ----
  Object* findWithTag(std::string_view tag) const;  // first active; O(1)
  std::vector<Object*> findAllWithTag(std::string_view tag) const;  // active, scene order
  size_t countWithTag(std::string_view tag) const;
  // The kept list behind findWithTag (active, scene order): it lives as long as the World,
  // so a per-frame reader looks the tag up once (see TagWatch) instead of hashing it each time.
  const std::vector<Object*>& activeWithTag(std::string_view tag);
  Object* findByName(std::string_view name) const;  // first active object of that name
  Object* findPath(std::string_view path) const;    // "a/b/c" from a root, active or not
  std::vector<Object*> roots() const;
  size_t objectCount() const { return objects_.size(); }
  // Every live component of exactly that type, in creation order.
  const std::vector<Component*>& componentsOfType(const TypeInfo& t) const;
  // Those of them active and enabled now, in creation order. The list is kept until an
  // object or component is switched on or off, added or removed, so a per-frame walk
  // over a type with many sleeping members (every level's traffic) costs only the awake.
  const std::vector<Component*>& activeComponentsOfType(const TypeInfo& t) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Component* c : componentsOfType(typeOf<T>()))
      if (includeInactive || c->isActiveAndEnabled()) return static_cast<T*>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : componentsOfType(typeOf<T>()))
      if (includeInactive || c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
    return out;
  }

  // ---- time ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float s) { time_.timeScale = s > 0 ? s : 0; }  // negative or NaN: 0
  // While suspended, game time stands still whatever the time scale (a phone app behind a
  // full-screen ad); unscaled time, the UI and the systems go on.
  void setSuspended(bool s) { suspended_ = s; }
  bool suspended() const { return suspended_; }

  // ---- frame ----
  void step(float unscaledDt);
  bool inFrame() const { return inFrame_; }

  // ---- scenes ----
  SceneList& scenes() { return scenes_; }
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  bool sceneLoadPending() const { return pendingScene_ != nullptr; }
  int sceneIndex() const { return sceneIndex_; }
  const std::string& sceneName() const { return sceneName_; }
  // Loads now, outside a frame (start-up, tests, the scenario runner); inside a frame
  // it waits for the end of the frame like loadScene().
  void loadSceneNow(int buildIndex);
  // Builds objects with hooks held back until the end (used by scene builders and tests).
  void beginBuild();
  void endBuild();

  // ---- services ----
  Log& log() { return log_; }
  Input& input() { return input_; }
  AppServices& app() { return app_; }
  Scheduler& scheduler() { return scheduler_; }
  PrefStore& prefs();
  void setPrefs(std::unique_ptr<PrefStore> p);

  template <class S>
  S* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  template <class S>
  S& addSystem(std::unique_ptr<S> s) {
    S& r = *s;
    systemsByType_[std::type_index(typeid(S))] = s.get();
    systems_.push_back(std::move(s));
    return r;
  }

 private:
  friend class Object;
  friend class Component;

  struct TagList {
    std::vector<Object*> active;  // sorted by object sequence
  };
  // Looks tags up by string_view without building a string.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct PendingScene {
    const SceneDef* def;
    std::shared_ptr<AsyncLoad> handle;
  };
  struct HookList {
    std::vector<Component*> items;   // sorted by sequence; nulls are removed entries
    std::vector<uint64_t> seqs;
    std::vector<Component*> added;   // joined after the running pass
    bool running = false;
    size_t nulls = 0;
    void insert(Component* c);
    void remove(Component* c);
    void flush();
  };

  void registerObject(Object* o);
  void onActiveChanged(Object* o);
  void propagate(Object* o, bool parentActive);
  void markActive(Object* o, bool parentActive, std::vector<Object*>& flipped);
  void runActivationHooks(const std::vector<Object*>& flipped, bool now);
  void componentLive(Component* c, bool live);
  void componentAdded(Component* c, bool upd, bool late);
  void tagChanged(Object* o, const std::string& oldTag);
  void tagIndexAdd(Object* o);
  void tagIndexRemove(Object* o, const std::string& tag);
  void flushDestroys();
  void destroyNow(Object* o);
  void releaseDead();
  void performLoad(const SceneDef* def, std::shared_ptr<AsyncLoad> handle);
  void unloadScene();
  void runStarts();
  Object& copySubtree(const Object& src, Object* parent,
                      std::unordered_map<const Object*, Object*>& objMap,
                      std::unordered_map<const Component*, Component*>& compMap);

  static inline World* current_ = nullptr;
  std::vector<std::unique_ptr<Object>> objects_;  // owned; order = creation order
  std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
  // The kept active lists. A switch marks only the lists of the types it touches: traffic
  // wheels stop and start every few steps, and that must not rebuild the traffic list.
  struct ActiveList {
    bool stale = true;
    std::vector<Component*> items;
  };
  void activityChanged(const TypeInfo& t);  // which of that type are active may have changed
  void activityChanged(const Object& o);    // the object's own components
  void activityChangedAll();
  mutable std::unordered_map<const TypeInfo*, ActiveList> activeByType_;
  std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tags_;
  HookList updates_, lateUpdates_;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> destroyQueue_;
  std::vector<Object*> moved_;  // see takeMovedObjects
  struct DelayedDestroy { double due; ObjectRef obj; };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Object*> built_;
  int buildDepth_ = 0;
  std::unique_ptr<PendingScene> pendingScene_;

  size_t deadCount_ = 0;
  uint64_t objectSeq_ = 0, componentSeq_ = 0;
  bool inFrame_ = false;
  int sceneIndex_ = -1;
  int sceneCounter_ = 0;
  std::string sceneName_;

  Time time_;
  bool suspended_ = false;
  Log log_;
  Input input_;
  AppServices app_;
  Scheduler scheduler_{&time_.time};
  SceneList scenes_;
  std::unique_ptr<PrefStore> prefs_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;
};

}  // namespace eng
