// Makes every game component type known to the by-name registry at start-up, so the
// scenario runner and bindings can name a type before its first object exists.
#pragma once

namespace content {
void registerGameTypes();
}
