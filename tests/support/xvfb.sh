#!/usr/bin/env bash
# Starts or stops the X server the display tests share. The display number goes into
# <dir>/xvfb.display, where with-display.sh finds it.
set -euo pipefail
action=$1
dir=$2
mkdir -p "$dir"
case "$action" in
  start)
    "$0" stop "$dir" || true
    rm -f "$dir/xvfb.display"
    # Detached from CTest's pipes, or CTest would wait for the server to end. Without
    # -noreset the server resets whenever its last client leaves, and a test that connects
    # right then is refused.
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
      3>"$dir/xvfb.display.new" >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
      if [ -s "$dir/xvfb.display.new" ]; then
        mv "$dir/xvfb.display.new" "$dir/xvfb.display"
        exit 0
      fi
      sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$dir/xvfb.pid" ]; then
      kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
      rm -f "$dir/xvfb.pid" "$dir/xvfb.display"
    fi
    ;;
esac
