// The commands that later parts of the game add to the scenario runner. Each part
// registers its own in registerExtensions(); until then they parse and answer
// "not available".
#pragma once

namespace scenario {
void registerExtensions();
inline constexpr const char* kAdUsage =
    "ad primary|video init|fill|ready on|off, ad primary|video latency S, ad reward finish|skip|fail";
}
