#!/usr/bin/env bash
# BufLib's resizing beside ffmpeg's scaler: COUNT (100) pictures of
# 4000x3000 (12 megapixels) to 704x576, the same raw pixels for both, in
# one run.  BufLib runs under Wine (tools/run.sh's prefix); its figure is
# the program's own timing of wrap + resize + copy, ffmpeg's the wall time
# of reading and scaling (bilinear, and its default bicubic).
#   platform/BufLib/bench/bench.sh [COUNT]     (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tools/lib.sh"
count="${1:-100}"
work=/tmp/buflib-bench
rm -rf "$work"; mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -f lavfi -i "testsrc2=size=4000x3000:rate=1" -frames:v 1 -f rawvideo -pix_fmt rgb24 "$work/pic.rgb"

ffscale() {
  local flags="$1" t0 t1
  t0=$(date +%s.%N)
  ffmpeg -v error -y -f rawvideo -pix_fmt rgb24 -s 4000x3000 -stream_loop $((count - 1)) -i "$work/pic.rgb" \
         -vf "scale=704:576:flags=$flags" -f rawvideo -pix_fmt rgb24 /dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}
ff_bilinear=$(ffscale bilinear)
ff_bicubic=$(ffscale bicubic)
buflib=$(WINEDEBUG=-all wine "$SUITE_BUILD/bin/buflib_bench.exe" "$(winepath -w "$work/pic.rgb")" 4000 3000 "$count" 704 576 | tr -d '\r')
printf '%-28s %8s s\n' "BufLib (filtered)" "$buflib" "ffmpeg bilinear" "$ff_bilinear" "ffmpeg bicubic (default)" "$ff_bicubic"
echo "BufLib / ffmpeg bilinear: $(echo "scale=2; $buflib / $ff_bilinear" | bc)"
