#!/bin/bash
# Benchmark of reading audio files and converting them to CD format (44.1
# kHz, stereo, 16 bits), the work of the audio sources: ten minutes each of
# WAV at 44.1 kHz, WAV of 24 bits at 48 kHz (rate conversion), MP3 at 44.1
# kHz and MP3 at 48 kHz, made with ffmpeg and lame.  Prints the speed as a
# multiple of real time on one processor.
# Usage (from the worktree, after tools/test.sh has built):
#   platform/Q32VIDEO/tools/bench.sh [work folder]
# BENCH_BUILD=<build folder> measures another build than ./build, for
# instance one configured with -DCMAKE_BUILD_TYPE=Release.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/audio-bench}
build=${BENCH_BUILD:-$root/build}
win() { local p=$1; echo "Z:${p//\//\\}"; }
mkdir -p "$work"
cd "$work"
if [ ! -f done ]; then
    ffmpeg -v error -y -f lavfi -i "anoisesrc=d=600:c=pink:r=44100:a=0.2" \
           -f lavfi -i "sine=f=440:r=44100:d=600" -filter_complex amix=inputs=2 -ac 2 -c:a pcm_s16le wav44.wav
    ffmpeg -v error -y -i wav44.wav -ar 48000 -c:a pcm_s24le wav48-24.wav
    lame --quiet -b 192 wav44.wav mp3-44.mp3
    lame --quiet -V 2 --resample 48 wav44.wav mp3-48.mp3
    touch done
fi
files=()
for f in wav44.wav wav48-24.wav mp3-44.mp3 mp3-48.mp3; do files+=("$(win "$work/$f")"); done
"$build/wine-exec.sh" "$build/bin/AudioBench.exe" "${files[@]}"
