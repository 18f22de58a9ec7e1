#!/usr/bin/env bash
# Peak resident memory of a windowed frame in each level: renders 600 frames offscreen
# and reads "Maximum resident set size" from /usr/bin/time -v. The software GL driver's
# threads make the peak vary by a few MB from run to run, so each level runs ROUNDS
# times (default 3); the table gives the lowest, the median and the highest, in kB.
#   bench/windowed_memory.sh [BINARY] [LEVELS] [ROUNDS] [JOBS]
#   bench/windowed_memory.sh build/release/haulroad "1 20 22" 5 4
# JOBS runs (default 4) go at once; each run's peak is its own.
set -euo pipefail
bin=${1:-build/release/haulroad}
levels=${2:-$(seq 1 30)}
rounds=${3:-3}
jobs=${4:-4}
out=$(mktemp -d /tmp/winmem.XXXXXX)
trap 'rm -rf "$out"' EXIT

one() {
  local n=${1%.*} r=${1#*.}
  SDL_VIDEODRIVER=offscreen /usr/bin/time -v "$bin" --screenshot "$out/$1.png" --level "$n" --frames 600 \
    --data-dir "$out/data$1" --fresh-data >"$out/$1.log" 2>&1 || { echo "level $n failed:" >&2; tail -5 "$out/$1.log" >&2; }
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/$1.log" >"$out/$1.kb"
  rm -rf "$out/data$1" "$out/$1.png"
}
export -f one
export bin out
for r in $(seq 1 "$rounds"); do for n in $levels; do echo "$n.$r"; done; done | xargs -P "$jobs" -I{} bash -c 'one {}'

printf '%-6s %8s %8s %8s\n' level lowest median highest
top=0
for n in $levels; do
  mapfile -t kb < <(cat "$out/$n".*.kb 2>/dev/null | grep -E '^[0-9]+$' | sort -n)
  if ((${#kb[@]} == 0)); then printf '%-6s failed\n' "$n"; continue; fi
  hi=${kb[-1]}
  printf '%-6s %8s %8s %8s\n' "$n" "${kb[0]}" "${kb[$((${#kb[@]} / 2))]}" "$hi"
  ((hi > top)) && top=$hi
done
echo "highest $top kB"
