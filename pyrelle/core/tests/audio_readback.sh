#!/bin/bash
# Runs the audio DVD burn tests so that they leave their discs and images in
# a folder, then reads each back with standard tools: xorriso extracts the
# DVD-Video folder and shows the volume label, the menu is there or not,
# every title set lies where the tables say, lsdvd lists the titles and
# chapters, ffprobe reads every VOB and ffmpeg decodes each title's audio,
# which must match the PCM the test expects sample for sample.
# Usage: audio_readback.sh <gtest-run.sh> <pyrelle_core_tests.exe> <work folder>
set -u
gtest_run=$1 tests=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
PYRELLE_READBACK_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" --gtest_filter='AudioDvdBurnTest.*' >"$out/tests.log" 2>&1 \
    || fail "the burn tests: $(grep -A3 FAILED "$out/tests.log" | head -20)"
[ -s "$out/audio-cases.txt" ] || { echo "FAIL: no cases written"; exit 1; }

while IFS='|' read -r name menu chapters label pcms; do
    [ -n "$name" ] || continue
    dir=$out/$name
    dvd=$dir/dvd
    mkdir -p "$dvd"
    xorriso -abort_on FAILURE -osirrox on -indev "$dir/image" -extract / "$dvd" >"$dir/xorriso.log" 2>&1 \
        || { fail "$name: xorriso: $(tail -3 "$dir/xorriso.log")"; continue; }
    chmod -R u+w "$dvd"
    volume=$(xorriso -indev "$dir/image" -pvd_info 2>/dev/null | sed -n "s/^Volume Id *: *//p")
    [ "$volume" = "$label" ] || fail "$name: volume label '$volume', not '$label'"
    [ -d "$dvd/VIDEO_TS" ] && [ -d "$dvd/AUDIO_TS" ] || { fail "$name: no VIDEO_TS and AUDIO_TS"; continue; }
    bash "$(dirname "$0")/../../../testkit/dvd_tables.sh" "$dir/image" || fail "$name: files away from where the tables say"
    if [ "$menu" = menu ]; then
        [ -s "$dvd/VIDEO_TS/VIDEO_TS.VOB" ] || fail "$name: no menu"
    else
        [ ! -e "$dvd/VIDEO_TS/VIDEO_TS.VOB" ] || fail "$name: a menu on a disc without one"
    fi
    lsdvd -x "$dvd" >"$dir/lsdvd.txt" 2>"$dir/lsdvd.err" || fail "$name: lsdvd: $(tail -3 "$dir/lsdvd.err")"
    IFS=, read -r -a counts <<<"$chapters"
    titles=$(grep -c '^Title: ' "$dir/lsdvd.txt")
    [ "$titles" = "${#counts[@]}" ] || fail "$name: lsdvd lists $titles titles, not ${#counts[@]}"
    for vob in "$dvd"/VIDEO_TS/*.VOB; do
        ffprobe -v error -show_streams "$vob" >"$dir/probe.txt" 2>&1 && grep -q '^codec_name' "$dir/probe.txt" \
            || fail "$name: ffprobe $(basename "$vob"): $(head -2 "$dir/probe.txt")"
    done
    for ((t = 1; t <= ${#counts[@]}; t++)); do
        found=$(awk -v t="$t" '/^Title: /{cur=$2+0} /^\tChapter: /{if (cur==t) n++} END{print n+0}' "$dir/lsdvd.txt")
        [ "$found" = "${counts[t - 1]}" ] || fail "$name: title $t has $found chapters, not ${counts[t - 1]}"
        parts=$(ls "$dvd"/VIDEO_TS/VTS_$(printf '%02d' "$t")_[1-9].VOB | tr '\n' '|')
        ffmpeg -nostdin -v error -i "concat:${parts%|}" -map 0:a -f s16le -c:a pcm_s16le "$dir/title$t.decoded" \
            2>"$dir/ffmpeg.err" || fail "$name: ffmpeg title $t: $(head -3 "$dir/ffmpeg.err")"
        [ -s "$dir/title$t.decoded" ] || fail "$name: title $t has no audio"
        if [ -s "$dir/title$t.ac3" ]; then
            # A title prepared as AC3: AC3 on the disc, the same sound as its file.
            awk -v t="$t" '/^Title: /{cur=$2+0} /^\tAudio: /{if (cur==t) print}' "$dir/lsdvd.txt" | grep -q "Format: ac3" \
                || fail "$name: title $t audio is not AC3"
            ffmpeg -nostdin -v error -xerror -i "$dir/title$t.ac3" -f s16le -c:a pcm_s16le "$dir/title$t.pcm" \
                2>"$dir/ac3.err" || fail "$name: title $t's AC3 file does not decode: $(head -3 "$dir/ac3.err")"
        fi
        if [[ ",$pcms," == *",$t,"* ]]; then
            cmp -s "$dir/title$t.pcm" "$dir/title$t.decoded" \
                || fail "$name: title $t audio differs ($(stat -c %s "$dir/title$t.decoded") bytes decoded, $(stat -c %s "$dir/title$t.pcm") expected)"
        fi
    done
    echo "$name: $menu, ${#counts[@]} title(s), chapters $chapters, label '$volume'${pcms:+, audio of title(s) $pcms exact}"
done < <(tr -d '\r' <"$out/audio-cases.txt")

[ "$failures" -eq 0 ] || exit 1
echo "all read back"
