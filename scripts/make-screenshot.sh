#!/usr/bin/env bash
# Makes the README's screenshot of the demo, docs/demo.png: builds the player as the play
# command does and plays the demo under an X server of its own up to the gnome's dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$(nproc)"
mkdir -p docs
exec python3 scripts/make-screenshot.py build-release/src/app/qvplayer \
  build-release/games/demo/demo.qvg docs/demo.png
