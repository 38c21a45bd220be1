#!/usr/bin/env bash
# Builds the player and the demo game (its pictures, sounds and compiled game file are made
# by the build) and plays the demo in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$(nproc)"
exec ./build-release/src/app/qvplayer -w "$PWD/build-release/games/demo/demo.qvg" "$@"
