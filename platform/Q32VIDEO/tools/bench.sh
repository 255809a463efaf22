#!/bin/bash
# Benchmarks of the reader, on one processor:
# - audio: ten minutes each of WAV at 44.1 kHz, WAV of 24 bits at 48 kHz
#   (rate conversion), MP3 at 44.1 kHz and MP3 at 48 kHz (ffmpeg and lame
#   make them), read and converted to CD format (44.1 kHz, stereo, 16 bits);
# - video: sixty seconds each of PAL MPEG-2 (720 x 576, 6 Mbit/s, B
#   pictures, interlaced), NTSC MPEG-2 (720 x 480, 29.97 frames/s) and
#   MPEG-1 (352 x 288, 1150 kbit/s), every frame read through the frame
#   calls as a 24-bit DIB, beside ffmpeg decoding the same file on one
#   thread (to its own YUV, and converted to 24-bit RGB);
# - ac3: sixty minutes of stereo (a ten-minute 48 kHz WAV of music-like
#   sound, six times over) encoded to AC3 at 448 kbit/s, beside ffmpeg's
#   AC3 encoder on one thread encoding the same sixty minutes.
# Prints the speed as a multiple of real time.
# Usage (from the worktree, after tools/test.sh has built):
#   platform/Q32VIDEO/tools/bench.sh [work folder] [audio] [video] [ac3]
# BENCH_BUILD=<build folder> measures another build than ./build, for
# instance one configured with -DCMAKE_BUILD_TYPE=Release.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/media-bench}
shift || true
parts=${*:-audio video ac3}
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

if [[ " $parts " == *" ac3 "* ]]; then
    if [ ! -f ac3-done ]; then
        ffmpeg -v error -y -f lavfi -i "anoisesrc=d=600:c=pink:r=48000:a=0.15" \
               -f lavfi -i "aevalsrc=0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*0.5*t))|0.3*sin(2*PI*277*t):s=48000:d=600" \
               -filter_complex amix=inputs=2 -ac 2 -bitexact -map_metadata -1 -c:a pcm_s16le music48.wav
        touch ac3-done
    fi
    "$build/wine-exec.sh" "$build/bin/Ac3Bench.exe" "$(win "$work/music48.wav")" 60 448 "$(win "$work/sixty.ac3")"
    start=$(date +%s.%N)
    taskset -c 0 ffmpeg -v error -y -stream_loop 5 -i music48.wav -threads 1 -c:a ac3 -b:a 448k sixty-ffmpeg.ac3
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "ffmpeg AC3 at 448 kbit/s, one thread: 3600 s of sound in %.2f s, %.1fx real time\n", e - s, 3600 / (e - s) }'
    rm -f sixty.ac3 sixty-ffmpeg.ac3
fi
