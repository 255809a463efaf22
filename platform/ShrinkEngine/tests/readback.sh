#!/bin/bash
# Runs the shrink tests with their copies kept, then reads the copies with
# standard tools: lsdvd must see the titles that were kept (both of the
# whole copy, the main title alone of the shrunk one, renumbered 1) and
# ffprobe the main title's MPEG-2 video and its length; dvdunauthor shows
# that nothing of a shrunk copy leads to the disc menus it lost.
# Usage: readback.sh <gtest-run.sh> <shrinkengine_tests.exe> <dvd fixtures> <work folder>
set -u
gtest_run=$1 tool=$2 fixtures=$3 out=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
DVD_FIXTURES=$fixtures SHRINK_KEEP=$out "$gtest_run" "$tool" --gtest_filter='*Copies*:*KeepsOnly*' \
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

[ $failures = 0 ] && echo "the copies read back" || exit 1
