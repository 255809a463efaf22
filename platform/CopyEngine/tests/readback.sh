#!/bin/bash
# The copies CopyEngine makes, read back with a standard tool: the test
# program leaves the target discs' contents (disc to disc, image file to
# disc, folder to disc) and the source folder in a work folder; xorriso
# extracts each disc and every file is compared with the source.  A DVD-Video
# folder copied to a disc and to an image file must lie where its tables say.
# Usage: readback.sh <gtest-run.sh> <copyengine_tests.exe> <work folder>
set -u
gtest_run=$1 tests=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
COPYENGINE_READBACK_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" \
    --gtest_filter='*DataDiscToAnotherRecorder*:*FolderToDisc*:*DvdFolder*' >"$out/tests.log" 2>&1 \
    || fail "the copies: $(tail -5 "$out/tests.log")"
for disc in disc-to-disc image-to-disc folder-to-disc; do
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
cmp -s "$out/disc-to-disc.img" "$out/image-to-disc.img" || fail "the two copies differ"
for dvd in dvd-two-to-disc.img dvd-two-to-image.iso dvd-menu-to-disc.img dvd-menu-to-image.iso; do
    [ -s "$out/$dvd" ] || { fail "$dvd: not written"; continue; }
    bash "$(dirname "$0")/../../../testkit/dvd_tables.sh" "$out/$dvd" || fail "$dvd: files away from where the tables say"
done
[ "$failures" -eq 0 ] || exit 1
echo "all copies read back"
