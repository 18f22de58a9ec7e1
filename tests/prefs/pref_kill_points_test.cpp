// Fault injection, not timing: a committing child is killed just before each call of a
// commit that changes the disk, one run per call, and the next start must find either
// the state before that commit or the state after it, complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using Entries = std::map<std::string, PrefStore::Entry, std::less<>>;

std::vector<std::string> stepsSeen;
int killAt = -1;

void recordStep(const char* step) { stepsSeen.emplace_back(step); }
void dieAtStep(const char*) {
  if (killAt-- == 0) ::raise(SIGKILL);
}

const Entries kOld = {{"TotalCash", 600}, {"levels", 3}, {"lockwinter", std::string("FalsButton")}};
const Entries kNew = {{"TotalCash", 1100}, {"levels", 4}, {"SelectedPlayer", 2}};

void put(PrefStore& s, const Entries& e) {
  s.deleteAll();
  for (const auto& [k, v] : e) {
    if (const auto* i = std::get_if<int32_t>(&v)) s.setInt(k, *i);
    else s.setString(k, std::get<std::string>(v));
  }
}

// The old state on disk, with a backup of an older one beside it. A temporary file a
// killed commit left behind stays, as it would on a real disk.
void writeOld(const fs::path& file) {
  for (const char* suffix : {"", ".bak", ".damaged"}) fs::remove(prefs_test::withSuffix(file, suffix));
  PrefStore s(file);
  put(s, {{"TotalCash", 100}});
  ASSERT_TRUE(s.commit());
  put(s, kOld);
  ASSERT_TRUE(s.commit());
}

TEST(PrefStoreCrash, EveryCutPointOfACommitLeavesTheOldOrTheNewState) {
  prefs_test::TempDir dir;
  const fs::path file = dir / "prefs.txt";
  writeOld(file);
  {
    PrefStore s(file);
    put(s, kNew);
    eng::setCommitStepHook(recordStep);
    ASSERT_TRUE(s.commit());
    eng::setCommitStepHook(nullptr);
  }
  const std::vector<std::string> steps = stepsSeen;
  ASSERT_GE(steps.size(), 7u) << "create, write, fsync, link, rename, rename, fsync at least";

  int sawOld = 0, sawNew = 0;
  for (size_t k = 0; k <= steps.size(); ++k) {
    const std::string where = k < steps.size() ? "killed before " + steps[k] + " (call " + std::to_string(k) + ")"
                                               : "not killed";
    SCOPED_TRACE(where);
    writeOld(file);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PrefStore s(file);
      put(s, kNew);
      killAt = int(k);
      eng::setCommitStepHook(dieAtStep);
      _exit(s.commit() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (k < steps.size())
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the commit took another path";
    else
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PrefStore next(file);
    prefs_test::Reports r;
    r.attach(next);
    EXPECT_TRUE(r.lines.empty()) << r.lines[0];
    const bool isOld = next.entries() == kOld, isNew = next.entries() == kNew;
    EXPECT_TRUE(isOld || isNew) << "a mix, or nothing: " << next.size() << " entries";
    sawOld += isOld;
    sawNew += isNew;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 1) << "the new state counts once the rename is done, before the directory flush";
  std::printf("kill points: %zu cut points tried, %d gave the old state, %d the new\n", steps.size(), sawOld, sawNew);
}

}  // namespace
