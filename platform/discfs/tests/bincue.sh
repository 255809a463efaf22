#!/bin/bash
# Reads the BIN/CUE pair that the BinCue tests leave back with standard
# tools: bchunk splits it into an ISO image and WAV files, xorriso reads the
# file the data track holds, and the audio must equal the disc's frames.
# Usage: bincue.sh <gtest-run.sh> <discfs_tests.exe> <work folder>
set -u
gtest_run=$1 tests=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
DISCFS_BINCUE_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" --gtest_filter='BinCue.*' >"$out/tests.log" 2>&1 \
    || fail "the BIN/CUE tests: $(grep -A3 FAILED "$out/tests.log" | head -20)"
[ -s "$out/mixed.cue" ] || { echo "FAIL: no BIN/CUE pair written"; exit 1; }

cd "$out" || exit 1
bchunk -w mixed.bin mixed.cue track >bchunk.log 2>&1 || fail "bchunk: $(tail -3 bchunk.log)"
if xorriso -abort_on FAILURE -osirrox on -indev track01.iso -extract /docs/a.txt a.read >xorriso.log 2>&1; then
    cmp -s a.read a.txt && echo "data track: the file reads back" || fail "the data track's file differs"
else
    fail "xorriso: $(tail -3 xorriso.log)"
fi
for n in 02 03; do
    # bchunk's WAV files have a 44-byte header before the frames.
    if tail -c +45 "track$n.wav" | cmp -s - "track$n.pcm"; then
        echo "track $n: the audio reads back"
    else
        fail "track $n: the audio differs"
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "all read back"
