#!/bin/bash
# Benchmarks of the reader, on one processor:
# - audio: ten minutes each of WAV at 44.1 kHz, WAV of 24 bits at 48 kHz
#   (rate conversion), MP3 at 44.1 kHz and MP3 at 48 kHz (ffmpeg and lame
#   make them), read and converted to CD format (44.1 kHz, stereo, 16 bits);
# - video: sixty seconds each of PAL MPEG-2 (720 x 576, 6 Mbit/s, B
#   pictures, interlaced), NTSC MPEG-2 (720 x 480, 29.97 frames/s) and
#   MPEG-1 (352 x 288, 1150 kbit/s), every frame read through the frame
#   calls as a 24-bit DIB, beside ffmpeg decoding the same file on one
#   thread (to its own YUV, and converted to 24-bit RGB).
# Prints the speed as a multiple of real time.
# Usage (from the worktree, after tools/test.sh has built):
#   platform/Q32VIDEO/tools/bench.sh [work folder] [audio] [video]
# BENCH_BUILD=<build folder> measures another build than ./build, for
# instance one configured with -DCMAKE_BUILD_TYPE=Release.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/media-bench}
shift || true
parts=${*:-audio video}
build=${BENCH_BUILD:-$root/build}
win() { local p=$1; echo "Z:${p//\//\\}"; }
mkdir -p "$work"
cd "$work"

if [[ " $parts " == *" audio "* ]]; then
    if [ ! -f audio-done ]; then
        ffmpeg -v error -y -f lavfi -i "anoisesrc=d=600:c=pink:r=44100:a=0.2" \
               -f lavfi -i "sine=f=440:r=44100:d=600" -filter_complex amix=inputs=2 -ac 2 -c:a pcm_s16le wav44.wav
        ffmpeg -v error -y -i wav44.wav -ar 48000 -c:a pcm_s24le wav48-24.wav
        lame --quiet -b 192 wav44.wav mp3-44.mp3
        lame --quiet -V 2 --resample 48 wav44.wav mp3-48.mp3
        touch audio-done
    fi
    files=()
    for f in wav44.wav wav48-24.wav mp3-44.mp3 mp3-48.mp3; do files+=("$(win "$work/$f")"); done
    "$build/wine-exec.sh" "$build/bin/AudioBench.exe" "${files[@]}"
fi

if [[ " $parts " == *" video "* ]]; then
    if [ ! -f video-done ]; then
        # A moving test card with film grain, so that every picture costs bits.
        src() { echo "testsrc2=size=$1:rate=$2:duration=60,noise=alls=8:allf=t"; }
        ffmpeg -v error -y -f lavfi -i "$(src 720x576 25)" -c:v mpeg2video -b:v 6M -maxrate 9M -bufsize 1835k \
               -bf 2 -g 12 -flags +ilme+ildct -top 1 -f vob pal.mpg
        ffmpeg -v error -y -f lavfi -i "$(src 720x480 30000/1001)" -c:v mpeg2video -b:v 6M -maxrate 9M \
               -bufsize 1835k -bf 2 -g 15 -f vob ntsc.mpg
        ffmpeg -v error -y -f lavfi -i "$(src 352x288 25)" -c:v mpeg1video -b:v 1150k -bf 2 -g 12 -f mpeg mpeg1.mpg
        touch video-done
    fi
    for f in pal.mpg ntsc.mpg mpeg1.mpg; do
        "$build/wine-exec.sh" "$build/bin/VideoBench.exe" "$(win "$work/$f")"
        for to in "" "-pix_fmt bgr24"; do
            start=$(date +%s.%N)
            # shellcheck disable=SC2086
            taskset -c 0 ffmpeg -v error -threads 1 -i "$f" $to -f null -
            end=$(date +%s.%N)
            awk -v s="$start" -v e="$end" -v what="ffmpeg, one thread${to:+, to 24-bit RGB}" \
                'BEGIN { printf "%s: %.2f s, %.1fx real time\n", what, e - s, 60 / (e - s) }'
        done
    done
fi
