#!/bin/bash
# Runs the shrink tests with their copies kept, then reads the copies with
# standard tools: lsdvd must see the titles that were kept (both of the
# whole copy, the main title alone of the shrunk one, renumbered 1) and
# ffprobe the main title's MPEG-2 video and its length; dvdunauthor shows
# that nothing of a shrunk copy leads to the disc menus it lost.
# Usage: readback.sh <gtest-run.sh> <shrinkengine_tests.exe> <dvd fixtures> <work folder>
set -u
gtest_run=$1 tool=$2 fixtures=$3 out=$4
tables=$(dirname "$0")/../../../testkit/dvd_tables.sh
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
DVD_FIXTURES=$fixtures SHRINK_KEEP=$out "$gtest_run" "$tool" --gtest_filter='*Copies*:*KeepsOnly*:ShrinkBranches.*' \
    --gtest_color=no >"$out/tests.log" 2>&1 || fail "the shrink tests failed (see $out/tests.log)"

titles() { lsdvd "$1" 2>/dev/null | grep -c '^Title:'; }
[ "$(titles "$out/whole")" = 2 ] || fail "the whole copy does not show two titles: $(lsdvd "$out/whole" 2>&1 | grep Title)"
main=$(lsdvd "$out/main" 2>/dev/null | grep '^Title:')
echo "shrunk: $main"
[ "$(titles "$out/main")" = 1 ] || fail "the shrunk copy does not show one title"
case "$main" in
    *"Title: 01, Length: 00:00:06.000 Chapters: 02"*) ;;
    *) fail "the shrunk copy's title is not the six-second main title with two chapters" ;;
esac
codec=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of default=nw=1:nk=1 "$out/main/VIDEO_TS/VTS_01_1.VOB")
[ "$codec" = mpeg2video ] || fail "ffprobe reads no MPEG-2 video in the shrunk title: '$codec'"
length=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$out/main/VIDEO_TS/VTS_01_1.VOB")
awk -v d="$length" 'BEGIN { exit !(d > 5.5 && d < 6.5) }' || fail "the shrunk title lasts $length s, not 6"

# Shrunk, a DVD keeps nothing that leads to the disc menus it lost; the
# whole copy and the shrunk ones hold AUDIO_TS beside VIDEO_TS.
for copy in main main-menu; do
    (cd "$out" && rm -rf "un-$copy" && mkdir "un-$copy" && cd "un-$copy" && dvdunauthor "$out/$copy" >log.txt 2>&1) \
        || { fail "$copy: dvdunauthor: $(tail -3 "$out/un-$copy/log.txt")"; continue; }
    sed -n '/<titleset>/,$p' "$out/un-$copy/dvdauthor.xml" | grep -i 'vmgm' \
        && fail "$copy: the title set still leads to the disc menus"
    [ -d "$out/$copy/AUDIO_TS" ] || fail "$copy: no AUDIO_TS"
done
[ -d "$out/whole/AUDIO_TS" ] || fail "whole: no AUDIO_TS"

# The shrunk copies of "film" (ShrinkBranchesTest): the same DVD with
# smaller video.  lsdvd sees the titles, chapters, audio and sub-picture
# streams; every VOB decodes without an error; the main title's audio is
# the source's byte for byte and its pictures stay close to the source's;
# each title set lies where VIDEO_TS.IFO says once the copy is a disc image.
source=$fixtures/film/VIDEO_TS
stream_md5() { ffmpeg -v error -i "$1" -map "0:$2" -c copy -f data - 2>/dev/null | md5sum | cut -d' ' -f1; }
for copy in film-whole film-ratio film-ratio-low film-main film-main-menus film-main-menus-shrunk; do
    dvd=$out/$copy
    [ -d "$dvd/VIDEO_TS" ] || { fail "$copy: not kept"; continue; }
    case $copy in film-main*) want=1 main=01 vob=VTS_01_1.VOB ;; *) want=3 main=03 vob=VTS_02_1.VOB ;; esac
    [ "$(titles "$dvd")" = "$want" ] || fail "$copy: lsdvd shows $(titles "$dvd") titles, not $want"
    line=$(lsdvd -x "$dvd" 2>/dev/null | grep "^Title: $main")
    case "$line" in
        *"Length: 00:00:06.000 Chapters: 03, Cells: 03, Audio streams: 02, Subpictures: 01"*) ;;
        *) fail "$copy: the main title reads as: $line" ;;
    esac
    for f in "$dvd"/VIDEO_TS/*.VOB; do
        errors=$(ffmpeg -v error -xerror -i "$f" -map 0:v -f null - 2>&1 | head -3)
        [ -z "$errors" ] || fail "$copy: $(basename "$f") does not decode: $errors"
    done
    for a in a:0 a:1 s:0; do
        [ "$(stream_md5 "$dvd/VIDEO_TS/$vob" $a)" = "$(stream_md5 "$source/VTS_02_1.VOB" $a)" ] \
            || fail "$copy: stream $a of the main title is not the source's"
    done
    psnr=$(ffmpeg -v info -i "$dvd/VIDEO_TS/$vob" -i "$source/VTS_02_1.VOB" -lavfi "[0:v][1:v]psnr" -f null - 2>&1 \
           | sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p')
    echo "$copy: $(du -sb "$dvd/VIDEO_TS" | cut -f1) bytes, main title PSNR $psnr dB against the source"
    awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p >= 30) }' || fail "$copy: PSNR $psnr dB"
    mkdir -p "$out/un-$copy" && (cd "$out/un-$copy" && dvdunauthor "$dvd" >log.txt 2>&1) \
        || fail "$copy: dvdunauthor: $(tail -3 "$out/un-$copy/log.txt")"
    if [ ! -f "$dvd/VIDEO_TS/VIDEO_TS.VOB" ]; then
        grep -qi '\(jump\|call\).*menu' "$out/un-$copy/dvdauthor.xml" \
            && fail "$copy: commands lead to menus the copy does not have"
    fi
    grep -o 'jump title [0-9]*' "$out/un-$copy/dvdauthor.xml" | awk -v n="$want" '$3 > n { exit 1 }' \
        || fail "$copy: a command jumps to a title the copy does not have"
    if [ "$copy" = film-main-menus-shrunk ]; then
        es() { ffmpeg -v error -i "$1" -map 0:v -c copy -f mpeg2video - | wc -c; }
        for menu in VIDEO_TS.VOB:VIDEO_TS.VOB VTS_01_0.VOB:VTS_02_0.VOB; do
            [ "$(es "$dvd/VIDEO_TS/${menu%%:*}")" -lt "$(es "$source/${menu##*:}")" ] \
                || fail "$copy: the video of ${menu%%:*} was not re-quantised"
        done
    fi
    genisoimage -quiet -dvd-video -V SHRUNK -o "$out/$copy.iso" "$dvd" && bash "$tables" "$out/$copy.iso" >/dev/null \
        || fail "$copy: $(bash "$tables" "$out/$copy.iso" | grep FAIL | head -3)"
    rm -f "$out/$copy.iso"
done

[ $failures = 0 ] && echo "the copies read back" || exit 1
