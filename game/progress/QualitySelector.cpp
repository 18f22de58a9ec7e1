/*
 * Reads the stored quality level on waking, applies it to the sun, the camera and the engine, and
 * stores it again. Startup and later choices both go through SetQualityLevel, which ends in the
 * QualityLevel setter, so the preference and the engine preset change together. A level other than
 * 0, 2 or 4 leaves the sun and camera as they are and reaches only that setter.
 */
#include "game/progress/QualitySelector.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/presentation/look_adjusters.h"
#include "game/progress/keys.h"

void QualitySelector::reflect(eng::TypeBuilder<QualitySelector>& t) {
  t.method("SetQualityLevel", &QualitySelector::SetQualityLevel);
  t.field("cam", &QualitySelector::cam);
  t.field("directionalLight", &QualitySelector::directionalLight);
  t.field("QuaitySettingDB", &QualitySelector::QuaitySettingDB);
  t.field("propDis", &QualitySelector::propDis);
  t.field("wallDis", &QualitySelector::wallDis);
}

int QualitySelector::QualityLevel() const {
  return world().prefs().getInt(keys::QualityLevel.name, defualtQualityLevel);
}

void QualitySelector::QualityLevel(int level) {
  world().prefs().setInt(keys::QualityLevel.name, level);
  world().app().setQualityLevel(level);
}

void QualitySelector::awake() {
  // Comes before the first-run check because SetQualityLevel hides the dialog; in the other order
  // it would close the dialog just opened.
  SetQualityLevel(QualityLevel());
  if (!world().prefs().hasKey(keys::FirstQuality.name)) {
    if (eng::Object* db = QuaitySettingDB.get()) db->setActive(true);
    world().prefs().setInt(keys::FirstQuality.name, 1);
    world().prefs().save();
  }
}

void QualitySelector::SetQualityLevel(int q) {
  struct Row { bool sun; float farClip; bool ownDistances; };
  bool known = q == 0 || q == 2 || q == 4;
  if (known) {
    // Level 2, for example, gives no sun, a far clip of 100 and 0 for both layer distances.
    Row row = q == 0 ? Row{false, 80, false} : q == 2 ? Row{false, 100, false} : Row{true, 250, true};
    if (eng::Light* l = directionalLight.get()) {
      l->setEnabled(row.sun);
      l->shadows = row.sun ? eng::LightShadows::Soft : eng::LightShadows::None;
    }
    if (eng::Camera* c = cam.get()) {
      c->farClip = row.farClip;
      if (auto* d = c->object().get<DistanceDrawByLayer>()) {
        d->roomPropsDis = row.ownDistances ? propDis : 0;
        d->roomWallDis = row.ownDistances ? wallDis : 0;
      }
    }
  }
  if (eng::Object* db = QuaitySettingDB.get()) db->setActive(false);
  QualityLevel(q);
}
