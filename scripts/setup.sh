#!/usr/bin/env bash
# Installs what Haulroad needs to build and test (Debian packages, only the missing
# ones), then configures and builds one CMake preset (default: release).
#   scripts/setup.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
. scripts/install_missing.sh
install_missing setup "${packages[@]}"

jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
