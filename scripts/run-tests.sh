#!/usr/bin/env bash
# Builds the player and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Integration tests start the real player under Xvfb. Then the fuzz
# targets replay their corpora and run a short while (scripts/run-fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 600
./scripts/run-fuzz.sh
