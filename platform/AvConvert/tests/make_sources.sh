#!/usr/bin/env bash
# Makes the sources the conversion manager's tests read, with the
# distribution's ffmpeg: streams that DVD, Video CD and SVCD take as they
# are, streams of the wrong size, rate or sound, an AVI, a picture, a
# recording in 2048-byte packs with closed groups of 10 pictures, and a
# file that only pretends to be a video.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -v error -y "$@"; }
pal() { echo "testsrc2=size=$1:rate=25:duration=${2:-2}"; }
ntsc() { echo "testsrc2=size=$1:rate=30000/1001:duration=${2:-2}"; }
tone() { echo "sine=frequency=440:sample_rate=$1:duration=${2:-2}"; }

ff -f lavfi -i "$(pal 720x576)" -f lavfi -i "$(tone 48000)" -target pal-dvd -c:a mp2 -b:a 192k -aspect 4:3 \
   dvd-pal.mpg
ff -f lavfi -i "$(ntsc 720x480)" -f lavfi -i "$(tone 48000)" -target ntsc-dvd -c:a mp2 -b:a 192k -aspect 4:3 \
   dvd-ntsc-mp2.mpg
ff -f lavfi -i "$(pal 352x288)" -f lavfi -i "$(tone 44100)" -target pal-vcd -s 352x288 -aspect 4:3 vcd-pal.mpg
ff -f lavfi -i "$(ntsc 480x480)" -f lavfi -i "$(tone 44100)" -target ntsc-svcd -s 480x480 -aspect 4:3 svcd-ntsc.mpg
ff -f lavfi -i "$(pal 640x480)" -f lavfi -i "$(tone 48000)" -c:v mpeg2video -b:v 4M -g 12 -c:a mp2 -ar 48000 \
   -aspect 4:3 -f vob wrong-size.mpg
ff -f lavfi -i "testsrc2=size=720x576:rate=24:duration=2" -f lavfi -i "$(tone 48000)" -c:v mpeg2video -b:v 5M \
   -g 12 -c:a ac3 -ar 48000 -aspect 4:3 -f dvd wrong-rate.mpg
ff -f lavfi -i "$(pal 192x144)" -f lavfi -i "$(tone 44100)" -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 2 \
   -f avi clip.avi
ff -f lavfi -i "testsrc2=size=320x240" -frames:v 1 still.png
ff -f lavfi -i "$(pal 720x576 4)" -f lavfi -i "$(tone 48000 4)" -c:v mpeg2video -b:v 4M -g 10 -bf 2 -flags +cgop \
   -sc_threshold 1000000000 -c:a mp2 -ar 48000 -aspect 4:3 -f dvd recording.mpg
printf 'this is no video at all\n' > notavideo.mpg
