#!/usr/bin/env bash
# Pictures of BufLib's tests as raw 24-bit rows from the top (R G B), made by
# the distribution's ffmpeg: a 1024x768 and a 352x288 picture, and ffmpeg's
# bilinear scaler's results for 1024x768 -> 800x600 and 352x288 -> 704x576.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -v error -y "$@"; }
flags="bilinear+accurate_rnd+full_chroma_int+full_chroma_inp"
ff -f lavfi -i "testsrc2=size=1024x768:rate=1,gblur=sigma=1.5" -frames:v 1 -f rawvideo -pix_fmt rgb24 big.rgb
ff -f lavfi -i "testsrc2=size=352x288:rate=1,gblur=sigma=1" -frames:v 1 -f rawvideo -pix_fmt rgb24 small.rgb
ff -f rawvideo -pix_fmt rgb24 -s 1024x768 -i big.rgb -vf "scale=800:600:flags=$flags" -f rawvideo -pix_fmt rgb24 big-800x600.rgb
ff -f rawvideo -pix_fmt rgb24 -s 352x288 -i small.rgb -vf "scale=704:576:flags=$flags" -f rawvideo -pix_fmt rgb24 small-704x576.rgb
touch done
