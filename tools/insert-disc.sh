#!/usr/bin/env bash
# Puts a blank disc of a chosen kind into a virtual recorder, also while
# Pyrelle or Replikon run on it (for example at a prompt that asks for a
# disc: put it in, then click OK):
#   tools/insert-disc.sh E DVD-R
#   tools/insert-disc.sh F CD-RW
#   tools/insert-disc.sh E none          (takes the disc out)
# Kinds: CD-R CD-RW DVD-R DVD-RW DVD+R DVD+RW "DVD+R DL" "DVD-R DL" DVD-RAM.
# The world is the one tools/run.sh uses (build/world) unless TXENGINE_WORLD
# names another.  The disc is changed under the world's lock, never while
# the recorder writes, erases or formats; the tray is closed behind it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ $# -ne 2 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  exit 1
fi
tool="$SUITE_BUILD/bin/TxInsertDisc.exe"
if [ ! -f "$tool" ]; then
  suite_install_packages
  suite_build
fi
suite_prepare_prefix
mkdir -p "$SUITE_BUILD/world"
export TXENGINE_WORLD="${TXENGINE_WORLD:-$(winepath -w "$SUITE_BUILD/world" 2>/dev/null)}"
wine "$tool" "$1" "$2"
