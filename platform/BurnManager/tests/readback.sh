#!/bin/bash
# The discs the burn manager wrote, read back with standard tools: the test
# program leaves each disc's content in a work folder (an engine-made image
# burned to a DVD-R, a folder burned straight to a DVD-R, a disc copied to
# another recorder and on one recorder, an audio CD image burned to a CD-R,
# a DVD-Video folder burned straight to a DVD-R).  xorriso (ISO 9660 and
# Joliet) and 7-Zip (UDF) extract every data disc and each file is compared
# with its source; the audio tracks are compared sample for sample with
# their WAV files as ffmpeg decodes them; lsdvd lists the DVD-Video disc and
# each of its title sets lies at the sectors VIDEO_TS.IFO and its own IFO
# give.
# Usage: readback.sh <gtest-run.sh> <burnmanager_tests.exe> <DVD fixtures> <work folder>
set -u
gtest_run=$1 tests=$2 dvds=$3 out=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
DVD_FIXTURES=$dvds BURNMANAGER_READBACK_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" \
    --gtest_filter='BurnJobs.*' >"$out/tests.log" 2>&1 || fail "the burns: $(tail -5 "$out/tests.log")"

compare() {  # <case> <expected folder> <extracted folder>
    if diff -r "$2" "$3" >"$3.diff" 2>&1; then
        echo "$1: $(find "$3" -type f | wc -l) files compared"
    else
        fail "$1: $(head -5 "$3.diff")"
    fi
}

# read_disc <name> <expected folder>: both file systems of a bridge disc.
read_disc() {
    local disc=$out/$1.disc
    [ -s "$disc" ] || { fail "$1: no disc content"; return; }
    if xorriso -abort_on FAILURE -osirrox on -indev "$disc" -extract / "$out/$1.iso9660" >"$out/$1.xorriso.log" 2>&1; then
        compare "$1 (ISO 9660)" "$2" "$out/$1.iso9660"
    else
        fail "xorriso $1: $(tail -3 "$out/$1.xorriso.log")"
    fi
    if 7z x -tudf -o"$out/$1.udf" "$disc" >"$out/$1.7z.log" 2>&1; then
        compare "$1 (UDF)" "$2" "$out/$1.udf"
    else
        fail "7z $1: $(tail -3 "$out/$1.7z.log")"
    fi
}

read_disc image-dvd "$out/src"
cmp -s "$out/image-dvd.iso" "$out/image-dvd.disc" || fail "image-dvd: the disc is not the image"
read_disc folder-dvd "$out/src"
read_disc copy-other "$out/src"
read_disc copy-one "$out/src"
cmp -s "$out/copy-source.disc" "$out/copy-other.disc" || fail "copy-other: the copy differs from its source"
cmp -s "$out/copy-source.disc" "$out/copy-one.disc" || fail "copy-one: the copy differs from its source"

# The audio CD: each track's payload in the image the disc keeps (from its
# text header) against the WAV's samples, padded with silence to whole
# 2352-byte frames.
ixa=$out/audio-cd/disc.ixa
if [ -s "$ixa" ]; then
    header=$(head -c 4096 "$ixa" | tr -d '\0' | sed '/^end$/q')
    [ "$(sed -n 's/^tracks=//p' <<<"$header")" = 2 ] || fail "audio-cd: the image does not hold two tracks"
    for t in 1 2; do
        kind=$(sed -n "s/^track$t\.kind=//p" <<<"$header")
        offset=$(sed -n "s/^track$t\.offset=//p" <<<"$header")
        sectors=$(sed -n "s/^track$t\.sectors=//p" <<<"$header")
        [ "$kind" = audio ] || { fail "audio-cd: track $t is $kind"; continue; }
        tail -c +$((offset + 1)) "$ixa" | head -c $((sectors * 2352)) >"$out/audio-cd/$t.raw"
        ffmpeg -nostdin -v error -i "$out/audio-cd/$t.wav" -f s16le -c:a pcm_s16le -ar 44100 -ac 2 "$out/audio-cd/$t.pcm"
        pcm_bytes=$(stat -c %s "$out/audio-cd/$t.pcm")
        [ $(((pcm_bytes + 2351) / 2352)) = "$sectors" ] || fail "audio-cd: track $t has $sectors frames for $pcm_bytes bytes"
        cmp -s <(head -c "$pcm_bytes" "$out/audio-cd/$t.raw") "$out/audio-cd/$t.pcm" \
            || fail "audio-cd: track $t differs from its WAV"
        [ -z "$(tail -c +$((pcm_bytes + 1)) "$out/audio-cd/$t.raw" | tr -d '\0')" ] \
            || fail "audio-cd: track $t is not padded with silence"
        ffprobe -v error -f s16le -ar 44100 -ac 2 -show_entries format=duration -of csv=p=0 "$out/audio-cd/$t.raw" \
            >"$out/audio-cd/$t.probe" 2>&1 || fail "audio-cd: ffprobe track $t: $(head -2 "$out/audio-cd/$t.probe")"
        echo "audio-cd: track $t, $sectors frames, $(cat "$out/audio-cd/$t.probe") s, sample for sample"
    done
else
    fail "audio-cd: no image kept with the disc"
fi

# The DVD-Video disc: its files as the folder holds them, lsdvd's titles and
# the title sets where the tables say.
video=$out/video-dvd.disc
if [ -s "$video" ]; then
    read_disc video-dvd "$dvds/two"
    lsdvd "$video" >"$out/video-dvd.lsdvd" 2>"$out/video-dvd.lsdvd.err" \
        || fail "lsdvd: $(tail -3 "$out/video-dvd.lsdvd.err")"
    titles=$(grep -c '^Title: ' "$out/video-dvd.lsdvd")
    [ "$titles" = 2 ] || fail "lsdvd lists $titles titles, not 2"
    bash "$(dirname "$0")/../../../testkit/dvd_tables.sh" "$video" || fail "video-dvd: files away from where the tables say"
else
    fail "video-dvd: no disc content"
fi

[ "$failures" -eq 0 ] || exit 1
echo "all burns read back"
