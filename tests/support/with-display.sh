#!/usr/bin/env bash
# Runs a test program on an X server of its own, with Mesa's software OpenGL and SDL's audio
# on the dummy driver. Each program gets its own server, so display tests run side by side
# without taking focus, pointer or keyboard from each other.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

display_file=$(mktemp "${TMPDIR:-/tmp}/qvxvfb.XXXXXX")
# Detached from CTest's pipes, or CTest would wait for the server to end; in the test's own
# process group, so that a test killed on its timeout takes its server with it. Without
# -noreset the server resets whenever its last client leaves, and a test that connects right
# then is refused.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
  3>"$display_file" >"$display_file.log" 2>&1 </dev/null &
server=$!
stop_server() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$display_file" "$display_file.log"
}
trap stop_server EXIT
# The server writes its display number once it accepts clients. One that neither does so
# nor ends within a minute is as good as one that did not start.
server_deadline=$((SECONDS + 60))
until [ -s "$display_file" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$server_deadline" ]; then
    echo "Xvfb did not start:" >&2
    cat "$display_file.log" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$display_file")"

export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's software driver is unloaded when SDL shuts down, and the leak checker then cannot
# tell whose its few small allocations are. Kept loaded, the suppression file names it. The
# sanitizer runtime must stay first among the preloaded libraries. Only the test and what it
# starts get it: the driver pulls in the whole of LLVM, which would cost every other command
# here a tenth of a second to load.
preload=
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
  asan=
  if readelf -d "$1" 2>/dev/null | grep -q 'NEEDED.*libasan'; then
    asan=$(ldd "$1" 2>/dev/null | awk '/libasan/ {print $3}')
  fi
  preload="${asan:+$asan:}$driver"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A test that hangs would be killed by CTest without a word. Shortly before CTest's limit the
# stacks of the test and of every process it started are printed, then the test is ended.
watchdog_seconds=${QV_TEST_WATCHDOG_SECONDS:-540}
print_stacks() {
  local pid
  for pid in "$1" $(pgrep -P "$1"); do
    echo "=== stacks of $(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null) (pid $pid) ===" >&2
    gdb -batch -nx -p "$pid" -ex "thread apply all bt" 2>/dev/null | grep -E '^(#|Thread)' >&2
  done
}
LD_PRELOAD="$preload" "$here/run-test.sh" "$@" &
test_pid=$!
# The watchdog sleeps apart from CTest's pipes, so that CTest does not wait for its sleep
# once the test has ended.
(
  sleep "$watchdog_seconds" </dev/null >/dev/null 2>&1
  echo "The test ran for ${watchdog_seconds} s: stopped." >&2
  print_stacks "$test_pid"
  kill -KILL "$test_pid"
) &
watchdog=$!
wait "$test_pid"
status=$?
kill $(pgrep -P "$watchdog") "$watchdog" 2>/dev/null
exit "$status"
