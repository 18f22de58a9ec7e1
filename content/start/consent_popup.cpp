/*
 * Hides the popup by deactivating its own object, without destroying it.
 */
#include "content/start/consent_popup.h"

namespace content {

void ConsentPopup::reflect(eng::TypeBuilder<ConsentPopup>& t) { t.method("Close", &ConsentPopup::Close); }

void ConsentPopup::Close() { object().setActive(false); }

}  // namespace content
