#!/usr/bin/env bash
# Runs a test program on the shared X server, with Mesa's software OpenGL and SDL's audio
# on the dummy driver.
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
shift
if [ -s "$dir/xvfb.display" ]; then
  export DISPLAY=":$(head -n1 "$dir/xvfb.display")"
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec "$here/run-test.sh" "$@"
