#!/usr/bin/env bash
# The runtime player playing a 60-s PAL title (MPEG-2 with layer II sound,
# made by ffmpeg and dvdauthor) to its end: frames shown and passed over and
# its processor time, beside single-threaded ffmpeg decoding the same title.
#   platform/rtplayer/tools/bench.sh   (after tools/test.sh built the suite)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tools/lib.sh"
work="$SUITE_BUILD/rtplayer-bench"
rm -rf "$work"
mkdir -p "$work"
trap 'suite_stop; rm -rf "$work"' EXIT
ffmpeg -v error -f lavfi -i "testsrc2=size=720x576:rate=25" -f lavfi -i sine=frequency=440:sample_rate=48000 \
       -t 60 -target pal-dvd -c:a mp2 -b:a 192k "$work/title.mpg"
cat >"$work/dvd.xml" <<XML
<dvdauthor dest="$work/dvd"><vmgm/><titleset><titles><pgc><vob file="$work/title.mpg"/></pgc></titles></titleset></dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x "$work/dvd.xml" >/dev/null 2>&1
suite_start_xvfb
suite_start_wineserver
suite_prepare_prefix
wine "$SUITE_BUILD/bin/RtPlayerBench.exe" "$(winepath -w "$work/dvd")" 2>/dev/null &
bench=$!
# The player's processor time as the system counts it (Wine does not report
# it to another process): its last reading before it ends.
ticks=0
player=""
while kill -0 "$bench" 2>/dev/null; do
  [ -n "$player" ] || player=$(pgrep -n -f 'RTPlayer\.exe' || true)
  if [ -n "$player" ] && [ -r "/proc/$player/stat" ]; then
    t=$(awk '{ print $14 + $15 }' "/proc/$player/stat" 2>/dev/null || true)
    [ -n "$t" ] && ticks=$t
  fi
  sleep 0.5
done
wait "$bench"
echo "player processor time (system's count): $(awk -v t="$ticks" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / h }') s"
/usr/bin/time -f "ffmpeg, one thread: %U s user, %S s system, %e s wall" \
  ffmpeg -v error -threads 1 -i "$work/dvd/VIDEO_TS/VTS_01_1.VOB" -f null - 2>&1
