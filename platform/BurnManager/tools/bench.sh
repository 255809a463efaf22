#!/bin/bash
# Burn of a 4 GiB ".iso" through the burn manager beside the engine's own
# image burner, in one run, each to a blank DVD-R of its own recorder, with
# the engine's time scale 0 (only the data's way counts).  After
# tools/test.sh has built the suite:
#     platform/BurnManager/tools/bench.sh [work folder] [rounds]
# The work folder (default /tmp/burnbench) holds the image and both discs
# (about 12 GB at the peak); everything is deleted at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/burnbench}
rounds=${2:-2}
mkdir -p "$work/tree" "$work/world"
trap 'rm -rf "$work"' EXIT
# A tree of 4 GiB of data in files of 1 GiB (random bytes: no zero pages).
for i in 1 2 3 4; do
  [ -f "$work/tree/part$i.bin" ] || head -c 1073741824 /dev/urandom > "$work/tree/part$i.bin"
done
xorriso -as mkisofs -quiet -iso-level 3 -J -o "$work/image.iso" "$work/tree" 2>/dev/null
rm -rf "$work/tree"
image=$(WINEPREFIX=$build/wineprefix winepath -w "$work/image.iso" 2>/dev/null)
worldw=$(WINEPREFIX=$build/wineprefix winepath -w "$work/world" 2>/dev/null)
for round in $(seq 1 "$rounds"); do
  rm -f "$work/world/"*
  cat > "$work/world/world.ini" <<INI
[World]
TimeScale=0
[Recorder1]
Letter=E
Caps=0xFF046018
WriteSpeedsDvd=22160,16620,11080,5540
Medium=DVD-R
[Recorder2]
Letter=F
Caps=0xFF046018
WriteSpeedsDvd=22160,16620,11080,5540
Medium=DVD-R
INI
  order=ab; [ $((round % 2)) -eq 0 ] && order=ba
  TXENGINE_WORLD="$worldw" "$build/wine-exec.sh" "$build/bin/BurnBench.exe" "$image" E F $order
done
