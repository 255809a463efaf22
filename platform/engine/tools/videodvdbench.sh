#!/bin/bash
# Benchmark: a 60-minute compliant PAL program stream (made by ffmpeg once
# and kept in the work folder) copied into a DVD folder by the DVD
# authoring core (TxDvdAuthor) and by dvdauthor, in the same run; prints the
# seconds each took beside the limit of 5 % of the playing time (180 s).
# Only one of the two folders exists at a time (each is about 3 GB).
# Usage: videodvdbench.sh [work folder]   (after tools/test.sh has built the
# suite; BENCH_BUILD names another build folder, BENCH_MINUTES another length)
set -eu
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$here/build}
out=${1:-$build/videodvdbench}
minutes=${BENCH_MINUTES:-60}
win() { local p=$1; echo "Z:${p//\//\\}"; }
mkdir -p "$out"
source=$out/source-$minutes.mpg
if [ ! -f "$source" ]; then
    echo "making the $minutes-minute source (once)..."
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25" -f lavfi \
        -i "sine=frequency=440:sample_rate=48000" -t $((minutes * 60)) -target pal-dvd "$source.part"
    mv "$source.part" "$source"
fi
printf 'tv pal\ntitle\n  stream %s\n' "$(basename "$source")" >"$out/bench.txt"
for c in $(seq 5 5 $((minutes - 1))); do printf '  chapter %d\n' $((c * 60 * 25)) >>"$out/bench.txt"; done
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$out/world")
mkdir -p "$out/world"
limit=$((minutes * 60 * 5 / 100))

rm -rf "$out/ours"
start=$(date +%s.%N)
"$build/wine-exec.sh" "$build/bin/TxDvdAuthor.exe" folder "$(win "$out/bench.txt")" "$(win "$out/ours")" >/dev/null
ours=$(echo "$(date +%s.%N) - $start" | bc)
size=$(du -sm "$out/ours" | cut -f1)
"$build/wine-exec.sh" "$build/bin/DvdInspect.exe" folder "$(win "$out/ours/VIDEO_TS")" | tr -d '\r' | head -3
rm -rf "$out/ours"

rm -rf "$out/dvdauthor"
chapters=$(seq -s, 0 5 $((minutes - 1)) | sed 's/\([0-9]*\)/\1:00/g')
start=$(date +%s.%N)
VIDEO_FORMAT=PAL dvdauthor -o "$out/dvdauthor" -t -c "$chapters" "$source" >/dev/null 2>&1
VIDEO_FORMAT=PAL dvdauthor -o "$out/dvdauthor" -T >/dev/null 2>&1
theirs=$(echo "$(date +%s.%N) - $start" | bc)
rm -rf "$out/dvdauthor"

printf '%d-minute PAL title into a DVD folder (%s MB): ours %.1f s, dvdauthor %.1f s (limit %d s)\n' \
    "$minutes" "$size" "$ours" "$theirs" "$limit"
