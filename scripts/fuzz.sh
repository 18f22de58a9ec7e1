#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (installing it from Debian when missing) and
# runs each one for SECONDS, starting from its seed corpus in fuzz/corpus/<target>/.
# What a run learns stays in build/fuzz/corpus/; a crash leaves its input in
# build/fuzz/crashes/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(prefs level scenario cli)

. scripts/install_missing.sh
install_missing fuzz clang libclang-rt-14-dev

jobs="${FUZZ_JOBS:-4}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/crashes
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  mkdir -p "$work"
  log="build/fuzz/$t.log"
  # Inputs up to 8 KB: a script or a level file of a real size.
  if build/fuzz/fuzz/fuzz_"$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -max_len=8192 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t-" >"$log" 2>&1; then
    result="0 crashes"
  else
    result="CRASH (see $log and build/fuzz/crashes/)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  echo "fuzz $t: ${runs:-?} runs in ${seconds} s, ${rate:-?} exec/s, $result"
done
exit "$status"
