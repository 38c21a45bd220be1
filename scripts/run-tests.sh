#!/usr/bin/env bash
# Builds the player, its tests and the fuzz targets once, in build-check: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzers' coverage instrumentation,
# shared by all of them. Then runs every test there: the unit tests, the end-to-end tests
# (the real player under Xvfb, each test on an X server of its own, side by side with the
# rest) with a minute of the soak test, the fuzz targets on their corpora and a short while
# beyond (scripts/run-fuzz.sh), and the tests of the threaded code under ThreadSanitizer
# (scripts/run-tsan.sh).
#
#   scripts/run-tests.sh [--as-plain-build]
#       --as-plain-build (CI's choice) builds build-check as the plain build compiles: without
#       the precompiled headers, so that a source that compiles only behind them (a header
#       it leaves out, an include order that breaks) fails here too, and with the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
case "${1:-}" in
  --as-plain-build) options=(-DQV_PRECOMPILE_HEADERS=OFF -DQV_BUILD_BENCHMARKS=ON) ;;
  "") ;;
  *) echo "usage: $0 [--as-plain-build]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh
jobs=$(nproc)
build=build-check
./scripts/configure-clang-build.sh "$build" -DQV_SANITIZE=ON -DQV_FUZZ=ON "${options[@]}"
cmake --build "$build" -j "$jobs"
# The end-to-end tests spend most of their time waiting for the game, so twice as many tests
# as cores keep the machine busy.
ctest --test-dir "$build" -j $((2 * jobs)) --output-on-failure --timeout 600
./scripts/run-fuzz.sh --build "$build" --jobs "$jobs"
./scripts/run-tsan.sh
