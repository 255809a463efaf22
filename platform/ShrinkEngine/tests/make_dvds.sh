#!/usr/bin/env bash
# Makes the video DVDs the shrink tests read, with the distribution's
# encoder and authoring tool: "two" has a short extra in title set 1 and
# the longer main title in title set 2; "two.iso" is the same DVD as a disc
# image for a virtual DVD-ROM; "one.iso" a DVD of one title set; "menu"
# (and "menu.iso") the DVD of "two" with menus; "data" is a folder without
# VIDEO_TS.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# The extra: 3 seconds at a high rate; the main title: 6 seconds at a low
# one, so that the main title alone is much smaller than the whole DVD.
ffmpeg -v error -f lavfi -i "testsrc=size=720x576:rate=25,noise=alls=80:allf=t+u" -f lavfi -i sine=frequency=440:sample_rate=48000 \
       -t 3 -target pal-dvd -b:v 8000k -maxrate 9000k -minrate 0 extra.mpg
ffmpeg -v error -f lavfi -i smptebars=size=720x576:rate=25 -f lavfi -i sine=frequency=660:sample_rate=48000 \
       -t 6 -target pal-dvd -b:v 1000k -maxrate 1500k -minrate 0 main.mpg

cat > two.xml <<'XML'
<dvdauthor dest="two">
  <vmgm/>
  <titleset>
    <titles>
      <pgc><vob file="extra.mpg"/></pgc>
    </titles>
  </titleset>
  <titleset>
    <titles>
      <pgc><vob file="main.mpg" chapters="0,0:03"/></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x two.xml >/dev/null 2>&1
genisoimage -quiet -dvd-video -V TWO -o two.iso two

# "one": a single title set of about 3 MB, which no copy without
# re-encoding brings under 1 MB.
cat > one.xml <<'XML'
<dvdauthor dest="one">
  <vmgm/>
  <titleset><titles><pgc><vob file="extra.mpg"/></pgc></titles></titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x one.xml >/dev/null 2>&1
genisoimage -quiet -dvd-video -V ONE -o one.iso one
# "menu": the same two title sets with a menu each and a disc menu (a
# second of colour bars), which the titles call back on their end.
ffmpeg -v error -f lavfi -i smptebars=size=720x576:rate=25 -f lavfi -i sine=frequency=330:sample_rate=48000 \
       -t 1 -target pal-dvd -b:v 1000k menu.mpg
cat > menu.xml <<'XML'
<dvdauthor dest="menu">
  <vmgm>
    <menus><pgc><vob file="menu.mpg"/><post>jump titleset 2 menu;</post></pgc></menus>
  </vmgm>
  <titleset>
    <menus><pgc><vob file="menu.mpg"/><post>jump title 1;</post></pgc></menus>
    <titles><pgc><vob file="extra.mpg"/><post>call vmgm menu 1;</post></pgc></titles>
  </titleset>
  <titleset>
    <menus><pgc><vob file="menu.mpg"/><post>jump title 1;</post></pgc></menus>
    <titles><pgc><vob file="main.mpg" chapters="0,0:03"/><post>call vmgm menu 1;</post></pgc></titles>
  </titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x menu.xml >/dev/null 2>&1
genisoimage -quiet -dvd-video -V MENU -o menu.iso menu
rm -f extra.mpg main.mpg menu.mpg two.xml one.xml menu.xml

mkdir -p data/docs
echo "not a video DVD" >data/docs/readme.txt
