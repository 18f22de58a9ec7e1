// The command files of the scenario runner. Each commands_*.cpp file has one register
// function; registerExtensions() calls them all (the runner does so on first use).
#pragma once

namespace scenario {
void registerExtensions();
}
