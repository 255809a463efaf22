#!/bin/bash
# Replikon's copies read with standard tools: the end-to-end tests leave
# the discs they wrote in a work folder; xorriso extracts the data discs
# (disc to disc, and image file to disc) and every file is compared with
# the source; lsdvd reads the video DVD copied whole (two titles), the
# one shrunk to its main title (one title of six seconds) and the one whose
# video was re-quantised, ffprobe the shrunk title's MPEG-2 video and
# ffmpeg decodes the re-quantised one; on all, every title set lies where
# the tables say.
# Usage: readback.sh <gtest-run.sh> <replikon_tests.exe> <dvd fixtures> <work folder>
set -u
gtest_run=$1 tests=$2 fixtures=$3 out=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
DVD_FIXTURES=$fixtures REPLIKON_READBACK_DIR=$out "$gtest_run" "$tests" --gtest_filter='CopyEndToEnd.Data*:CopyEndToEnd.Video*' \
    --gtest_color=no >"$out/tests.log" 2>&1 || fail "the copies: $(grep -A3 -e Failure -e 'TEST PROGRAM FAILED' "$out/tests.log" | head -8)"
for disc in disc-to-disc image-to-disc; do
    img="$out/$disc.img"
    [ -s "$img" ] || { fail "$disc: no disc content"; continue; }
    xorriso -abort_on FAILURE -osirrox on -indev "$img" -extract / "$out/$disc" >"$out/$disc.log" 2>&1 \
        || { fail "xorriso $disc: $(tail -3 "$out/$disc.log")"; continue; }
    if diff -r "$out/src" "$out/$disc" >"$out/$disc.diff" 2>&1; then
        echo "$disc: $(find "$out/$disc" -type f | wc -l) files compared"
    else
        fail "$disc: $(head -5 "$out/$disc.diff")"
    fi
done

for dvd in whole shrunk requantised; do
    bash "$(dirname "$0")/../../testkit/dvd_tables.sh" "$out/$dvd.iso" || fail "$dvd: files away from where the tables say"
done
titles() { lsdvd "$1" 2>/dev/null | grep -c '^Title:'; }
[ "$(titles "$out/whole.iso")" = 2 ] || fail "the DVD copied whole does not show two titles"
main=$(lsdvd "$out/shrunk.iso" 2>/dev/null | grep '^Title:')
echo "shrunk: $main"
case "$main" in
    "Title: 01, Length: 00:00:06.000 Chapters: 02"*) ;;
    *) fail "the shrunk DVD does not hold the six-second main title alone" ;;
esac
xorriso -abort_on FAILURE -osirrox on -indev "$out/shrunk.iso" -extract /VIDEO_TS "$out/shrunk" >"$out/shrunk.log" 2>&1 \
    || fail "xorriso shrunk: $(tail -3 "$out/shrunk.log")"
codec=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of default=nw=1:nk=1 "$out/shrunk/VTS_01_1.VOB")
[ "$codec" = mpeg2video ] || fail "ffprobe reads no MPEG-2 video in the shrunk title: '$codec'"
# The DVD of one title set, its video re-quantised to fit 2 MB.
[ "$(titles "$out/requantised.iso")" = 1 ] || fail "the re-quantised DVD does not show its title"
xorriso -abort_on FAILURE -osirrox on -indev "$out/requantised.iso" -extract /VIDEO_TS "$out/requantised" \
    >"$out/requantised.log" 2>&1 || fail "xorriso requantised: $(tail -3 "$out/requantised.log")"
errors=$(ffmpeg -v error -xerror -i "$out/requantised/VTS_01_1.VOB" -f null - 2>&1 | head -3)
[ -z "$errors" ] || fail "the re-quantised title does not decode: $errors"
size=$(du -cb "$out"/requantised/*.VOB "$out"/requantised/*.IFO "$out"/requantised/*.BUP | tail -1 | cut -f1)
echo "re-quantised: $size bytes"
[ "$size" -le 2000000 ] || fail "the re-quantised DVD takes $size bytes, more than 2 MB"
[ "$failures" -eq 0 ] || exit 1
echo "all copies read back"
