#include "game/menu/SelectLevel.h"

void SelectLevel::reflect(eng::TypeBuilder<SelectLevel>& t) { t.staticField("CurrentLevel", &SelectLevel::CurrentLevel); }

void SelectLevel::awake() { instance = this; }
