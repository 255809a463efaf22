#!/bin/bash
# Burn of a 4 GiB ".iso" through the burn manager beside the engine's own
# image burner, in one run, each to a blank DVD-R (the engine's time scale
# 0: only the data's way counts).  The image is the engine's own: the image
# writer (TxImageWriter) lays out sixteen 256 MiB files that are links to one
# file of random bytes, so the tree costs 256 MiB.  One disc's content is
# kept at a time (the image and one disc: about 8.5 GB at the peak);
# everything is deleted at the end.  After tools/test.sh has built the suite:
#     platform/BurnManager/tools/bench.sh [work folder] [rounds]
# Each round (3 by default) runs both sides, odd rounds the burn manager
# first, even ones the engine first, with the image in the page cache.  The
# fastest and the median burn of each side are printed: on a shared machine
# the fastest is the one least disturbed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/burnbench}
rounds=${2:-3}
win() { WINEPREFIX=$build/wineprefix winepath -w "$1" 2>/dev/null; }
rm -rf "$work"
mkdir -p "$work/tree" "$work/world"
trap 'rm -rf "$work"' EXIT
head -c 268435456 /dev/urandom >"$work/seed.bin"
for i in $(seq 1 16); do ln -s ../seed.bin "$work/tree/part$i.bin"; done
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$work/world")
"$build/wine-exec.sh" "$build/bin/TxImageWriter.exe" image "$(win "$work/tree")" "$(win "$work/image.iso")" 1 BENCH
rm -rf "$work/tree" "$work/seed.bin"
size=$(stat -c %s "$work/image.iso")
[ "$size" -ge 4294967296 ] || { echo "the image holds $size bytes, not 4 GiB" >&2; exit 1; }
image=$(win "$work/image.iso")
cat "$work/image.iso" >/dev/null

burn() {  # <side>: one burn to a blank DVD-R; prints the side's seconds
  rm -f "$work/world/"*
  printf '[World]\nTimeScale=0\n[Recorder1]\nLetter=E\nCaps=0xFF046018\nWriteSpeedsDvd=22160,16620,11080,5540\nMedium=DVD-R\n' \
    >"$work/world/world.ini"
  sync
  "$build/wine-exec.sh" "$build/bin/BurnBench.exe" "$image" E "$1" | tr -d '\r' | tee -a "$work/times"
  cmp -s "$work/image.iso" "$work/world/disc-E.img" || { echo "$1: the disc is not the image" >&2; exit 1; }
  rm -f "$work/world/disc-E.img"
}
for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then burn manager; burn engine; else burn engine; burn manager; fi
done
summary() {  # <side>: fastest and median seconds
  awk -v side="$1" '$1 == side { print $2 }' "$work/times" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%.2f %.2f\n", t[1], (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'
}
read -r m_fast m_median < <(summary manager)
read -r e_fast e_median < <(summary engine)
awk -v mf="$m_fast" -v mm="$m_median" -v ef="$e_fast" -v em="$e_median" 'BEGIN {
  printf "fastest: burn manager %.2f s, engine %.2f s (%+.1f %%)\n", mf, ef, (mf / ef - 1) * 100
  printf "median:  burn manager %.2f s, engine %.2f s (%+.1f %%)\n", mm, em, (mm / em - 1) * 100 }'
