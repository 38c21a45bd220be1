#!/usr/bin/env bash
# Writes the seed corpora of the picture targets: the small pictures of the decoder tests'
# script (tests/graphics/make_pictures.py) for PNG, GIF and PCX, and JPEG files made by
# cjpeg (Debian package libjpeg-turbo-progs) from small pictures of its own; then the
# damaged pictures that make_damaged_picture_seeds.py makes from them.
#
#   fuzz/make_picture_seeds.sh
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 ../tests/graphics/make_pictures.py "$work/pictures"

copy_small() {
  local extension=$1 target=corpus/$2
  mkdir -p "$target"
  find "$work/pictures" -name "*.$extension" -size -2k -exec cp {} "$target/" \;
}
copy_small png png_picture_fuzz
copy_small gif gif_picture_fuzz
copy_small pcx pcx_picture_fuzz

# A binary PPM (P6) or PGM (P5) of width x height with a colour ramp.
ramp() {
  python3 - "$@" <<'PY'
import sys
kind, width, height, path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
channels = 3 if kind == "P6" else 1
pixels = bytes((x * 37 + y * 11 + c * 90) % 256
               for y in range(height) for x in range(width) for c in range(channels))
with open(path, "wb") as f:
    f.write(b"%s\n%d %d\n255\n" % (kind.encode(), width, height) + pixels)
PY
}
jpeg=corpus/jpeg_picture_fuzz
mkdir -p "$jpeg"
ramp P6 16 8 "$work/rgb.ppm"
ramp P5 9 7 "$work/grey.pgm"
cjpeg -quality 75 -outfile "$jpeg/baseline.jpg" "$work/rgb.ppm"
cjpeg -progressive -outfile "$jpeg/progressive.jpg" "$work/rgb.ppm"
cjpeg -sample 1x1 -optimize -outfile "$jpeg/no-subsampling.jpg" "$work/rgb.ppm"
cjpeg -restart 1 -outfile "$jpeg/restarts.jpg" "$work/rgb.ppm"
cjpeg -arithmetic -outfile "$jpeg/arithmetic.jpg" "$work/rgb.ppm"
cjpeg -grayscale -outfile "$jpeg/grey.jpg" "$work/grey.pgm"
python3 make_damaged_picture_seeds.py corpus
