#!/usr/bin/env bash
# The soak test for longer than the test command's minute: the demo, played by the real
# player built with the sanitizers, under a seeded stream of random mouse and key input. It
# fails on a sanitizer report, a crash, a frame that does not come, or memory that keeps
# growing, and prints its seed.
#
#   scripts/run-soak.sh [--seconds N] [--seed S]    (default: 600 s, a fresh seed)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
seed=
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--seed S]" >&2; exit 2 ;;
  esac
done
./scripts/install-deps.sh
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON \
  > /dev/null
cmake --build "$build" --target qv_games_tests_display -j "$(nproc)"
export QV_SOAK_SECONDS=$seconds
if [ -n "$seed" ]; then export QV_SOAK_SEED=$seed; fi
exec ./tests/support/with-display.sh "$build/tests/games/qv_games_tests_display" \
  --gtest_filter='DemoSoakTest.*'
