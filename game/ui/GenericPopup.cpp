#include "game/ui/GenericPopup.h"

// Placeholder body until the popup service exists.
void GenericPopup::reflect(eng::TypeBuilder<GenericPopup>& t) { (void)t; }
bool GenericPopup::ShowPopup(std::string, std::string, std::string, bool) { return false; }
