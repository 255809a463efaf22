#!/bin/bash
# Benchmark: the engine builds the DVD folder of 60 minutes of 48 kHz 16-bit
# stereo audio (twelve tracks of five minutes, one title through the menu
# writer's stream, and the same tracks through the track-list writer) and
# prints the seconds taken beside the 5 % of playing time it must stay under.
# Usage: dvdbench.sh [work folder]   (after tools/test.sh has built the suite;
# BENCH_BUILD names another build folder)
set -eu
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$here/build}
out=${1:-$build/dvdbench}
win() { local p=$1; echo "Z:${p//\//\\}"; }
mkdir -p "$out"
tracks=()
for i in $(seq -w 1 12); do
    f=$out/track$i.wav
    [ -f "$f" ] || ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=r=48000:a=0.2:seed=$i" -t 300 -ac 2 -c:a pcm_s16le "$f"
    tracks+=("$(win "$f")")
done
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$out/world")
mkdir -p "$out/world"
limit=$(awk 'BEGIN{print 3600 * 0.05}')
for mode in titles tracks; do
    rm -rf "$out/dvd-$mode"
    if [ $mode = titles ]; then
        args=(titles ntsc once "$(IFS=,; echo "${tracks[*]}")")
    else
        args=(tracks "${tracks[@]}")
    fi
    secs=$("$build/wine-exec.sh" "$build/bin/TxDvdWriter.exe" folder "$(win "$out/dvd-$mode")" "${args[@]}" | tail -1)
    size=$(du -sm "$out/dvd-$mode" | cut -f1)
    echo "$mode: 60 min of audio built in $secs s ($size MB; limit $limit s)"
done
