#!/usr/bin/env bash
# Headless speed beside a peer game's headless profile mode, measured interleaved in one
# run (the machine is shared: alternating rounds see the same load), medians printed.
# The peer is only ever run here, by hand: install it with `apt-get install -y supertuxkart`.
#   bench/compare_with_peer.sh [ROUNDS]      (default 5; build the release preset first)
set -euo pipefail
rounds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/haulroad"
peer=/usr/games/supertuxkart
[ -x "$game" ] || { echo "build the release preset first: $game is missing" >&2; exit 2; }
[ -x "$peer" ] || { echo "the peer is not installed ($peer)" >&2; exit 2; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ours=() theirs=()
for ((r = 1; r <= rounds; r++)); do
  line=$("$game" --benchmark | tail -1)
  x=$(sed -E 's/.* = ([0-9.]+)× real time.*/\1/' <<<"$line")
  # The peer reports the wall time its 300 game seconds took.
  t=$(HOME="$home" "$peer" --no-graphics --profile-time=300 --track=lighthouse --numkarts=1 2>&1 |
      sed -nE 's/.*Number of frames: [0-9]+ time ([0-9.]+).*/\1/p' | tail -1)
  p=$(awk -v t="$t" 'BEGIN {printf "%.0f", 300 / t}')
  echo "round $r: haulroad ${x}x, peer ${p}x (300 game s in $t s)"
  ours+=("$x") theirs+=("$p")
done
mo=$(printf '%s\n' "${ours[@]}" | median)
mp=$(printf '%s\n' "${theirs[@]}" | median)
awk -v o="$mo" -v p="$mp" 'BEGIN {printf "medians: haulroad %.0fx real time, peer %.0fx; ratio %.2f\n", o, p, o / p}'
