#!/usr/bin/env bash
# The menu renderer and conversion manager's benchmark, one run (after
# tools/test.sh has built the suite):
#   platform/MenuRender/tools/bench.sh [work folder]
# prints a still page's drawing time beside the engine's audio-DVD menu,
# a motion page's frames per second against real time, and the conversion
# check of a 60-minute PAL DVD stream (made here with ffmpeg, deleted after)
# beside ffprobe on the same file.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${SUITE_BUILD:-$root/build}"
work="${1:-/tmp/menurender-bench}"
mkdir -p "$work"
trap 'rm -f "$work/sixty.mpg"' EXIT
export WINEPREFIX="$build/wineprefix" WINEARCH=win32 WINEDEBUG=-all
if [ ! -s "$work/sixty.mpg" ]; then
    echo "making a 60-minute PAL DVD stream (352x288, 600 kbit/s, Layer II sound)..."
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=352x288:rate=25:duration=3600" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=3600" -c:v mpeg2video -b:v 600k -g 15 -bf 2 \
        -c:a mp2 -b:a 128k -aspect 4:3 -f dvd "$work/sixty.mpg"
fi
ls -l "$work/sixty.mpg" | awk '{ printf "%.0f MB\n", $5 / 1e6 }'
start=$(date +%s.%N)
ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate -of csv=p=0 "$work/sixty.mpg" >/dev/null
echo "ffprobe on it: $(echo "($(date +%s.%N) - $start) * 1000" | bc | cut -d. -f1) ms"
start=$(date +%s.%N)
ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/sixty.mpg" >/dev/null
echo "ffprobe counting its packets: $(echo "($(date +%s.%N) - $start) * 1000" | bc | cut -d. -f1) ms"
cd "$build/bin"
wine MenuBench.exe "Templates" "$(winepath -w "$work/sixty.mpg")"
