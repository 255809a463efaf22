#!/usr/bin/env bash
# Reads back with the field's tools what the burn-thread tests left in the
# output folder:
#   dvd/        a DVD folder, its image and the DVD-R it was burned to:
#               lsdvd -x, dvdunauthor and ffprobe on each VOB read the
#               folder; xorriso and 7z read the image and the disc, whose
#               VIDEO_TS equals the folder's and which carry the extra file;
#   vcd/, svcd/ Video CD and SVCD images and the CD-R: vcd-info reads them,
#               vcdxrip rips their tracks, ffprobe reads the tracks.
# Usage: readback.sh <wine-exec.sh> <bin folder> <output folder>
set -u
wine_exec=$1 bin=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }
bincue() { "$wine_exec" "$bin/ImageBinCue.exe" "$@" </dev/null; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ----------------------------------------------------------------- DVD
check_dvd_folder() {  # <name> <folder> <titles at least> <chapters of title 1> <menus: 1 or 0>
    local name=$1 dvd=$2 want=$3 firstChapters=$4 menus=$5
    [ -f "$dvd/VIDEO_TS/VIDEO_TS.IFO" ] || { fail "$name: no VIDEO_TS.IFO"; return; }
    [ -d "$dvd/AUDIO_TS" ] || fail "$name: no AUDIO_TS"
    lsdvd -x "$dvd" >"$tmp/$name.lsdvd" 2>"$tmp/$name.lsdvd.err" || fail "$name: lsdvd: $(tail -3 "$tmp/$name.lsdvd.err")"
    local titles
    titles=$(grep -c '^Title: ' "$tmp/$name.lsdvd")
    [ "$titles" -ge "$want" ] || fail "$name: lsdvd lists $titles titles, fewer than $want"
    # Chapters of the first title, as the play list has them.
    local chapters
    chapters=$(awk '/^Title: /{cur=$2+0} /^\tChapter: /{if (cur==1) n++} END{print n+0}' "$tmp/$name.lsdvd")
    [ "$chapters" = "$firstChapters" ] || fail "$name: title 1 has $chapters chapters, not $firstChapters"
    mkdir -p "$tmp/$name.unauthor"
    (cd "$tmp/$name.unauthor" && dvdunauthor "$dvd" >../$name.unauthor.log 2>&1) \
        || fail "$name: dvdunauthor: $(tail -3 "$tmp/$name.unauthor.log")"
    if [ "$menus" = 1 ]; then
        grep -q '<menus' "$tmp/$name.unauthor/dvdauthor.xml" 2>/dev/null || fail "$name: dvdunauthor found no menus"
    fi
    local vob probe
    for vob in "$dvd"/VIDEO_TS/*.VOB; do
        probe=$tmp/$name.$(basename "$vob").probe
        ffprobe -v error -show_streams "$vob" >"$probe" 2>&1 || fail "$name: ffprobe $(basename "$vob")"
        grep -q "^codec_name=mpeg2video" "$probe" || fail "$name: ffprobe $(basename "$vob"): $(head -2 "$probe")"
    done
}

check_dvd_copy() {  # <name> <image or disc> <folder> <extra file name>
    local name=$1 img=$2 dvd=$3 extra=$4
    local x=$tmp/$name.x
    mkdir -p "$x"
    xorriso -indev "$img" -osirrox on -extract / "$x" >"$tmp/$name.xorriso" 2>&1 \
        || { fail "$name: xorriso: $(tail -3 "$tmp/$name.xorriso")"; return; }
    local f
    for f in "$dvd"/VIDEO_TS/*; do
        cmp -s "$f" "$x/VIDEO_TS/$(basename "$f")" || fail "$name: VIDEO_TS/$(basename "$f") differs from the folder's"
    done
    [ -f "$x/$extra" ] || fail "$name: the extra file $extra is missing"
    7z l "$img" >"$tmp/$name.7z" 2>&1 || fail "$name: 7z: $(tail -3 "$tmp/$name.7z")"
    grep -q "VIDEO_TS.IFO" "$tmp/$name.7z" || fail "$name: 7z lists no VIDEO_TS.IFO"
}

if [ -d "$out/dvd" ]; then
    check_dvd_folder dvd "$out/dvd/folder" 3 3 1
    # The image sequence (title 3): three pictures of one second each.
    length=$(awk '/^Title: 03/{print $4}' "$tmp/dvd.lsdvd" | tr -d ',')
    case "$length" in 00:00:02.9*|00:00:03.0*) ;; *) fail "dvd: the image sequence lasts $length, not 3 s" ;; esac
    # The menus' buttons: main menu 3 + 2, chapter menu 4 + 2.
    buttons=$(grep -c '<button' "$tmp/dvd.unauthor/dvdauthor.xml")
    [ "$buttons" -ge 10 ] || fail "dvd: dvdunauthor finds $buttons buttons"
    check_dvd_copy dvd-image "$out/dvd/disc.iso" "$out/dvd/folder" readme.txt
    check_dvd_copy dvd-disc "$out/dvd/disc-E.img" "$out/dvd/folder" readme.txt
else
    fail "the DVD test left nothing"
fi
# The wizard page's folder (one title of two chapters, no menus) and the
# motion menus' (two titles of one chapter).
check_dvd_folder wizard-dvd "$out/wizard-dvd/folder" 1 2 0
check_dvd_folder motion "$out/motion/folder" 2 1 1
# Still menu pages with 4 s of music: the menu carries the sound, and each
# of its two pages lasts the music's 100 PAL frames (each page's clock
# starts at 0).
check_dvd_folder still-music "$out/still-music/folder" 1 1 1
menu=$out/still-music/folder/VIDEO_TS/VIDEO_TS.VOB
if [ -f "$menu" ]; then
    ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$menu" 2>/dev/null | grep -q audio \
        || fail "still-music: the menu has no sound"
    frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 \
             "$menu" 2>/dev/null | tr -d ',')
    [ "$frames" = 200 ] || fail "still-music: the menu's two pages have $frames frames, not 2 x 100"
fi

# ------------------------------------------------------- Video CD, SVCD
check_vcd() {  # <name> <image .ixa> <kind VCD|SVCD>
    local name=$1 img=$2 kind=$3
    [ -f "$img" ] || { fail "$name: no image $img"; return; }
    local cue=$tmp/$name.cue disc=$tmp/$name.bin
    bincue bin "$(win "$img")" "$(win "$cue")" "$(win "$disc")" >/dev/null 2>&1 || { fail "$name: no BIN/CUE"; return; }
    (cd "$tmp" && vcd-info -B --cue-file="$cue" >"$tmp/$name.info" 2>&1) || fail "$name: vcd-info: $(tail -3 "$tmp/$name.info")"
    grep -qi "$kind" "$tmp/$name.info" || fail "$name: vcd-info does not call it $kind"
    local r=$tmp/$name.rip
    mkdir -p "$r"
    (cd "$r" && vcdxrip --cue-file="$cue" --output-file=rip.xml >rip.log 2>&1) || fail "$name: vcdxrip: $(tail -3 "$r/rip.log")"
    local tracks=0 t
    for t in "$r"/avseq*.mpg; do
        [ -f "$t" ] || continue
        ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$t" 2>/dev/null | grep -q "mpeg[12]video" \
            || fail "$name: ffprobe finds no video in $(basename "$t")"
        tracks=$((tracks + 1))
    done
    [ "$tracks" -ge 2 ] || fail "$name: vcdxrip gave $tracks tracks"
    rm -f "$disc"
}
for kind in vcd svcd; do
    [ -d "$out/$kind" ] || { fail "the $kind test left nothing"; continue; }
    upper=$(echo "$kind" | tr a-z A-Z)
    check_vcd "$kind-image" "$out/$kind/disc.ixa" "$upper"
    check_vcd "$kind-disc" "$out/$kind/disc-F.img.ixa" "$upper"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all outputs read back"
