#!/bin/bash
# Builds Video CDs and Super Video CDs, PAL and NTSC, through the authoring
# core (TxVcdAuthor, from a description file) and reads them back with the
# field's tools: vcd-info shows the format, the information and entry
# files, the playback lists with every selection's target, the file system
# and the tracks as built; vcdxrip extracts tracks, segments and files,
# which ffprobe and ffmpeg read whole and which equal their sources;
# vcdxbuild, given vcdxrip's description and streams, makes a disc that
# vcd-info describes as ours; the menu stills are the pages drawn (PSNR);
# the disc burned to a virtual CD-R is the image; a cancelled burn and a
# failing one leave the disc blank.
# Usage: vcdcheck.sh <wine-exec.sh> <bin folder> <work folder>
set -u
wine_exec=$1 bin=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }
author() { "$wine_exec" "$bin/TxVcdAuthor.exe" "$@" </dev/null; }
bincue() { "$wine_exec" "$bin/ImageBinCue.exe" "$@" </dev/null; }

rm -rf "$out"
mkdir -p "$out"

# Sources of one format: a video to code (any MPEG-2) with its sound, a compliant stream
# as ffmpeg makes it for the disc, pictures, two menu pages drawn as
# buttons on a gradient, music, extra files.
sources() {  # <folder> <kind> <tv>
    local dir=$1 kind=$2 tv=$3 size rate
    mkdir -p "$dir/docs"
    case $kind-$tv in
    vcd-pal) size=352x288 ;;
    vcd-ntsc) size=352x240 ;;
    svcd-pal) size=480x576 ;;
    svcd-ntsc) size=480x480 ;;
    esac
    [ "$tv" = pal ] && rate=25 || rate=30000/1001
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=320x240:rate=$rate" -t 2 -c:v mpeg2video -q:v 3 \
        -f vob "$dir/video.mpg"
    # PAL: in packs of 2048 bytes, re-multiplexed; NTSC: in the disc's
    # packs already, carried pack for pack.  The PAL Video CD's is NTSC.
    local packets= stv=$tv ssize=$size srate=$rate
    [ "$tv" = pal ] && packets="-packetsize 2048"
    [ "$kind-$tv" = vcd-pal ] && stv=ntsc ssize=352x240 srate=30000/1001
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=$ssize:rate=$srate" -f lavfi \
        -i "sine=frequency=660:sample_rate=44100" -t 2.5 -target "$stv-$kind" -aspect 4:3 $packets "$dir/source.mpg"
    local i
    for i in 1 2 3; do
        ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=1" -frames:v 1 -vf "hue=h=$((i * 70))" \
            "$dir/pic$i.ppm"
    done
    local w=${size%x*} h=${size#*x}
    convert -size "$size" gradient:'#203060-#101828' -fill '#4060A0' \
        -draw "rectangle $((w / 8)),$((h / 8)) $((w * 7 / 8)),$((h / 4))" \
        -draw "rectangle $((w / 8)),$((h * 3 / 8)) $((w * 7 / 8)),$((h / 2))" \
        -draw "rectangle $((w / 8)),$((h * 5 / 8)) $((w * 7 / 8)),$((h * 3 / 4))" -depth 8 "$dir/page1.ppm"
    convert -size "$size" gradient:'#603020-#281810' -fill '#C08040' \
        -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),$((h / 4))" -depth 8 "$dir/page2.ppm"
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=523:sample_rate=44100" -t 2 -ac 2 "$dir/music.wav"
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=330:sample_rate=48000" -t 2 -ac 2 "$dir/tone.wav"
    echo "read me first" >"$dir/readme.txt"
    head -c 70000 /dev/urandom >"$dir/docs/data.bin"
    echo "a note" >"$dir/docs/note.txt"
    echo "a file with a long name" >"$dir/docs/A longer file name.txt"
}

