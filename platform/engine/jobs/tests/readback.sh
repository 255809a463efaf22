#!/bin/bash
# The discs the job services made from the slide-show host's project of two
# shows (slideshowhost_tests HostJobs.*), read back with the field's tools: the Video CD and the Super Video CD
# (image and burned disc) through vcd-info and vcdxrip, every track through
# ffprobe and ffmpeg; the DVD folder through lsdvd -x and ffprobe on every
# VOB; the DVD image and the burned DVD through xorriso and 7-Zip, their
# files equal to the folder's, and every title set where the tables say.
# Usage: readback.sh <gtest-run.sh> <slideshowhost_tests.exe> <wine-exec.sh> <bin folder> <work folder>
set -u
gtest_run=$1 tests=$2 wine_exec=$3 bin=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }
bincue() { "$wine_exec" "$bin/ImageBinCue.exe" "$@" </dev/null; }

rm -rf "$out"
mkdir -p "$out"
DISCJOBS_READBACK_DIR="$(win "$out")" "$gtest_run" "$tests" --gtest_filter='HostJobs.*' \
    >"$out/tests.log" 2>&1 || fail "the jobs: $(tail -5 "$out/tests.log")"
cd "$out" || exit 1

# <stream> <codec> <WxH> <seconds>: ffprobe's codec and size, its length
# within a frame or two, and a whole decode without an error.
stream() {
    local codec size length err=$out/$(echo "$1" | tr / _).err
    codec=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of default=nw=1:nk=1 "$1")
    size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of default=nw=1:nk=1 "$1" |
        paste -sd x)
    [ "$codec" = "$2" ] || fail "$1: codec $codec, not $2"
    [ "$size" = "$3" ] || fail "$1: size $size, not $3"
    length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$1")
    awk -v l="$length" -v s="$4" 'BEGIN { exit !(l > s - 0.2 && l < s + 0.25) }' ||
        fail "$1: $length s, not $4 s"
    ffmpeg -nostdin -v error -xerror -i "$1" -f null - 2>"$err" || fail "$1: ffmpeg: $(head -2 "$err")"
    echo "$1: $codec $size $length s"
}

# The shows last 2.0 and 2.4 seconds.
for kind in vcd svcd; do
    [ "$kind" = vcd ] && codec=mpeg1video size=352x288 type="VCD 2.0" || codec=mpeg2video size=480x576 type=SVCD
    for image in "$kind.ixb" "$kind-disc.ixb"; do
        [ -f "$image" ] || { fail "$image is missing"; continue; }
        name=${image%.ixb}
        bincue bin "$(win "$out/$image")" "$(win "$out/$name.cue")" "$(win "$out/$name.bin")" >/dev/null ||
            { fail "$image: no BIN/CUE"; continue; }
        vcd-info --no-banner --cue-file="$name.cue" >"$name.info" 2>&1 || fail "$name: vcd-info: $(tail -2 "$name.info")"
        grep -q "$type" "$name.info" || fail "$name: vcd-info does not see a $type"
        grep -qi "warn\|error" "$name.info" && fail "$name: vcd-info: $(grep -i -m2 'warn\|error' "$name.info")"
        mkdir -p "$name.rip"
        (cd "$name.rip" && vcdxrip --cue-file="../$name.cue" --output-file=rip.xml >rip.log 2>&1) ||
            fail "$name: vcdxrip: $(tail -3 "$name.rip/rip.log")"
        tracks=$(ls "$name".rip/avseq*.mpg 2>/dev/null | wc -l)
        [ "$tracks" = 2 ] || fail "$name: vcdxrip extracted $tracks tracks, not 2"
        [ -f "$name.rip/avseq01.mpg" ] && stream "$name.rip/avseq01.mpg" $codec $size 2.0
        [ -f "$name.rip/avseq02.mpg" ] && stream "$name.rip/avseq02.mpg" $codec $size 2.4
        rm -f "$name.bin"
    done
    # The disc was burned from the build the image was made of.
    cmp -s "$kind.ixb" "$kind-disc.ixb" || fail "$kind: the burned disc is not the image"
done

# The DVD folder as a player reads it.
if lsdvd -x dvd-folder >lsdvd.txt 2>lsdvd.err; then
    grep -qiE "check_value|error|failed" lsdvd.err && fail "dvd-folder: libdvdread: $(head -3 lsdvd.err)"
    titles=$(grep -c '^Title: ' lsdvd.txt)
    [ "$titles" = 2 ] || fail "dvd-folder: lsdvd sees $titles titles, not 2"
    grep -q 'Width: 720, Height: 576' lsdvd.txt || fail "dvd-folder: lsdvd: not a PAL picture"
else
    fail "dvd-folder: lsdvd: $(head -2 lsdvd.err)"
fi
for vob in dvd-folder/VIDEO_TS/VTS_0[12]_1.VOB; do
    [ -f "$vob" ] || { fail "$vob is missing"; continue; }
    [ "${vob##*/}" = VTS_01_1.VOB ] && length=2.0 || length=2.4
    stream "$vob" mpeg2video 720x576 $length
done
[ -d dvd-folder/AUDIO_TS ] || fail "dvd-folder: no AUDIO_TS"

# The image and the burned disc: ISO 9660 and UDF, the folder's files.
for img in dvd.iso dvd-disc.img; do
    [ -f "$img" ] || { fail "$img is missing"; continue; }
    rm -rf "$img.x" "$img.7z"
    xorriso -osirrox on -indev "$img" -extract /VIDEO_TS "$img.x" >/dev/null 2>&1 || fail "$img: xorriso cannot extract"
    7z x -y -o"$img.7z" "$img" >/dev/null 2>&1 || fail "$img: 7z cannot extract"
    for f in dvd-folder/VIDEO_TS/*; do
        name=${f##*/}
        cmp -s "$f" "$img.x/$name" || fail "$img: ISO 9660 $name differs from the folder's"
        cmp -s "$f" "$img.7z/VIDEO_TS/$name" || fail "$img: UDF $name differs from the folder's"
    done
    bash "$here/../../../../testkit/dvd_tables.sh" "$img" || fail "$img: files away from where the tables say"
    lsdvd "$img" >"$img.lsdvd" 2>&1 || fail "$img: lsdvd: $(head -2 "$img.lsdvd")"
    echo "$img: $(ls "$img.x" | wc -l) files, as the folder"
    rm -rf "$img.x" "$img.7z"
done

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
