#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, or the build given, and runs them.
#
#   scripts/run-fuzz.sh [--jobs N]
#       Every target replays its seed corpus fuzz/corpus/<target>/, then mutates it until
#       it has run a fixed number of inputs: the short run of the test command. N targets
#       run at a time (default 1), here and in the long run.
#   scripts/run-fuzz.sh --long SECONDS [--jobs N] [TARGET...]
#       Each target (all when none is named) for SECONDS, N at a time (default 1). What
#       they find is kept in build-fuzz/corpus/<target>/ for the next long run.
#   scripts/run-fuzz.sh --build DIR ...
#       Runs the targets of a build that is already configured with QV_FUZZ (the test
#       command's build, which the tests share), instead of configuring build-fuzz.
#
# A crash, a failed check, a leak, a hang of 10 s or an allocation above 256 MiB fails the
# target; its input is kept as build-fuzz/artifacts/<target>-<kind>-<hash>, and its log is
# build-fuzz/logs/<target>.log. Replay one input with: build-fuzz/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

short_runs=2000
long_seconds=0
jobs=1
build=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long_seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -*) echo "usage: $0 [--build DIR] [--jobs N] [--long SECONDS] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if [ ${#targets[@]} -eq 0 ]; then
  while IFS= read -r source; do targets+=("$(basename "$source" .cpp)"); done \
    < <(find fuzz -name '*_fuzz.cpp' -not -path 'fuzz/corpus/*' | sort)
fi

./scripts/install-deps.sh
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
if [ -z "$build" ]; then
  build=build-fuzz
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF > /dev/null
fi
cmake --build "$build" --target qv_fuzz -j "$(nproc)"

mkdir -p "$build/artifacts" "$build/logs"
# The targets write their files into a private directory under TMPDIR; on tmpfs that costs
# no disk writes (config.ini's rewrite syncs), which makes them several times faster.
scratch_parent=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
scratch=$(mktemp -d "$scratch_parent/qvfuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
# Without the thread-local blocks of libraries loaded at run time, which the leak checker of
# clang 14 misreads (tests/support/run-test.sh says how).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QVPLAYER_NO_DIALOGS=1
options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1)

# Runs one target; its first corpus directory takes the new inputs, so the seeds in the
# repository never change by themselves.
run_target() {
  local target=$1
  local seeds=fuzz/corpus/$target
  local log=$build/logs/$target.log
  local found mode
  if [ ! -d "$seeds" ]; then
    echo "$target: no seed corpus $seeds" >&2
    return 1
  fi
  if [ "$long_seconds" -gt 0 ]; then
    found=$build/corpus/$target
    mkdir -p "$found"
    mode=(-max_total_time="$long_seconds")
  else
    found=$(mktemp -d "$scratch/found.XXXXXX")
    mode=(-runs="$short_runs")
  fi
  local status=0
  "$build/fuzz/$target" "${options[@]}" "${mode[@]}" \
    -artifact_prefix="$build/artifacts/$target-" "$found" "$seeds" > "$log" 2>&1 || status=$?
  local executions
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $status -ne 0 ]; then
    echo "$target: FAILED (see $log)"
    tail -n 40 "$log"
    return 1
  fi
  echo "$target: ${executions:-?} inputs run, $(ls "$seeds" | wc -l) seeds, clean"
}

passed=0
failed=0
if [ "$jobs" -gt 1 ]; then
  declare -A running=()
  for target in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do
      wait -n -p done_pid && passed=$((passed + 1)) || failed=$((failed + 1))
      unset "running[$done_pid]"
    done
    run_target "$target" &
    running[$!]=$target
  done
  while [ ${#running[@]} -gt 0 ]; do
    wait -n -p done_pid && passed=$((passed + 1)) || failed=$((failed + 1))
    unset "running[$done_pid]"
  done
else
  for target in "${targets[@]}"; do
    if run_target "$target"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
fi

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
