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
# Mesa's software driver is unloaded when SDL shuts down, and the leak checker then cannot
# tell whose its few small allocations are. Kept loaded, the suppression file names it. The
# sanitizer runtime must stay first among the preloaded libraries.
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
  asan=$(ldd "$1" 2>/dev/null | awk '/libasan/ {print $3}')
  export LD_PRELOAD="${asan:+$asan:}$driver"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec "$here/run-test.sh" "$@"
