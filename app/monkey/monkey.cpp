/*
 * Drives the game with random script lines and stops at the first broken rule or step that cannot
 * be done. play parses and runs one line at a time, and a frame hook counts frames and runs the
 * checks while the step is under way. Between steps nextStep looks at the world as it now stands
 * and draws the next line. run prints the totals and, after a fault, the steps as a script that
 * can be replayed.
 */
#include "app/monkey/monkey.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "app/monkey/monkey_checks.h"
#include "app/monkey/monkey_steps.h"
#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "engine/core/world.h"

namespace monkey {
namespace {

void printReplay(std::ostream& out, uint64_t seed, long frame, const std::string& fault,
                 const std::vector<std::string>& steps) {
  // The third line starts with a hash because it belongs to the script below it; the first two are
  // messages only.
  out << "monkey: fault at frame " << frame << " (seed " << seed << "): " << fault << "\n"
      << "monkey: replay the script below with: haulroad --headless --script FILE.hrs --data-dir DIR --fresh-data\n"
      << "# monkey seed " << seed << ": " << fault << " at frame " << frame << ", during the last step\n";
  for (const std::string& s : steps) out << s << "\n";
}

}  // namespace

Play play(eng::World& world, uint64_t seed, long frames) {
  scenario::registerExtensions();
  std::ostringstream runnerOut;
  scenario::Runner runner(world, runnerOut);
  Checks checks(world);
  Play p;
  auto check = [&] {
    // Keeps the first fault, since later ones may just follow from it.
    if (!p.fault.empty()) return;
    if (auto f = checks.afterFrame()) {
      p.fault = *f;
      p.faultFrame = p.frames;
    }
  };
  // The hook runs before each frame: it sees what the frame before left.
  runner.addFrameHook([&] {
    // Checked before the count goes up, so a fault carries the number of frames that had finished
    // when it was seen.
    check();
    ++p.frames;
    const int scene = world.sceneIndex();
    if (scene >= 0 && scene < 3) ++p.sceneFrames[scene];
    if (scene == 2 && world.timeScale() == 1.0f) ++p.drivingFrames;
  });
  // Uses the runner's own lookup, so a name nextStep accepts is read the same way when the step
  // runs.
  const Resolver resolve = [&](const std::string& d) {
    std::string ignored;
    return runner.object(d, &ignored);
  };

  std::mt19937_64 rng(seed);
  std::string step = "boot";
  while (p.fault.empty()) {
    p.steps.push_back(step);
    std::string error;
    auto script = scenario::parseScript("monkey", step, &error);
    // Emptied before each step, so the text quoted after a failure belongs to that step alone.
    runnerOut.str("");
    std::string stepFault;
    if (!script) {
      stepFault = "the step \"" + step + "\" does not parse: " + error;
    } else if (runner.run(*script) != 0) {
      std::string why = runnerOut.str();
      if (!why.empty() && why.back() == '\n') why.pop_back();
      stepFault = "the step \"" + step + "\" could not be done: " + why;
    }
    // A rule broken during the step wins over the runner's complaint, as it came first.
    if (!stepFault.empty() && p.fault.empty()) {
      p.fault = stepFault;
      p.faultFrame = p.frames;
    }
    // The limit is tested between steps only: with a limit of 100 and 90 frames done, a step of
    // 180 frames still runs to 270.
    if (!p.fault.empty() || p.frames >= frames) break;
    step = nextStep(world, resolve, rng);
  }
  check();  // what the last step left
  return p;
}

int run(eng::World& world, uint64_t seed, long frames, std::ostream& out) {
  const Play p = play(world, seed, frames);
  out << "monkey: " << p.frames << " frames, " << (p.fault.empty() ? 0 : 1) << " faults\n"
      << "monkey: " << p.sceneFrames[0] << " in the start scene, " << p.sceneFrames[1] << " in the menu, "
      << p.sceneFrames[2] << " in gameplay (" << p.drivingFrames << " of them at full speed), " << p.steps.size()
      << " steps\n";
  if (p.fault.empty()) return 0;
  printReplay(out, seed, p.faultFrame, p.fault, p.steps);
  return 1;
}

}  // namespace monkey
