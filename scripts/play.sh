#!/usr/bin/env bash
# Builds the game and plays it in a window; without a display it runs the headless
# demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release >/dev/null
bin=build/release/haulroad
if "$bin" "$@"; then exit 0; fi
echo "play: no window could be opened here; running the headless demo instead."
exec "$bin" --headless
