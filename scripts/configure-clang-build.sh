#!/usr/bin/env bash
# Configures a clang build for the test scripts: the build directory, then the further CMake
# options (the sanitizers). The quickest clean build that still gives readable sanitizer
# reports: no optimisation, line tables for debug information, lld, the test framework's
# headers precompiled, no benchmarks. The suite starts its programs over a thousand times, so
# they are linked to start quickly: not position-independent (the instrumentation's tables
# would need millions of relocations at every start) and with only the libraries they use.
#
#   scripts/configure-clang-build.sh DIR [CMAKE OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -no-pie -Wl,--as-needed" \
  -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCHMARKS=OFF -DQV_PRECOMPILE_HEADERS=ON "$@" > /dev/null
