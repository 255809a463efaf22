#!/usr/bin/env bash
# Makes a PC picture disc's folder, laid out as the picture-disc writer
# lays it out, from a fixture show made here with the distribution's
# encoder: three photos (one with a caption, one coming in by a
# cross-fade), a video clip with its own sound, a slide whose photo is
# missing, and a sound section under the whole show (6 s in all).
#   make_disc.sh <bin folder> <disc folder>
set -euo pipefail
bin="$1"
disc="$2"
if [ -d "$disc" ]; then chmod -R u+w "$disc"; rm -rf "$disc"; fi
mkdir -p "$disc/Media" "$disc/Talix/Talix.dat" "$disc/Talix/fio" "$disc/Talix/vio"
media="$disc/Media"

photo() {  # <output> <pattern>
  ffmpeg -v error -f lavfi -i "$2" -frames:v 1 -q:v 2 "$1"
}
photo "$media/harbour.jpg" "testsrc2=size=1024x768:rate=1"
photo "$media/field.jpg" "mandelbrot=size=1024x768:rate=1"
photo "$media/portrait.jpg" "smptehdbars=size=768x1024:rate=1"
# The clip moves 8 pixels a frame, so that a held picture shows whether it
# stood still.
ffmpeg -v error -f lavfi -i "nullsrc=s=352x288:r=25,format=rgb24,geq=r='128+100*sin((X+N*8)/40)':g='128+90*cos(Y/30)':b='128+80*sin((X+Y)/50+N/5)'" \
       -f lavfi -i "sine=frequency=660:sample_rate=44100" \
       -t 2 -c:v mpeg1video -b:v 1500k -c:a mp2 -b:a 192k -f mpeg "$media/clip.mpg"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100" -t 8 -ac 2 "$media/music.wav"

# The show as the disc carries it: bare names beside it.
printf '%s\r\n' "TalixSlideShow 1" "Data 1" \
  "Item" "Kind 0" "File harbour.jpg" "Duration 1.5" "Caption Harbour at dawn" "End" \
  "Item" "Kind 0" "File field.jpg" "Duration 1" "Transition 1 0.5" "End" \
  "Item" "Kind 1" "File clip.mpg" "Duration 1.5" "End" \
  "Item" "Kind 0" "File lost.jpg" "Duration 1" "End" \
  "Item" "Kind 0" "File portrait.jpg" "Duration 1" "End" \
  "Sound" "Start 0" "File music.wav" "End" >"$media/AutoSlideShow.sls"

cp "$bin/sliderunner.exe" "$disc/"
printf '%s\r\n' "[autorun]" "open=SlideRunner.exe" "icon=SlideRunner.exe" >"$disc/autorun.inf"
for f in SnvSlide.dll Q32VIDEO.dll; do cp "$bin/$f" "$disc/Talix/"; done
printf '%s\r\n' "[Info]" "Name=Talix PhotoAlbum" "Version=3.0" "AppIni=slideview.ini" >"$disc/Talix/q32comm.ini"
printf '%s\r\n' "[VIODRIVER]" "TalixVideoPlay=0" "TalixAudioPlay=0" >"$disc/Talix/Talix.dat/snv.ini"
