#!/usr/bin/env bash
# Makes the DVD folders the runtime player's tests play, with the
# distribution's encoder and authoring tool:
#   "two": one title set of two titles (4 s with chapters at 0 and 2 s,
#          3 s with chapters at 0 and 1.2 s), MPEG-1 layer II sound, closed
#          groups; frame_NNNN.ppm: ffmpeg's picture of the title set's frame
#          NNNN, for every group start of the first title.
#   "odd": title 1 with AC3 sound, title 2 whose VOB is damaged (zeros),
#          title 3 a sound one.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# Smooth pictures that move 8 pixels a frame, so that a scaled copy
# compares closely and a neighbouring frame does not.
smooth() {  # <seconds> <hue shift> <output>
  ffmpeg -v error -f lavfi -i "nullsrc=s=720x576:r=25,format=rgb24,geq=r='128+100*sin((X+N*8)/60)':g='128+90*cos((Y+$2)/45)':b='128+80*sin((X+Y)/90+N/9)'" \
         -f lavfi -i "sine=frequency=440:sample_rate=48000" -t "$1" -target pal-dvd -c:a mp2 -b:a 192k \
         -bf 2 -flags +cgop -sc_threshold 1000000000 -b:v 5000k "$3"
}
smooth 4 0 t1.mpg
smooth 3 200 t2.mpg
cat > two.xml <<'XML'
<dvdauthor dest="two">
  <vmgm/>
  <titleset>
    <titles>
      <pgc><vob file="t1.mpg" chapters="0,0:02"/></pgc>
      <pgc><vob file="t2.mpg" chapters="0,0:01.200"/></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x two.xml >/dev/null 2>&1
# ffmpeg's pictures of the groups' first frames in the first title.
vob=two/VIDEO_TS/VTS_01_1.VOB
for n in $(ffprobe -v error -select_streams v -show_frames "$vob" | grep '^pict_type=' | grep -n '=I' | cut -d: -f1); do
  n=$((n - 1))
  [ "$n" -lt 100 ] || break
  ffmpeg -v error -i "$vob" -vf "select='eq(n\,$n)'" -vsync 0 -frames:v 1 "$(printf 'frame_%04d.ppm' "$n")"
done

# "odd": AC3 sound (the encoder's DVD default), a damaged VOB, a sound title.
ffmpeg -v error -f lavfi -i smptebars=size=720x576:rate=25 -f lavfi -i sine=frequency=330:sample_rate=48000 \
       -t 2 -target pal-dvd ac3.mpg
cat > odd.xml <<'XML'
<dvdauthor dest="odd">
  <vmgm/>
  <titleset><titles><pgc><vob file="ac3.mpg"/></pgc></titles></titleset>
  <titleset><titles><pgc><vob file="t2.mpg"/></pgc></titles></titleset>
  <titleset><titles><pgc><vob file="t2.mpg"/></pgc></titles></titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x odd.xml >/dev/null 2>&1
size=$(stat -c %s odd/VIDEO_TS/VTS_02_1.VOB)
head -c "$size" /dev/zero >odd/VIDEO_TS/VTS_02_1.VOB
rm -f t1.mpg t2.mpg ac3.mpg two.xml odd.xml
