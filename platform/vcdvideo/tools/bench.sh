#!/bin/bash
# Video CD image of a 60-minute compliant MPEG-1 system stream: the
# authoring core (TxVcdAuthor, under the suite's Wine) beside vcdimager on
# the same stream in the same run.  The stream is made by ffmpeg once and
# kept in the work folder; each image is deleted as soon as it is timed.
# Usage: platform/vcdvideo/tools/bench.sh [work folder] [rounds]
# BENCH_BUILD: the build folder (default build/).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/vcdbench}
rounds=${2:-3}
minutes=${BENCH_MINUTES:-60}
mkdir -p "$work"
source=$work/long-$minutes.mpg
if [ ! -s "$source" ]; then
    echo "making $minutes minutes of PAL Video CD stream (ffmpeg)..."
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=352x288:rate=25" -f lavfi \
        -i "sine=frequency=440:sample_rate=44100" -t $((minutes * 60)) -target pal-vcd -aspect 4:3 "$source"
fi
win() { local p=$1; echo "Z:${p//\//\\}"; }
printf 'kind vcd\ntitle\n  stream %s\n' "$(basename "$source")" >"$work/long.txt"
playing=$((minutes * 60))
printf '%-6s %-22s %-22s\n' round "TxVcdAuthor (s, %)" "vcdimager (s, %)"
for r in $(seq 1 "$rounds"); do
    t0=$(date +%s.%N)
    "$build/wine-exec.sh" "$build/bin/TxVcdAuthor.exe" image "$(win "$work/long.txt")" "$(win "$work/long.ixa")" \
        >/dev/null </dev/null
    t1=$(date +%s.%N)
    rm -f "$work/long.ixa"
    vcdimager -t vcd2 -c "$work/ref.cue" -b "$work/ref.bin" "$source" >/dev/null 2>&1
    t2=$(date +%s.%N)
    rm -f "$work/ref.bin" "$work/ref.cue"
    ours=$(python3 -c "print('%.1f s, %.2f %%' % ($t1 - $t0, ($t1 - $t0) * 100 / $playing))")
    theirs=$(python3 -c "print('%.1f s, %.2f %%' % ($t2 - $t1, ($t2 - $t1) * 100 / $playing))")
    printf '%-6s %-22s %-22s\n' "$r" "$ours" "$theirs"
done
