// A process killed while committing must leave a file that loads cleanly: either the
// state before that commit or the state after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_test_util.h"

namespace {

using eng::PrefStore;

// Built with += because GCC 12 warns wrongly about "k" + std::to_string(i).
std::string keyFor(int i) {
  std::string k = "k";
  k += std::to_string(i);
  return k;
}

std::string valueFor(int i) { return std::string(50 + i % 300, char('a' + i % 26)) + "\n\x01"; }

// Commit after commit, each adding one key, so the file grows and its content tells
// which commit it came from. Each finished commit is reported on `progress`, so the
// parent can kill the child after real work however slow the disk is.
[[noreturn]] void commitForever(const std::filesystem::path& file, int progress) {
  PrefStore s(file);
  s.setReporter([](const std::string&) { _exit(3); });
  for (;;) {
    const int n = s.getInt("n");
    s.setString(keyFor(n), valueFor(n));
    s.setInt("n", n + 1);
    if (!s.commit()) _exit(2);
    const char done = 1;
    if (write(progress, &done, 1) != 1) _exit(4);
  }
}

TEST(PrefStoreCrash, KillDuringCommitLeavesAWholeFile) {
  prefs_test::TempDir dir;
  const auto file = dir / "prefs.txt";
  std::mt19937 rng(7);
  int last = 0;
  for (int round = 0; round < 15; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      commitForever(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    // Two whole commits this round, then the kill lands somewhere in a later one.
    char done;
    for (int k = 0; k < 2; ++k) ASSERT_EQ(read(pipeFds[0], &done, 1), 1) << "the child stopped committing";
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the child stopped by itself, exit code " << WEXITSTATUS(status);

    PrefStore s(file);
    prefs_test::Reports r;
    r.attach(s);
    EXPECT_TRUE(r.lines.empty()) << r.lines[0];
    const int n = s.getInt("n");
    EXPECT_GE(n, last) << "round " << round;
    ASSERT_EQ(s.size(), size_t(n) + (n > 0 ? 1 : 0)) << "round " << round;
    for (int i = 0; i < n; ++i) ASSERT_EQ(s.getString(keyFor(i)), valueFor(i));
    last = n;
  }
  EXPECT_GE(last, 30) << "every round commits at least twice";
}

}  // namespace
