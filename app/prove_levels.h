// `haulroad --headless --prove-levels [FIRST-LAST]`: the autopilot plays each level from
// its start marker as a careful player would, and the run says how much of each countdown
// it needed. Exit 1 when a level fails or its share leaves the 40-70 % window.
#pragma once

#include <ostream>

namespace app {

class Session;

int proveLevels(Session& session, int first, int last, std::ostream& out);

}  // namespace app
