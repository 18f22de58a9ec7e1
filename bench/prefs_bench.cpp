// Cost of the end-of-frame commit: a frame that changed 10 keys in a store of 1,000.
// The directory is $HAULROAD_BENCH_DIR if set (point it at a tmpfs to leave out the
// disk flushes), else the system temp directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Progress-like content: mostly small ints under family keys, some strings.
void fill(eng::PrefStore& s) {
  for (int i = 0; i < 1000; ++i) {
    if (i % 4 == 3)
      s.setString("Name" + std::to_string(i), "value of key " + std::to_string(i) + " \"quoted\"");
    else
      s.setInt("PlayerLock" + std::to_string(i), i * 37);
  }
}

class BenchDir {
 public:
  BenchDir() {
    const char* env = std::getenv("HAULROAD_BENCH_DIR");
    std::string pattern =
        ((env && *env) ? fs::path(env) : fs::temp_directory_path()) / "haulroad-prefs-bench-XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "prefs.txt"; }

 private:
  fs::path path_;
};

void BM_CommitFrameOf10Keys(benchmark::State& state) {
  BenchDir dir;
  eng::PrefStore s(dir.file());
  fill(s);
  if (!s.commit()) state.SkipWithError("commit failed");
  int32_t v = 0;
  for (auto _ : state) {
    ++v;
    for (int k = 0; k < 10; ++k) s.setInt("PlayerLock" + std::to_string(k * 97), v);
    if (!s.commit()) state.SkipWithError("commit failed");
  }
  state.counters["file_bytes"] = double(fs::file_size(dir.file()));
}
BENCHMARK(BM_CommitFrameOf10Keys)->Unit(benchmark::kMicrosecond);

void BM_Serialize1000Keys(benchmark::State& state) {
  eng::PrefStore s;
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(eng::PrefStore::serialize(s.entries()));
}
BENCHMARK(BM_Serialize1000Keys)->Unit(benchmark::kMicrosecond);

void BM_Parse1000Keys(benchmark::State& state) {
  eng::PrefStore s;
  fill(s);
  const std::string text = eng::PrefStore::serialize(s.entries());
  for (auto _ : state) benchmark::DoNotOptimize(eng::PrefStore::parse(text, nullptr));
}
BENCHMARK(BM_Parse1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
