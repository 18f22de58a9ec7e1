#!/usr/bin/env bash
# Peak resident memory of a windowed frame in each level: renders 600 frames offscreen
# and reads "Maximum resident set size" from /usr/bin/time -v. Prints a table in kB.
#   bench/windowed_memory.sh [BINARY] [LEVELS] [JOBS]
#   bench/windowed_memory.sh build/release/haulroad "1 20 22" 4
# Runs a few levels at once (JOBS, default 4); each run's peak is its own.
set -euo pipefail
bin=${1:-build/release/haulroad}
levels=${2:-$(seq 1 30)}
jobs=${3:-4}
out=$(mktemp -d /tmp/winmem.XXXXXX)
trap 'rm -rf "$out"' EXIT

one() {
  local n=$1
  SDL_VIDEODRIVER=offscreen /usr/bin/time -v "$bin" --screenshot "$out/$n.png" --level "$n" --frames 600 \
    --data-dir "$out/data$n" --fresh-data >"$out/$n.log" 2>&1 || { echo "level $n failed:" >&2; tail -5 "$out/$n.log" >&2; }
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/$n.log" >"$out/$n.kb"
}
export -f one
export bin out
printf '%s\n' $levels | xargs -P "$jobs" -I{} bash -c 'one {}'

printf '%-6s %s\n' level kB
max=0
for n in $levels; do
  kb=$(cat "$out/$n.kb" 2>/dev/null || true)
  printf '%-6s %s\n' "$n" "${kb:-failed}"
  [[ -n $kb && $kb -gt $max ]] && max=$kb
done
echo "highest $max kB"
