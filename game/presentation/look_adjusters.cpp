/*
 * Holds independent components that act on their own object or on the references they are given,
 * and do nothing when the object or component they need is absent. The texture scroll and the draw
 * distances are written again every frame; the rest act once, on start or when the component is
 * switched on or off.
 */
#include "game/presentation/look_adjusters.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/store/StoreManager.h"

void AdjustOffset::reflect(eng::TypeBuilder<AdjustOffset>& t) {
  t.field("scrollingSpeed", &AdjustOffset::scrollingSpeed);
  t.field("rend", &AdjustOffset::rend);
  // The horizontal texture offset now, for scripts to watch the scrolling.
  t.property("offset", [](const AdjustOffset& a) {
    const eng::MeshRenderer* r = a.rend.get();
    return eng::Value(r && r->material ? r->material->textureOffset.x : 0.0f);
  });
}

void AdjustOffset::start() { rend = object().get<eng::MeshRenderer>(); }

// Derives the offset from the total time instead of adding a step per frame, so the frame rate
// does not matter: at speed 0.5, second 4 gives -2.
void AdjustOffset::update() {
  eng::MeshRenderer* r = rend.get();
  if (!r) return;
  // The renderer's own copy: the shared material of other objects keeps still.
  r->ownMaterial().textureOffset = {-float(world().time().time) * scrollingSpeed, 0};
}

void DistanceDrawByLayer::reflect(eng::TypeBuilder<DistanceDrawByLayer>& t) {
  t.field("roomPropsDis", &DistanceDrawByLayer::roomPropsDis);
  t.field("roomWallDis", &DistanceDrawByLayer::roomWallDis);
}

void DistanceDrawByLayer::update() {
  eng::Camera* cam = object().get<eng::Camera>();
  if (!cam) return;
  // Refills all 32 entries each frame, which makes the two indexed writes below valid and resets
  // distances set for other layers.
  cam->layerCullDistances.assign(32, 0.0f);  // 0: the far clip rules
  cam->layerCullDistances[kPropsLayer] = roomPropsDis;
  cam->layerCullDistances[kWallsLayer] = roomWallDis;
}

void SetLayer::reflect(eng::TypeBuilder<SetLayer>& t) {
  t.property("mask", [](const SetLayer& s) { return eng::Value(int(s.mask)); });
}

// The mask is applied only on enabling, so a later change to it waits for the next one.
void SetLayer::onEnable() {
  if (eng::Camera* cam = object().getInChildren<eng::Camera>(true)) cam->cullingMask = mask;
}

void SetMaterial::reflect(eng::TypeBuilder<SetMaterial>& t) { (void)t; }

// Reads the paint number once, so it must be set before this runs. The texture goes into the
// material bodymaterial points to, not a copy made here.
void SetMaterial::start() {
  int i = StoreManager::truckcolor;
  // A paint number outside the list (a damaged value) leaves the body as it is.
  if (!bodymaterial || i < 0 || size_t(i) >= bodytextures.size()) return;
  bodymaterial->mainTexture = bodytextures[size_t(i)];
  ++bodymaterial->version;
}

void OffLock::reflect(eng::TypeBuilder<OffLock>& t) {
  t.field("locked", &OffLock::locked);
  t.field("unlock", &OffLock::unlock);
}

// Both objects are hidden only when the stored value is exactly 1; an absent key reads as 0 and
// leaves them as they are.
void OffLock::start() {
  if (world().prefs().getInt(keys::Unlocked.name, 0) != 1) return;
  if (eng::Object* o = unlock.get()) o->setActive(false);
  if (eng::Object* o = locked.get()) o->setActive(false);
}

void DisableCanvas::reflect(eng::TypeBuilder<DisableCanvas>& t) { t.field("canvas", &DisableCanvas::canvas); }
// The canvas is the inverse of this component: hidden while it is enabled and shown once it is
// disabled, even if the canvas was hidden beforehand.
void DisableCanvas::onEnable() {
  if (eng::Object* c = canvas.get()) c->setActive(false);
}
void DisableCanvas::onDisable() {
  if (eng::Object* c = canvas.get()) c->setActive(true);
}

void EnableAnimator::reflect(eng::TypeBuilder<EnableAnimator>& t) { t.field("anim", &EnableAnimator::anim); }
// The animator is switched on when this component goes off, and nothing here switches it off
// again.
void EnableAnimator::onDisable() {
  if (eng::Animator* a = anim.get()) a->setEnabled(true);
}
