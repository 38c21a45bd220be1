#!/usr/bin/env bash
# Writes the seed corpus of movie_file_fuzz with the project's own movie maker: a short movie
# in each container and codec the player plays, read from a plain file (first byte 0) and the
# first of them from a game file's entry too (first byte 1); and transport streams joined from
# two, whose sound changes its channels where they meet.
#
#   fuzz/make_movie_seeds.sh BUILD_DIR
set -euo pipefail
make_movie=$1/tools/make_movie/qv_make_movie
out=$(cd "$(dirname "$0")" && pwd)/corpus/movie_file_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

seed() {
  local name=$1 selector=$2
  shift 2
  "$make_movie" "$scratch/$name" 0.2 32x24 C83232,3232C8 "$@"
  { printf "\\x$selector"; cat "$scratch/$name"; } > "$out/$name"
}

seed mkv_mpeg4_pcm 00 --format matroska --codec mpeg4
seed entry_mkv_mpeg4_pcm 01 --format matroska --codec mpeg4
seed mp4_h264 00 --format mp4 --codec libx264 --silent
seed avi_mjpeg_pcm 00 --format avi --codec mjpeg
seed ogv_theora 00 --format ogg --codec libtheora --silent
seed webm_vp8 00 --format webm --codec libvpx --silent
seed ts_mpeg2 00 --format mpegts --codec mpeg2video --silent
seed mkv_ffv1 00 --format matroska --codec ffv1 --silent

# Two transport streams one after the other, the second's time going on from the first's.
joined() {
  local name=$1 codec=$2 first=$3 second=$4
  "$make_movie" "$scratch/first.ts" 0.2 32x24 C83232 --format mpegts --codec mpeg2video \
    --audio-codec "$codec" --channels "$first"
  "$make_movie" "$scratch/second.ts" 0.2 32x24 3232C8 --format mpegts --codec mpeg2video \
    --audio-codec "$codec" --channels "$second" --start 0.2
  { printf "\x00"; cat "$scratch/first.ts" "$scratch/second.ts"; } > "$out/$name"
}

joined ts_aac_surround_mono aac 6 1
joined ts_mp2_stereo_mono mp2 2 1
