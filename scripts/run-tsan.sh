#!/usr/bin/env bash
# Builds the threaded libraries and the tests of their threads (the tests labelled
# "threads": the picture preloader's loader threads, the sound system's feeder thread, the
# game loading's table read) with ThreadSanitizer in build-tsan, and runs them. Nothing else
# is built. A data race or a lock-order inversion fails the test it shows in.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build-tsan
./scripts/configure-clang-build.sh "$build" -DQV_TSAN=ON
cmake --build "$build" --target qv_thread_tests -j "$(nproc)"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/support/tsan.supp"
ctest --test-dir "$build" -L threads -j "$(nproc)" --output-on-failure --timeout 600
