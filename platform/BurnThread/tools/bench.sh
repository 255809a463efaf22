#!/usr/bin/env bash
# The burn-thread build's benchmark: a 60-minute compliant PAL project
# (ten titles of one 6-minute stream, each with chapters and a chapter
# menu, and a main menu) built into a DVD folder by CreateDVD, beside
# dvdauthor making the same titles from the same stream and a plain copy of
# the streams, in one run.  Goal: the build under 5 % of the playing time
# (180 s).  Run after a build (tools/test.sh or cmake --build build).
#
#   platform/BurnThread/tools/bench.sh [work folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${SUITE_BUILD:-$root/build}
work=${1:-$(mktemp -d /tmp/burnthread-bench.XXXXXX)}
mkdir -p "$work"
source "$root/tools/lib.sh"
trap 'suite_stop; rm -rf "$work"' EXIT
suite_start_session >/dev/null 2>&1 || true
win() { winepath -w "$1" 2>/dev/null; }
export VIDEO_FORMAT=PAL

stream=$work/title.mpg
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=360" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=360" -target pal-dvd -b:v 2500k \
    -c:a mp2 -b:a 192k -aspect 4:3 "$stream"
echo "stream: $(du -m "$stream" | cut -f1) MB, 6 minutes; ten titles: 60 minutes"

"$build/wine-exec.sh" "$build/bin/BurnThreadBench.exe" "$(win "$stream")" 10 1500 "$(win "$work")" \
    "$(win "$work/ours")" >"$work/ours.txt"
ours=$(tail -1 "$work/ours.txt" | tr -d "\r")
rm -rf "$work/ours"

start=$(date +%s.%N)
for t in $(seq 1 10); do
    dvdauthor -o "$work/dvdauthor" -t -c 0,1:00,2:00,3:00,4:00,5:00 "$stream" >/dev/null 2>&1
done
dvdauthor -o "$work/dvdauthor" -T >/dev/null 2>&1
theirs=$(echo "$(date +%s.%N) - $start" | bc)
rm -rf "$work/dvdauthor"

start=$(date +%s.%N)
for t in $(seq 1 10); do cp "$stream" "$work/copy$t.mpg"; done
sync
copy=$(echo "$(date +%s.%N) - $start" | bc)
rm -f "$work"/copy*.mpg

printf '| build of the 60-minute project | seconds | of the playing time |\n|---|---|---|\n'
for row in "CreateDVD, DVD folder with 11 menus:$ours" "dvdauthor, titles only:$theirs" "plain copy of the streams:$copy"; do
    name=${row%%:*} s=${row##*:}
    printf '| %s | %.1f | %.2f %% |\n' "$name" "$s" "$(echo "$s / 36" | bc -l)"
done
