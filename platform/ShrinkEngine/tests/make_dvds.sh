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

# "film": what users shrink, small: title set 1 holds two extras (noisy,
# at a high rate), title set 2 the main title of three chapters with two
# audio streams and a sub-picture stream, and a menu; the disc menu leads
# to the main title.  Each shrink branch is reached by its target size.
ffmpeg -v error -f lavfi -i "testsrc2=size=720x576:rate=25,noise=alls=12:allf=t" \
       -f lavfi -i sine=frequency=440:sample_rate=48000 -f lavfi -i sine=frequency=880:sample_rate=48000 \
       -map 0:v -map 1:a -map 2:a -t 6 -target pal-dvd -b:v 5000k -maxrate 8000k film.mpg
convert -size 720x576 xc:transparent +antialias -fill white -stroke black -strokewidth 4 \
        -draw "rectangle 120,470 600,520" -type PaletteMatte -colors 3 subtitle.png
cat > subtitle.xml <<'XML'
<subpictures format="PAL"><stream><spu start="00:00:01.00" end="00:00:04.00" image="subtitle.png"/></stream></subpictures>
XML
spumux -s 0 subtitle.xml <film.mpg >film-sub.mpg 2>/dev/null
ffmpeg -v error -f lavfi -i "testsrc=size=720x576:rate=25,noise=alls=60:allf=t+u" -f lavfi -i sine=frequency=330:sample_rate=48000 \
       -t 3 -target pal-dvd -b:v 7000k -maxrate 9000k -minrate 0 film-extra.mpg
cat > film.xml <<'XML'
<dvdauthor dest="film">
  <vmgm>
    <menus><pgc><vob file="menu.mpg"/><pre>if (g1 eq 5) jump title 1;</pre><post>jump title 3;</post></pgc></menus>
  </vmgm>
  <titleset>
    <titles>
      <pgc><vob file="film-extra.mpg"/><post>call vmgm menu 1;</post></pgc>
      <pgc><vob file="film-extra.mpg"/><post>call vmgm menu 1;</post></pgc>
    </titles>
  </titleset>
  <titleset>
    <menus><pgc><vob file="menu.mpg"/><post>jump title 1;</post></pgc></menus>
    <titles>
      <audio lang="en"/><audio lang="fr"/><subpicture lang="en"/>
      <pgc><vob file="film-sub.mpg" chapters="0,0:02,0:04"/><post>call vmgm menu 1;</post></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x film.xml >/dev/null 2>&1
rm -f extra.mpg main.mpg menu.mpg film.mpg film-sub.mpg film-extra.mpg subtitle.png subtitle.xml two.xml one.xml \
      menu.xml film.xml

# "recode.m2v": a second of interlaced MPEG-2 with B pictures, coded with
# the less common tools (field DCT, the alternate scan, intra table one,
# the non-linear quantiser, 9-bit DC, a matrix of its own), for the
# re-quantiser and the picture re-coder.
matrix=$(seq 0 63 | awk '{ print 8 + int($1 / 8) * 3 + ($1 % 8) * 2 }' | paste -sd,)
ffmpeg -v error -f lavfi -i "testsrc2=size=720x576:rate=25,noise=alls=12:allf=t" -t 1 -c:v mpeg2video -b:v 6000k \
       -maxrate 9000k -bufsize 1835008 -g 12 -bf 2 -flags +ilme+ildct -intra_vlc 1 -alternate_scan 1 \
       -non_linear_quant 1 -qmax 28 -dc 9 -intra_matrix "$matrix" -f mpeg2video recode.m2v
# "recode.m1v": a second of MPEG-1 at the DVD's 352 x 288, with B pictures.
ffmpeg -v error -f lavfi -i "testsrc2=size=352x288:rate=25,noise=alls=12:allf=t" -t 1 -c:v mpeg1video -b:v 1800k \
       -g 12 -bf 2 -f mpeg1video recode.m1v

mkdir -p data/docs
echo "not a video DVD" >data/docs/readme.txt
