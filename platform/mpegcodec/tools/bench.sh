#!/bin/bash
# Benchmark of the codec library: 60 s of video of each format coded from
# frames held in memory (the coding alone timed by the program) (a 10-second clip of a mandelbrot zoom, coded six
# times over), beside ffmpeg's own encoder on one thread with no B
# pictures and the same group length, rates and buffer on the same frames
# in the same run; and 60 s of 48 kHz stereo coded to Layer II (read
# through the video library, converted to 44.1 kHz for the CD formats)
# beside ffmpeg's mp2 encoder. Prints seconds and multiples of real time.
# Usage (from the worktree, after tools/test.sh has built):
#   platform/mpegcodec/tools/bench.sh [work folder]
# BENCH_BUILD=<build folder> measures another build than ./build.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/mpegcodec-bench}
build=${BENCH_BUILD:-$root/build}
mkdir -p "$work"
cd "$work"
seconds=60
now() { date +%s.%N; }
report() {  # <what> <start> <end>
    awk -v w="$1" -v a="$2" -v b="$3" -v s="$seconds" 'BEGIN { printf "  %-40s %6.2f s  %5.2f x real time\n", w, b - a, s / (b - a) }'
}

ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=720x576:rate=25" -t 10 -pix_fmt yuv420p -f rawvideo clip-720x576.yuv
for size in 480x576 352x288; do
    ffmpeg -nostdin -v error -y -f rawvideo -s 720x576 -r 25 -pix_fmt yuv420p -i clip-720x576.yuv -s "$size" \
        -f rawvideo "clip-$size.yuv"
done
ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$seconds:c=pink:r=48000:a=0.2" \
    -f lavfi -i "sine=f=440:r=48000:d=$seconds" -filter_complex amix=inputs=2 -ac 2 -c:a pcm_s16le audio48.wav

echo "$seconds s of PAL video from frames in memory, and of Layer II audio:"
# format size rate ffmpeg's settings
while read -r format size rate args; do
    echo "$format $size:"
    # The program times its own coding, the clip already in memory.
    "$build/wine-exec.sh" "$build/bin/MpegBench.exe" video "$format" pal "clip-$size.yuv" "$seconds" "$rate" |
        awk '{ for (i = 1; i <= NF; i++) if ($i == "in") t = $(i + 1);
               printf "  %-40s %6.2f s  %5.2f x real time\n", "suite'"'"'s encoder", t, '"$seconds"' / t }'
    a=$(now)
    # shellcheck disable=SC2086
    ffmpeg -nostdin -v error -stream_loop 5 -f rawvideo -s "$size" -r 25 -pix_fmt yuv420p -i "clip-$size.yuv" \
        -threads 1 $args -bf 0 -g 15 -f null -
    b=$(now)
    report "ffmpeg, one thread" "$a" "$b"
done <<<"dvd 720x576 6000000 -c:v mpeg2video -b:v 6000k -maxrate 9800k -bufsize 1835008
svcd 480x576 2040000 -c:v mpeg2video -b:v 2040k -maxrate 2600k -bufsize 1835008
vcd 352x288 0 -c:v mpeg1video -b:v 1150k -minrate 1150k -maxrate 1150k -bufsize 327680"
for format in dvd vcd; do
    rate=48000
    [ "$format" = vcd ] && rate=44100
    echo "Layer II $rate Hz 224 kbit/s stereo:"
    a=$(now)
    "$build/wine-exec.sh" "$build/bin/MpegBench.exe" audio "$format" audio48.wav >/dev/null
    b=$(now)
    report "suite's encoder (reading the file)" "$a" "$b"
    a=$(now)
    ffmpeg -nostdin -v error -i audio48.wav -threads 1 -ar "$rate" -c:a mp2 -b:a 224k -f null -
    b=$(now)
    report "ffmpeg, one thread" "$a" "$b"
done
rm -f clip-*.yuv audio48.wav
