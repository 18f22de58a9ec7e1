// Replays: a recorded attempt plays back to the same state; a changed input is caught at
// the frame it first shows; an old, damaged or foreign file is refused with its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/replay/replay_file.h"
#include "content/gameplay/ghost_truck.h"

namespace app::replay {
namespace {

// Each test its own files (ctest runs them side by side), each process its own too (two
// builds' suites may share /tmp).
std::string tempPath(const std::string& name) {
  // Call this only while a test is running, since current_test_info is null outside one. The same
  // name gives the same path throughout a test, so a later write replaces the earlier file.
  return testing::TempDir() + "hr_replay_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// game is started to read it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, without an error. Tests that compare two
// files must therefore check that the contents are really there.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the game binary; returns its exit code and what it printed.
int haulroad(const std::string& args, std::string& output) {
  std::string out = tempPath("out.txt");
  // The binary and output paths are quoted here, but args goes to the shell as it is, so callers
  // quote their own paths. Error output joins standard output, letting tests search both in one
  // string.
  std::string cmd = "'" + std::string(HAULROAD_BINARY) + "' " + args + " > '" + out + "' 2>&1";
  int rc = std::system(cmd.c_str());
  output = readText(out);
  // std::system returns a wait status, not an exit code. If the shell could not be started or did
  // not exit normally the result is -1, which differs from the 0, 1 and 2 the tests expect.
  return rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Replay, DemoPlaysBackToTheSameStateAndAChangedInputIsCaught) {
  const std::string file = tempPath("demo.hrr"), data = tempPath("data");
  std::string out;
  // 20 s of the autopilot on level 1: the briefing, the start, the road to the yard.
  ASSERT_EQ(haulroad("--headless --frames 1200 --record '" + file + "' --data-dir '" + data + "' --fresh-data", out), 0)
      << out;
  // The file holds one frame more than --frames asks for: 1200 gives 1201 here, and 240 gives 241
  // in the ghost test.
  ASSERT_NE(out.find("replay: 1201 frames of level 1 written"), std::string::npos) << out;
  EXPECT_EQ(haulroad("--headless --replay '" + file + "'", out), 0) << out;
  EXPECT_NE(out.find("replay: matched"), std::string::npos) << out;

  // Full brake and lock from frame 300 on: the truck was moving, so it goes elsewhere.
  std::istringstream in(readText(file));
  std::string line, changed;
  // Starts at -1 so that the first "f" line becomes frame 0.
  int frame = -1;
  while (std::getline(in, line)) {
    // The counter advances only on "f" lines, because the prefix test comes first in the
    // condition. Frames 300 to 319 are replaced, while the recorded hashes stay untouched and so
    // still describe the original drive.
    if (line.rfind("f ", 0) == 0 && ++frame >= 300 && frame < 320) line = "f 0 1 1 0 0.0166666675";
    changed += line + "\n";
  }
  writeText(tempPath("changed.hrr"), changed);
  // Exit code 1 means the playback diverged; 0 is a match and 2 a file that could not be read.
  EXPECT_EQ(haulroad("--headless --replay '" + tempPath("changed.hrr") + "'", out), 1) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("replay: diverged at frame (\\d+)"))) << out;
  // Physics steps at its own fixed rate, so a change shows in the state within a step.
  int at = std::stoi(m[1]);
  // Up to frame 299 the inputs are those recorded, so an earlier divergence would mean that
  // playback itself is not repeatable.
  EXPECT_GE(at, 300);
  EXPECT_LE(at, 302);
}

TEST(Replay, FileRoundTripsExactly) {
  Replay r;
  r.build = buildId();
  r.level = 17;
  r.truck = 3;
  for (int i = 0; i < 7; ++i) {
    Frame f;
    // Values such as a third have no short decimal form, so the text format must write enough
    // digits to restore the exact float.
    f.controls = {0.1f * float(i) - 0.3f, 1.0f / 3.0f, -0.123456789f, i % 2 == 0};
    f.dt = 1.0f / float(55 + i);
    if (i == 2) f.events = {"click Canvas/LoadingText/OkButton", "call Manager.OnClickOK"};
    r.frames.push_back(f);
    // The unsigned product wraps around, giving hashes that spread over all 64 bits.
    r.hashes.push_back(0x9e3779b97f4a7c15ull * uint64_t(i + 1));
    // Poses go in only at the frames where the format expects them. With one every 4 frames, 7
    // frames give poses at 0 and 4, the two counted below.
    if (i % kPoseEvery == 0) r.poses.push_back({f.dt * float(i + 1), {-255.5f, 0.1f * float(i), 1e-7f}, {0, 0.70710678f, 0, 0.70710678f}});
  }
  // All bits set, so a reader that used a signed or narrower number would not return the same
  // value.
  r.finalHash = 0xffffffffffffffffull;
  std::string error;
  ASSERT_TRUE(writeReplay(tempPath("trip.hrr"), r, &error)) << error;
  auto back = readReplay(tempPath("trip.hrr"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->build, r.build);
  EXPECT_EQ(back->level, 17);
  EXPECT_EQ(back->truck, 3);
  EXPECT_EQ(back->hashes, r.hashes);
  EXPECT_EQ(back->finalHash, r.finalHash);
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const auto &a = r.frames[i].controls, &b = back->frames[i].controls;
    EXPECT_EQ(a.throttle, b.throttle);  // the same bits, not just close
    EXPECT_EQ(a.brake, b.brake);
    EXPECT_EQ(a.steer, b.steer);
    EXPECT_EQ(a.handbrake, b.handbrake);
    EXPECT_EQ(r.frames[i].dt, back->frames[i].dt);
    EXPECT_EQ(back->frames[i].events, r.frames[i].events);
  }
  ASSERT_EQ(back->poses.size(), 2u);
  for (size_t i = 0; i < r.poses.size(); ++i) {
    EXPECT_EQ(back->poses[i].t, r.poses[i].t);
    EXPECT_EQ(back->poses[i].position.y, r.poses[i].position.y);
    EXPECT_EQ(back->poses[i].position.z, r.poses[i].position.z);
    EXPECT_EQ(back->poses[i].rotation.w, r.poses[i].rotation.w);
  }
}

TEST(Replay, OldDamagedOrForeignFilesAreRefusedWithTheirLine) {
  const std::string head = "haulroad-replay 1\nbuild dev\nlevel 1\ntruck 0\nframes 2\n";
  // The same header with only its first line changed to format 2, the format in which pose lines
  // are allowed.
  const std::string head2 = "haulroad-replay 2" + head.substr(head.find('\n'));
  const std::string pose = "pose 0.0166666675 -255 0 -290 0 0.707106829 0 0.707106829\n";
  const std::string f = "f 0 0 0 0 0.0166666675\n";
  // A complete format 1 file of ten lines. Dropping its end line leaves nine, hence the 9 in the
  // "cut short" message.
  const std::string good = head + f + "hash 0000000000000001\nf 1 0 0 0 0.02\nhash 0000000000000002\nend 0000000000000002\n";
  struct Case { const char* what; std::string text; const char* message; };
  const Case cases[] = {
      {"empty", "", ":0: not a replay file"},
      {"foreign", "TotalCash 100\n", ":1: not a replay file"},
      {"newer format", "haulroad-replay 3\n" + good.substr(good.find('\n') + 1), ":1: a replay of format 3; this build plays formats 1 to 2"},
      {"a pose in format 1", head + f + pose, ":7: not a replay line"},
      {"a pose before any frame", head2 + pose, ":6: a pose out of place"},
      {"a second pose too soon", head2 + f + pose + f + pose, ":9: a pose out of place"},
      {"a pose short of its rotation", head2 + f + "pose 0 1 2 3 0 0 0\n", ":7: not a replay line"},
      {"a pose with a bad number", head2 + f + "pose 0 1 2 inf 0 0 0 1\n", ":7: a pose takes its time"},
      {"cut short", good.substr(0, good.rfind("end")), ":9: the file is cut short"},
      {"bad level", "haulroad-replay 1\nbuild dev\nlevel 31\ntruck 0\nframes 0\nend 0\n", ":3: level 31 is not 1 to 30"},
      {"bad truck", "haulroad-replay 1\nbuild dev\nlevel 1\ntruck x\nframes 0\nend 0\n", ":4: \"truck\" takes a whole number"},
      {"bad frame", head + "f 0 0 nan 0 0.0166666675\n", ":6: a frame takes throttle"},
      {"frame without its time", head + "f 0 0 0 0\n", ":6: not a replay line"},
      {"too many frames", head + f + f + f, ":8: more frames than the 2 announced"},
      {"too few frames", head + f + "hash 0000000000000001\nend 0000000000000001\n", "1 frames where 2 were announced"},
      {"stray line", head + f + "teleport 0 0 0\n", ":7: not a replay line"},
      {"missing hash order", head + "hash 0000000000000001\n", ":6: a hash out of place"},
  };
  std::string error;
  ASSERT_TRUE(writeReplay(tempPath("x"), Replay{}, &error)) << error;  // the directory exists
  writeText(tempPath("good.hrr"), good);
  // The unspoiled text must be accepted first; otherwise the refusals below could come from a
  // mistake in the shared pieces.
  EXPECT_TRUE(readReplay(tempPath("good.hrr"), &error)) << error;
  for (const Case& c : cases) {
    writeText(tempPath("bad.hrr"), c.text);
    // Cleared for each case, so a message left by the previous one cannot satisfy the checks.
    error.clear();
    EXPECT_FALSE(readReplay(tempPath("bad.hrr"), &error)) << c.what;
    EXPECT_NE(error.find(tempPath("bad.hrr")), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_FALSE(readReplay(tempPath("none.hrr"), &error));
  EXPECT_NE(error.find("no such replay file"), std::string::npos) << error;

  // The game says so and stops with 2; no crash, no verdict.
  writeText(tempPath("bad.hrr"), "haulroad-replay 1\nbuild dev\n");
  std::string out;
  EXPECT_EQ(haulroad("--headless --replay '" + tempPath("bad.hrr") + "'", out), 2) << out;
  EXPECT_NE(out.find("bad.hrr:2: the file ends before its \"level\" line"), std::string::npos) << out;
  EXPECT_EQ(out.find("matched"), std::string::npos) << out;
}

TEST(Replay, BestRunOfALevelIsKeptInTheDataDirectory) {
  const std::string data = tempPath("data"), best = data + "/replays/level_01.hrr";
  std::string out, error;
  // No --frames limit here: the run has to complete the level, since a completed run is what
  // leaves a best replay behind.
  ASSERT_EQ(haulroad("--headless --data-dir '" + data + "' --fresh-data", out), 0) << out;
  auto first = readReplay(best, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(haulroad("--headless --replay '" + best + "'", out), 0) << out;
  EXPECT_NE(out.find("replay: matched"), std::string::npos) << out;

  // What a later completed run does to the file there.
  Replay shorter = *first, longer = *first;
  // The shortened replay is never played in this test, only compared by length, so it does not
  // matter that its final hash no longer fits.
  shorter.frames.resize(10);
  shorter.hashes.resize(10);
  // Repeats the last frame 100 times. The copied frame comes from first, not from longer, so
  // growing the vector cannot invalidate it.
  longer.frames.insert(longer.frames.end(), 100, first->frames.back());
  struct Case { const char* what; std::optional<Replay> there; std::string damaged; size_t framesAfter; };
  const Case cases[] = {
      {"a shorter run stays", shorter, "", 10},
      {"a longer run is replaced", longer, "", first->frames.size()},
      {"a damaged file is replaced", std::nullopt, "haulroad-replay 1\nbuild", first->frames.size()},
  };
  for (const Case& c : cases) {
    if (c.there) ASSERT_TRUE(writeReplay(best, *c.there, &error)) << error;
    else writeText(best, c.damaged);
    ASSERT_EQ(haulroad("--headless --data-dir '" + data + "'", out), 0) << c.what << ": " << out;
    auto after = readReplay(best, &error);
    ASSERT_TRUE(after) << c.what << ": " << error;
    // The replaced cases expect exactly the first run's length, which relies on the autopilot
    // driving the level identically each time.
    EXPECT_EQ(after->frames.size(), c.framesAfter) << c.what;
  }
}

// Runs `script` on a fresh store in `data`; returns what the game printed.
std::string runScript(const std::string& script, const std::string& data) {
  writeText(tempPath("script.hrs"), script);
  std::string out;
  // EXPECT is used because ASSERT cannot return from a function with a result. Exit code 0 is also
  // how a test learns that the script's own expect lines held.
  EXPECT_EQ(haulroad("--headless --script '" + tempPath("script.hrs") + "' --data-dir '" + data + "' --fresh-data", out), 0)
      << out;
  return out;
}

TEST(Replay, WatchingAnAttemptChangesNoStoredKey) {
  // Completes level 2 by calling the finish directly, which raises TotalCash from 1000 to 1500.
  // Both runs of a case share this start and differ only in whether the replay is watched.
  const std::string completed =
      "pref-int mode 1\npref-int TotalCash 1000\nlevel 2\nload 2\nframes 2\ncall Manager.showGameplay\n"
      "drive 1 0.3 2\ncall FinishLine.levelPass\nwait 5.2\nexpect active Canvas/LevelCompletePanel true\n";
  const std::string watch = "click Canvas/LevelCompletePanel/WatchReplayButton\n";
  // Stopped while the attempt plays back (past its completion, which pays into a copy):
  // the store as the panel left it. Once it has played: as going to the menu leaves it.
  struct Case { const char* what; std::string unwatched, watched; };
  const Case cases[] = {
      {"during", "frames 1\n", watch + "wait 7.5\nexpect active Canvas/LevelCompletePanel true\n"},
      {"after", "load 1\nframes 2\n", watch + "wait 11\nexpect scene 1\nexpect log \"replay: matched\"\nframes 1\n"},
  };
  for (const Case& c : cases) {
    const std::string plain = tempPath(std::string(c.what) + "_plain"), data = tempPath(c.what);
    runScript(completed + c.unwatched, plain);
    const std::string before = readText(plain + "/prefs.txt");
    // Guards the comparison below: two missing files would both read as empty and count as equal.
    ASSERT_NE(before.find("TotalCash\" 1500"), std::string::npos) << before;
    std::string out = runScript(completed + c.watched, data);
    // Compares the whole stored text, so a key added, removed or changed by watching fails the
    // test, not just a second payment.
    EXPECT_EQ(readText(data + "/prefs.txt"), before) << c.what << ": " << out;
  }
}

TEST(Replay, AnOldFormatPlaysButGivesNoGhostAndSaysSo) {
  const std::string file = tempPath("new.hrr"), old = tempPath("old.hrr"), data = tempPath("data");
  std::string out;
  ASSERT_EQ(haulroad("--headless --frames 240 --record '" + file + "' --fresh-data --data-dir '" + tempPath("rec") + "'", out), 0) << out;
  std::string error;
  auto recorded = readReplay(file, &error);
  ASSERT_TRUE(recorded) << error;
  // Division rounded up, as the first frame already has a pose: 241 frames give (241 + 3) / 4 = 61
  // poses.
  EXPECT_EQ(recorded->poses.size(), (recorded->frames.size() + kPoseEvery - 1) / kPoseEvery);  // one every 4 frames from the first
  // The same attempt as format 1 wrote it: no poses.
  std::istringstream in(readText(file));
  std::string line, text;
  while (std::getline(in, line))
    if (line.rfind("pose ", 0) != 0) text += (text.empty() ? "haulroad-replay 1" : line) + "\n";
  writeText(old, text);
  EXPECT_EQ(haulroad("--headless --replay '" + old + "'", out), 0) << out;
  EXPECT_NE(out.find("replay: matched"), std::string::npos) << out;
  EXPECT_NE(out.find("is of format 1 and keeps no poses: it plays, but gives no ghost"), std::string::npos) << out;

  struct Case { const std::string* best; const char* expect; };
  const Case cases[] = {
      {&old, "expect log \"which keeps no poses: no ghost until a faster run replaces it\"\nexpect count tag:Ghost 0\n"},
      {&file, "expect log \"ghost: the best run of level 1 (241 frames)\"\nexpect count tag:Ghost 1\n"},
  };
  for (const Case& c : cases) {
    // An output stream does not create directories, so without this the write below would fail
    // silently and no best run would be found.
    std::filesystem::create_directories(data + "/replays");
    writeText(data + "/replays/level_01.hrr", readText(*c.best));
    // The script runs with --fresh-data, yet the best run just planted must still be found, so the
    // test relies on that flag leaving the replays directory alone.
    runScript(std::string("pref-int ghostTruck 1\nlevel 1\nload 2\nframes 2\n") + c.expect, data);
  }
}

TEST(Replay, TheGhostIsWhereTheRecordedPosesPutItAtEachMoment) {
  // A quarter turn about the y axis; w is the cosine of half the angle, cos 45° = 0.7071.
  const eng::Quat turned{0, 0.70710678f, 0, 0.70710678f};
  const std::vector<content::gameplay::GhostPose> poses = {{0.1f, {0, 0, 0}, {}}, {0.2f, {10, 0, 0}, turned}, {0.4f, {10, 0, 20}, turned}};
  struct Case { float t; eng::Vec3 at; float w; };
  // At 0.15, halfway between the first two poses, x is 5 and the turn is 45°, so w = cos 22.5° =
  // 0.92388. At 0.3 the truck is halfway along z with its turn already complete.
  const Case cases[] = {
      {0, {0, 0, 0}, 1},           // before the run's first pose: its first place
      {0.15f, {5, 0, 0}, 0.92388f},  // halfway: half the way and half the turn
      {0.3f, {10, 0, 10}, 0.70711f},
      {0.4f, {10, 0, 20}, 0.70711f},
      {9, {10, 0, 20}, 0.70711f},  // after the run's end it stays where it ended
  };
  for (const Case& c : cases) {
    content::gameplay::GhostPose p = content::gameplay::ghostPoseAt(poses, c.t);
    EXPECT_NEAR(distance(p.position, c.at), 0, 1e-4f) << c.t;
    EXPECT_NEAR(p.rotation.w, c.w, 1e-4f) << c.t;
  }
}

}  // namespace
}  // namespace app::replay
