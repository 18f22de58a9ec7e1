#!/usr/bin/env bash
# CPU cost of the window loop on the menu: runs the game in a real window under Xvfb
# (software GL) for a fixed time on the main menu and prints the CPU seconds per minute
# that the game and the X server spent there, read from /proc. One line per cap.
#   scripts/window_cpu_bench.sh [BINARY] [SECONDS] [CAPS...]
# Defaults: build/release/haulroad, 30 s, the caps "off" and "auto".
set -euo pipefail
bin=${1:-build/release/haulroad}
secs=${2:-30}
shift $(( $# > 2 ? 2 : $# )) || true
caps=("$@")
[ ${#caps[@]} -gt 0 ] || caps=(off auto)
tick=$(getconf CLK_TCK)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cpu() { awk -v t="$tick" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat"; }

# A data directory where consent was answered: the menu opens 7 s after launch.
printf 'pref-int isConsentYes 1\nframes 1\n' > "$data/seed.hrs"
"$bin" --headless --script "$data/seed.hrs" --data-dir "$data/prefs" --fresh-data > /dev/null

display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
for cap in "${caps[@]}"; do
  DISPLAY=$display "$bin" --data-dir "$data/prefs" --fps-cap "$cap" --verbose > /dev/null 2> "$data/log" &
  gpid=$!
  sleep 12  # start scene (7 s) and the menu's first frames
  g0=$(cpu $gpid); x0=$(cpu $xpid)
  sleep "$secs"
  g1=$(cpu $gpid); x1=$(cpu $xpid)
  kill $gpid; wait $gpid 2>/dev/null || true
  pacing=$(grep -o 'frame pacing: .*' "$data/log" | tail -1 || true)
  rate=$(grep -o 'window: [0-9]* frames in the last [0-9]* s' "$data/log" | tail -1 | awk '{ printf "%.0f fps", $2 / $7 }')
  awk -v c="$cap" -v s="$secs" -v g0="$g0" -v g1="$g1" -v x0="$x0" -v x1="$x1" -v p="${rate:-? fps}, ${pacing:-no pacing}" \
    'BEGIN { printf "--fps-cap %-4s  game %6.2f CPU s/min  X server %6.2f CPU s/min  (%s)\n", c, (g1-g0)*60/s, (x1-x0)*60/s, p }'
done
