#!/usr/bin/env bash
# Makes the sources the burn-thread tests build discs from, once per run,
# with the distribution's ffmpeg: a PAL DVD stream that DVD-Video takes as
# it is, an AVI to convert, Video CD and SVCD streams, pictures of an image
# sequence and a sound file.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -v error -y "$@"; }
tone() { echo "sine=frequency=$1:sample_rate=$2:duration=${3:-3}"; }

ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=3" -f lavfi -i "$(tone 440 48000)" -target pal-dvd \
   -c:a mp2 -b:a 192k -aspect 4:3 dvd-pal.mpg
ff -f lavfi -i "testsrc2=size=192x144:rate=25:duration=2" -f lavfi -i "$(tone 660 44100 2)" -c:v rawvideo \
   -pix_fmt bgr24 -c:a pcm_s16le -ac 2 -f avi clip.avi
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=3" -f lavfi -i "$(tone 440 44100)" -target pal-vcd \
   -s 352x288 -aspect 4:3 vcd-pal.mpg
ff -f lavfi -i "testsrc2=size=480x576:rate=25:duration=3" -f lavfi -i "$(tone 440 44100)" -target pal-svcd \
   -s 480x576 -aspect 4:3 svcd-pal.mpg
ff -f lavfi -i "testsrc2=size=640x480" -frames:v 1 photo1.jpg
ff -f lavfi -i "smptebars=size=400x300" -frames:v 1 photo2.png
ff -f lavfi -i "mandelbrot=size=300x400" -frames:v 1 -pix_fmt bgr24 photo3.bmp
ff -f lavfi -i "$(tone 523 44100 4)" -ac 2 music.wav
