#!/usr/bin/env bash
# Installs every Debian package the player and its tests need. Safe to run again:
# packages that are already installed are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git python3
  clang lld libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev
  libsdl2-dev
  # The player ends itself through Xlib when its display goes away.
  libx11-dev
  libglew-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libglm-dev
  liblua5.1-0-dev
  libxml2-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev
  libopenal-dev libsndfile1-dev libopenmpt-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libassimp-dev
  xvfb xauth xdotool libxdamage-dev gdb
  # The X core fonts that SDL's message box draws with: without them no box shows.
  xfonts-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
