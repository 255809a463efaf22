#!/usr/bin/env bash
# Pictures of q32File's tests, one of each kind, made by the distribution's
# ffmpeg; "gif-named.jpg" is the GIF under a JPEG's name.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
for ext in gif tif jpg png bmp; do
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=64x48:rate=1" -frames:v 1 "picture.$ext"
done
cp picture.gif gif-named.jpg
echo "not a picture" > notes.txt
touch done
