#!/bin/bash
# Burn of a 4 GiB ".iso" through the burn manager beside the engine's own
# image burner, in one run, each to a blank DVD-R (the engine's time scale
# 0: only the data's way counts).  The image is the engine's own: the image
# writer (TxImageWriter) lays out sixteen 256 MiB files that are links to one
# file of random bytes, so the tree costs 256 MiB.  One disc's content is
# kept at a time (the image and one disc: about 8.5 GB at the peak);
# everything is deleted at the end.  After tools/test.sh has built the suite:
#     platform/BurnManager/tools/bench.sh [work folder] [rounds]
# Each round runs both sides, the first round the burn manager first, the
# next the engine first.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/burnbench}
rounds=${2:-1}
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
awk '/^manager/ { m += $2 } /^engine/ { e += $2 }
     END { printf "burn manager %.2f s, engine %.2f s: %+.1f %%\n", m, e, (m / e - 1) * 100 }' "$work/times"
