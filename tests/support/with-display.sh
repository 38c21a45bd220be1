#!/usr/bin/env bash
# Runs a test program on the shared X server, with Mesa's software OpenGL and sound going
# to a wave file instead of a device.
dir=$1
shift
if [ -s "$dir/xvfb.display" ]; then
  export DISPLAY=":$(head -n1 "$dir/xvfb.display")"
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QVPLAYER_NO_DIALOGS=1
exec "$@"
