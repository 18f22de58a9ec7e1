#!/usr/bin/env bash
# Builds and runs every test: the release build with warnings as errors, the build
# without a window (what a headless server or a port starts from), then the
# AddressSanitizer + UBSan build, then the ThreadSanitizer build of the ad tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/setup.sh ci
echo "== tests (release, -Werror)"
ctest --preset ci -j "$jobs"

# Release settings in a build dir of its own, without the SDL/GL back ends: nothing
# outside app/window may need them.
echo "== tests (no window, -Werror)"
cmake -S . -B build/nowindow -G Ninja -DCMAKE_BUILD_TYPE=Release -DHAULROAD_WINDOW=OFF -DHAULROAD_WERROR=ON \
  -DHAULROAD_BENCH=OFF >/dev/null
cmake --build build/nowindow -j "$jobs"
ctest --test-dir build/nowindow -j "$jobs" --output-on-failure

scripts/setup.sh asan
echo "== tests (AddressSanitizer + UBSan)"
export UBSAN_OPTIONS=print_stacktrace=1
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs" -E Screenshot
# The GL driver, loaded and unloaded at run time, leaves allocations no stack can name:
# the rendering runs are checked for memory errors, not for the driver's leaks.
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs" -R Screenshot

# The ad networks deliver callbacks on a thread of their own: their tests run under
# ThreadSanitizer too.
echo "== ad tests (ThreadSanitizer)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target haulroad_tests haulroad
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs" -R '^Ads' --no-tests=error

# Seeded random play under AddressSanitizer + UBSan (the long run: see README).
echo "== monkey (AddressSanitizer + UBSan)"
ASAN_OPTIONS=detect_leaks=1 build/asan/haulroad --headless --monkey 1 --frames 30000

# Each fuzz target briefly, from its seed corpus (longer runs: scripts/fuzz.sh SECONDS).
echo "== fuzz targets"
FUZZ_JOBS="$jobs" scripts/fuzz.sh 5
