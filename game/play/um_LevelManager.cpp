/*
 * Registers the component type and exposes no fields or methods.
 */
#include "game/play/um_LevelManager.h"

void um_LevelManager::reflect(eng::TypeBuilder<um_LevelManager>& t) { (void)t; }