# The disc: a first play, three titles with two chapters each (coded from a
# video, re-multiplexed from ffmpeg's stream, pictures held with music), two
# menu pages (the first with music, the second too on NTSC discs), repeat,
# extra files; a PAL Video CD's extra files with their own names in a Joliet
# tree, an NTSC Video CD's pages as high-resolution stills, an NTSC SVCD's
# coded titles at half width and lower rates.
describe() {  # <file> <kind> <tv> <frames of a group of the stream>
    local choices= music2=
    [ "$3" = ntsc ] && music2=tone.wav
    [ "$2-$3" = vcd-pal ] && choices="joliet yes"
    [ "$2-$3" = vcd-ntsc ] && choices="hires-menus yes"
    [ "$2-$3" = svcd-ntsc ] && choices="svcd 352 1500000 128000"
    cat >"$1" <<EOF
kind $2
tv $3
$choices
album TALIX_$(echo $2 | tr a-z A-Z)
label $(echo "$2_$3" | tr a-z A-Z)
repeat yes
firstplay
  still pic3.ppm 50
title
  video video.mpg 50
  sound tone.wav
  chapter 25
  after menu
title
  stream source.mpg
  chapter $4
  after next
title
  still pic1.ppm 25
  still pic2.ppm 25 chapter
  sound music.wav
  after stop
page page1.ppm music.wav
  select play 1
  select play 2
  select play 3
  select page 2
  next 2
page page2.ppm $music2
  select play 1 2
  select play 2 2
  select play 3 2
  select page 1
  previous 1
extra readme.txt
extra docs
extra-in MORE readme.txt
EOF
}

expect() {  # <file> <kind> <tv>
    local pal=false hires=false music2=true standard=VCD mpeg=MPEGAV cdi=\"CDI\",
    [ "$3" = pal ] && pal=true music2=false
    [ "$2-$3" = vcd-ntsc ] && hires=true
    # The TV system of each track: the first play, the three titles.
    local flags=0000
    [ "$3" = pal ] && flags=1111
    [ "$2-$3" = vcd-pal ] && flags=1101
    [ "$2" = svcd ] && standard=SVCD mpeg=MPEG2 cdi=
    cat >"$1" <<EOF
{"kind": "$2", "pal": $pal, "album": "TALIX_$(echo $2 | tr a-z A-Z)", "tracks": 4, "pal_flags": "$flags", "hires": $hires, "firstplay": true, "repeat": true,
 "entries": [1, 2, 2, 2], "chapter_entries": [[1, 2], [3, 4], [5, 6]], "after": ["menu", "next", "stop"],
 "pages": [{"music": true, "next": 2, "select": [{"title": 1}, {"title": 2}, {"title": 3}, {"page": 2}]},
           {"music": $music2, "prev": 1, "select": [{"title": 1, "chapter": 2}, {"title": 2, "chapter": 2},
                                                  {"title": 3, "chapter": 2}, {"page": 1}]}],
 "files": [$cdi "EXT", "$mpeg", "SEGMENT", "$standard", "README.TXT", "DOCS", "DATA.BIN", "NOTE.TXT", "MORE"]}
EOF
}

fkey() {  # <world folder> <key>: the value of recorder F's key
    python3 - "$1/world.ini" "$2" <<'PY'
import configparser, sys
ini = configparser.ConfigParser(strict=False, interpolation=None)
ini.optionxform = str
ini.read(sys.argv[1])
print(next((s.get(sys.argv[2], "") for s in ini.values() if s.get("Letter") == "F"), ""))
PY
}

world() {  # <folder>: the default world, a CD writer F with a blank CD-R
    rm -rf "$1"
    mkdir -p "$1"
    export TXENGINE_WORLD
    TXENGINE_WORLD=$(win "$1")
}

for kind in vcd svcd; do
    for tv in pal ntsc; do
        name=$kind-$tv dir=$out/$kind-$tv
        group=15
        [ "$tv" = ntsc ] || [ $name = vcd-pal ] && group=18
        sources "$dir" $kind $tv
        describe "$dir/disc.txt" $kind $tv $group
        expect "$dir/expect.json" $kind $tv
        world "$dir/world"
        if ! author image "$(win "$dir/disc.txt")" "$(win "$dir/disc.ixa")" >"$dir/author.log" 2>&1; then
            fail "$name: TxVcdAuthor: $(tail -3 "$dir/author.log")"
            continue
        fi
        bincue bin "$(win "$dir/disc.ixa")" "$(win "$dir/disc.cue")" "$(win "$dir/disc.bin")" >/dev/null ||
            fail "$name: no BIN/CUE of the image"
        bincue check "$(win "$dir/disc.bin")" >"$dir/check.log" || fail "$name: damaged sectors: $(head -3 "$dir/check.log")"
        # The Joliet tree (the first track's Form 1 data as an ISO image):
        # the extra files' own names beside the standard's.
        python3 -c 'import sys
