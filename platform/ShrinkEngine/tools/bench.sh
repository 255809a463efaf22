#!/bin/bash
# Benchmark of the DVD shrink: a PAL title at 7 Mbit/s with two audio
# streams (60 minutes unless BENCH_MINUTES says otherwise) made into a DVD
# by dvdauthor, shrunk so that its video takes 60 % of its bytes, beside
# ffmpeg re-encoding the same video on one thread to the same size (the
# bit rate that gives it, no B pictures, the same group length) in the
# same run.  Prints the seconds of each, the multiple of ffmpeg's time and
# the share of the playing time, the PSNR of each against the source, and
# the machine's load average beside each pair.
# Usage (from the worktree, after tools/test.sh has built):
#   platform/ShrinkEngine/tools/bench.sh [work folder]
# BENCH_RUNS=n measures the pair n times (shrink, ffmpeg, shrink, ...).
# BENCH_SOURCE=folder keeps the source DVD there (made when missing) for
# the next run; otherwise it is made in the work folder.  BENCH_FFMPEG=0
# times the shrink alone.  The work folder holds about 2.5 times the
# title's size while it runs and is emptied at the end.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/shrink-bench}
build=${BENCH_BUILD:-$root/build}
minutes=${BENCH_MINUTES:-60}
runs=${BENCH_RUNS:-1}
seconds=$((minutes * 60))
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
source=${BENCH_SOURCE:-$work/source}
mkdir -p "$source"
source=$(cd "$source" && pwd)
cd "$work"
now() { date +%s.%N; }
windows() { echo "Z:$1" | tr / '\\'; }
load() { uptime | sed 's/.*load average: //'; }

# The source: a test pattern moving over noise, 7 Mbit/s, handed to
# dvdauthor as it is made.
if [ ! -f "$source/VIDEO_TS/VIDEO_TS.IFO" ] || [ "$(cat "$source/minutes" 2>/dev/null)" != "$minutes" ]; then
    rm -rf "$source"/*
    VIDEO_FORMAT=PAL dvdauthor -o "$source" -t "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=720x576:rate=25,noise=alls=10:allf=t \
        -f lavfi -i sine=frequency=440:sample_rate=48000 -f lavfi -i sine=frequency=880:sample_rate=48000 \
        -map 0:v -map 1:a -map 2:a -t $seconds -target pal-dvd -b:v 7000k -maxrate 9000k -g 15 -bf 0 -f dvd - |" \
        >dvdauthor.log 2>&1
    VIDEO_FORMAT=PAL dvdauthor -o "$source" -T >>dvdauthor.log 2>&1
    echo "$minutes" >"$source/minutes"
fi
# The video's bytes: the elementary stream, counted without keeping it.
vobs() { ls "$1"/VIDEO_TS/VTS_01_*.VOB | grep -v '_0.VOB'; }
concat() { echo "concat:$(vobs "$1" | paste -sd'|')"; }
video=$(ffmpeg -nostdin -v error -i "$(concat "$source")" -map 0:v -c copy -f mpeg2video - | wc -c)
total=$(du -cb "$source"/VIDEO_TS/* | tail -1 | cut -f1)
target=$((total - video * 4 / 10))
rate=$((video * 6 / 10 * 8 / seconds))
echo "$minutes min PAL title: $total bytes, video $video bytes; target $target bytes (video at 60 %)"
# PSNR against the source over the first two minutes.
psnr() {
    ffmpeg -nostdin -t 120 -i "$1" -t 120 -i "$(concat "$source")" -lavfi "[0:v][1:v]psnr" -f null - 2>&1 |
        sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p'
}

for run in $(seq 1 "$runs"); do
    # The program times the shrink itself (Wine's start is left out).
    before=$(load)
    suite=$("$build/wine-exec.sh" "$build/bin/ShrinkBench.exe" "$(windows "$source")" "$(windows "$work")" "$target" |
            sed -n 's/^result 0 in \([0-9.]*\) s.*/\1/p')
    [ -n "$suite" ] || { echo "the shrink failed"; exit 1; }
    shrunk=$(du -cb DVD/VIDEO_TS/* | tail -1 | cut -f1)
    ours=$(ffmpeg -nostdin -v error -i "$(concat DVD)" -map 0:v -c copy -f mpeg2video - | wc -c)
    [ "$run" = 1 ] && oursPsnr=$(psnr "$(concat DVD)")
    rm -rf DVD
    echo "run $run, load $before: shrink ${suite} s ($(awk -v t="$suite" -v s="$seconds" 'BEGIN { printf "%.1f", t / s * 100 }') %" \
         "of the playing time), DVD $shrunk bytes, video $ours bytes, PSNR $oursPsnr dB"
    [ "${BENCH_FFMPEG:-1}" = 0 ] && continue

    # ffmpeg: the same video to the same number of bytes, from the same VOBs.
    before=$(load)
    a=$(now)
    ffmpeg -nostdin -v error -i "$(concat "$source")" -map 0:v -threads 1 -c:v mpeg2video -b:v "$rate" -maxrate 9000k \
        -bufsize 1835008 -g 15 -bf 0 -f mpeg2video ffmpeg.m2v
    b=$(now)
    theirs=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", b - a }')
    [ "$run" = 1 ] && theirsPsnr=$(psnr ffmpeg.m2v)
    echo "run $run, load $before: ffmpeg ${theirs} s on one thread, video $(stat -c %s ffmpeg.m2v) bytes, PSNR $theirsPsnr dB"
    rm -f ffmpeg.m2v
    awk -v a="$suite" -v b="$theirs" -v r="$run" -v l="$(load)" \
        'BEGIN { printf "run %d: the shrink is %.1f times as fast as ffmpeg (load after: %s)\n", r, b / a, l }'
done
cd / && rm -rf "$work"
