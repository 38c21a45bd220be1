#!/usr/bin/env bash
# Builds the player and plays the fixture game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$(nproc)"
# The tests' fixture game, with the pictures its script makes.
python3 tests/fixtures/game/make_fixture_game.py build-release/demo-game
exec ./build-release/src/app/qvplayer -w "$PWD/build-release/demo-game/game.xml" "$@"
