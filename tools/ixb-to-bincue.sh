#!/usr/bin/env bash
# Turns a disc image of the suite (".ixb", ".ixa" or ".iso") into a BIN file
# and its CUE sheet beside it, which CD tools read (bchunk, cdrdao, burning
# programs):
#   tools/ixb-to-bincue.sh build/world/disc-F.img.ixb
#   tools/ixb-to-bincue.sh album.ixb /tmp/album.cue
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  exit 1
fi
tool="$SUITE_BUILD/bin/IxbToBinCue.exe"
if [ ! -f "$tool" ]; then
  suite_install_packages
  suite_build
fi
args=("$(winepath -w "$(realpath "$1")")")
[ $# -eq 2 ] && args+=("$(winepath -w "$(realpath -m "$2")")")
wine "$tool" "${args[@]}"