with open(sys.argv[1], "rb") as f, open(sys.argv[2], "wb") as o:
    for s in iter(lambda: f.read(2352), b""): o.write(s[24:2072])' "$dir/disc.bin" "$dir/track1.iso"
        isoinfo -J -f -i "$dir/track1.iso" >"$dir/joliet.txt" 2>/dev/null
        if [ $name = vcd-pal ]; then
            for f in "/readme.txt" "/docs/A longer file name.txt" "/MORE/readme.txt" "/VCD/INFO.VCD" "/MPEGAV/AVSEQ01.DAT"; do
                grep -qxF "$f" "$dir/joliet.txt" || fail "$name: the Joliet tree has no $f"
            done
        else
            [ -s "$dir/joliet.txt" ] && fail "$name: a Joliet tree nobody asked for"
        fi
        rm -f "$dir/track1.iso"
        python3 "$here/vcdinfo.py" check "$dir/disc.cue" "$dir/expect.json" | sed "s/^FAIL: /FAIL: $name: /" |
            tee "$dir/vcdinfo.log" | grep -q FAIL && failures=$((failures + 1)) && cat "$dir/vcdinfo.log"

        # vcdxrip: every track and segment decodes, files equal their sources.
        mkdir -p "$dir/rip"
        (cd "$dir/rip" && vcdxrip --cue-file=../disc.cue --output-file=rip.xml >rip.log 2>&1) ||
            fail "$name: vcdxrip: $(tail -3 "$dir/rip/rip.log")"
        for f in "$dir"/rip/avseq*.mpg "$dir"/rip/item*.mpg; do
            [ -e "$f" ] || { fail "$name: vcdxrip extracted no streams"; break; }
            ffmpeg -nostdin -v error -xerror -i "$f" -f null - 2>"$f.err" || fail "$name: ffmpeg: $(basename "$f"): $(head -2 "$f.err")"
            ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$f" | grep -q "mpeg[12]video" ||
                fail "$name: ffprobe finds no video in $(basename "$f")"
        done
        [ "$(ls "$dir"/rip/avseq*.mpg 2>/dev/null | wc -l)" = 4 ] || fail "$name: vcdxrip extracted $(ls "$dir"/rip/avseq*.mpg 2>/dev/null | wc -l) tracks"
        # The coded title (track 2): the picture width and sound rate chosen.
        want="$([ $kind = vcd ] && echo 352 || echo 480) 224000"
        [ $name = svcd-ntsc ] && want="352 128000"
        got="$(ffprobe -v error -show_entries stream=width -of default=nw=1:nk=1 -select_streams v "$dir/rip/avseq02.mpg" | head -1) $(
            ffprobe -v error -show_entries stream=bit_rate -of default=nw=1:nk=1 -select_streams a "$dir/rip/avseq02.mpg" | head -1)"
        [ "$got" = "$want" ] || fail "$name: the coded title is $got (width, sound bit/s), not $want"
        cmp -s "$dir/readme.txt" "$dir/rip/_readme.txt" || fail "$name: README.TXT is not its source"
        cmp -s "$dir/docs/data.bin" "$dir/rip/_docs_data.bin" || fail "$name: DOCS/DATA.BIN is not its source"
        cmp -s "$dir/docs/A longer file name.txt" "$dir/rip/_docs_a_longer.txt" || fail "$name: DOCS/A_LONGER.TXT is not its source"
        cmp -s "$dir/readme.txt" "$dir/rip/_more_readme.txt" || fail "$name: MORE/README.TXT is not its source"
        # The menu pages: the stills (at the page's size) are the pages drawn.
        page=1
        for item in $(ls "$dir"/rip/item*.mpg 2>/dev/null); do
            size=$(ffprobe -v error -show_entries stream=width,height -of csv=s=x:p=0 "$dir/page$page.ppm")
            psnr=$(ffmpeg -nostdin -i "$item" -i "$dir/page$page.ppm" -frames:v 1 \
                -lavfi "[0:v]scale=${size/x/:}[still];[still][1:v]psnr" -f null - 2>&1 |
                sed -n 's/.*average:\([0-9.inf]*\).*/\1/p')
            ffmpeg -nostdin -v error -y -i "$item" -frames:v 1 "$out/$name-page$page.png"
            echo "$name: page $page: $psnr dB"
            awk -v p="${psnr:-0}" 'BEGIN{exit !(p == "inf" || p >= 35)}' || fail "$name: page $page is ${psnr:-?} dB from its drawing"
            page=$((page + 1))
        done
        # vcdxbuild from vcdxrip's description makes the same disc.
        (cd "$dir/rip" && vcdxbuild -c re.cue -b re.bin rip.xml >build.log 2>&1) || fail "$name: vcdxbuild: $(tail -3 "$dir/rip/build.log")"
        grep -E "^\+\+ (WARN|ERROR)" "$dir/rip/build.log" | grep -v "timeout" | head -3 | sed "s/^/FAIL: $name: vcdxbuild: /" |
            grep . && failures=$((failures + 1))
        python3 "$here/vcdinfo.py" same "$dir/disc.cue" "$dir/rip/re.cue" | sed "s/^FAIL: /FAIL: $name: rebuilt: /" |
            grep FAIL && failures=$((failures + 1))

        # Burned to the virtual CD-R: the disc keeps the image; a cancelled
        # or failing burn leaves the disc blank.
        author --cancel-at 40 burn-image "$(win "$dir/disc.ixa")" F >/dev/null 2>&1 && fail "$name: a cancelled burn succeeded"
        printf '[Fault1]\nOperation=BurnImage\nDrive=F\nHResult=0x80004005\nAtPercent=50\n' >>"$dir/world/world.ini"
        author burn-image "$(win "$dir/disc.ixa")" F >/dev/null 2>&1 && fail "$name: a failing burn succeeded"
        [ "$(fkey "$dir/world" State)" = blank ] || fail "$name: a cancelled or failed burn left the disc $(fkey "$dir/world" State)"
        ls "$dir/world" | grep -q "^disc-F" && fail "$name: a cancelled or failed burn left $(ls "$dir/world" | grep disc-F)"
        # The build and the burn in one (once), else the image built.
        if [ $name = vcd-pal ]; then
            author burn "$(win "$dir/disc.txt")" F >"$dir/burn.log" 2>&1 || fail "$name: burn: $(tail -2 "$dir/burn.log")"
        else
            author burn-image "$(win "$dir/disc.ixa")" F >"$dir/burn.log" 2>&1 || fail "$name: burn: $(tail -2 "$dir/burn.log")"
            cmp -s "$dir/disc.ixa" "$dir/world/disc-F.img.ixa" || fail "$name: the burned disc keeps another image"
        fi
        fkey "$dir/world" TrackTable | grep -qE "^1/0/[0-9]+/mode2(,1/[0-9]+/[0-9]+/mode2){4}$" ||
            fail "$name: the disc's tracks: $(fkey "$dir/world" TrackTable)"
        bincue bin "$(win "$dir/world/disc-F.img.ixa")" "$(win "$dir/burned.cue")" "$(win "$dir/burned.bin")" >/dev/null ||
            fail "$name: the burned disc keeps no image"
        python3 "$here/vcdinfo.py" same "$dir/disc.cue" "$dir/burned.cue" | sed "s/^FAIL: /FAIL: $name: burned: /" |
            grep FAIL && failures=$((failures + 1))
        rm -f "$dir"/*.bin "$dir"/rip/*.bin "$dir"/world/disc-F.img*
    done
done

echo "$failures failures"
[ "$failures" = 0 ]
