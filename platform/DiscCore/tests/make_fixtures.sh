#!/usr/bin/env bash
# Clips of the disc model's tests, made by the distribution's ffmpeg: a DVD
# compliant MPEG-2 program stream, a Video CD compliant MPEG-1 system stream,
# an AVI that must be converted and that AVI converted at the DVD rate the
# estimate counts; frame 10 of the MPEG-2 clip as ffmpeg decodes it (24-bit
# rows from the top) and what ffprobe says of each clip (NAME.probe).
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -v error -y "$@"; }
tone() { echo "sine=frequency=$1:sample_rate=$2:duration=$3"; }

ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=3" -f lavfi -i "$(tone 440 48000 3)" \
   -c:v mpeg2video -aspect 4:3 -b:v 5M -maxrate 8M -bufsize 1835k -bf 2 -g 12 -c:a mp2 -b:a 192k -ac 2 -f dvd dvd.mpg
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=2" -f lavfi -i "$(tone 440 44100 2)" -target pal-vcd -aspect 4:3 vcd.mpg
ff -f lavfi -i "testsrc2=size=192x144:rate=25:duration=2" -f lavfi -i "$(tone 440 22050 2)" \
   -c:v msvideo1 -c:a pcm_s16le -ac 2 -f avi clip.avi
ff -i clip.avi -s 720x576 -c:v mpeg2video -b:v 6000k -minrate 6000k -maxrate 6000k -bufsize 1835k \
   -c:a mp2 -ar 48000 -b:a 192k -f dvd clip-converted.mpg
ff -i dvd.mpg -vf "select=eq(n\,10)" -frames:v 1 -f rawvideo -pix_fmt bgr24 dvd-frame10.rgb
for f in dvd.mpg vcd.mpg clip.avi; do
  ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=width,height,r_frame_rate,nb_read_frames \
          -of default=nw=1 "$f" > "$f.probe"
done
touch done
