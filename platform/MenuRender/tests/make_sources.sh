#!/usr/bin/env bash
# Makes the sources the menu renderer's tests read, with the distribution's
# ffmpeg: a background video whose first frame is red and the rest blue
# (MPEG-2, PAL), and a file that only pretends to be a video.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
ffmpeg -v error -y -filter_complex \
  "color=c=red:s=720x576:r=25:d=0.04[a];color=c=blue:s=720x576:r=25:d=1.96[b];[a][b]concat=n=2:v=1:a=0,format=yuv420p" \
  -c:v mpeg2video -b:v 4M -g 12 -bf 0 -f vob redfirst.mpg
printf 'this is no video at all\n' > notavideo.mpg
