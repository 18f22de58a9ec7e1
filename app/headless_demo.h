// The headless demo: boots the game as a player would and reports what happened.
#pragma once

#include <iosfwd>

#include "app/cli.h"

namespace app {
class Session;
int runHeadlessDemo(Session& session, const Options& options, std::ostream& out);
}
