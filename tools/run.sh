#!/usr/bin/env bash
# Builds the suite and starts a program on the default virtual recorders.
#   tools/run.sh [Program.exe [arguments...]]
# With no display it runs on a private Xvfb, saves a screenshot after a few
# seconds (RUN_SECONDS, default 6), names it and ends the program.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

program="${1:-Pyrelle.exe}"
[ $# -gt 0 ] && shift

suite_install_packages
suite_build
exe="$SUITE_BUILD/bin/$program"
if [ ! -f "$exe" ]; then
  suite_log "$program is not built"
  exit 1
fi

trap suite_stop EXIT
headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  suite_start_xvfb
fi
suite_start_wineserver
suite_prepare_prefix
suite_start_services
suite_register_servers

# The engine's virtual recorders live in a world folder; the engine fills an
# empty one with the default recorders.
mkdir -p "$SUITE_BUILD/world"
TXENGINE_WORLD="$(winepath -w "$SUITE_BUILD/world")"
export TXENGINE_WORLD

# The players on discs play sample content made here when none is named.
if [ "$program" = RTPlayer.exe ] && [ $# -eq 0 ]; then
  sample="$SUITE_BUILD/rtplayer-sample"
  [ -f "$sample/two/VIDEO_TS/VIDEO_TS.IFO" ] || bash "$SUITE_ROOT/platform/rtplayer/tests/make_dvds.sh" "$sample"
  set -- "$(winepath -w "$sample/two")"
fi
# The PC picture disc's runner plays the show of the disc it sits on: it
# runs from a sample disc folder.
if [ "$program" = sliderunner.exe ]; then
  sample="$SUITE_BUILD/sliderunner-sample"
  bash "$SUITE_ROOT/platform/sliderunner/tests/make_disc.sh" "$SUITE_BUILD/bin" "$sample"
  exe="$sample/sliderunner.exe"
fi

if [ "$headless" -eq 0 ]; then
  wine "$exe" "$@"
  exit $?
fi

wine "$exe" "$@" >/dev/null 2>&1 </dev/null &
program_pid=$!
SUITE_PIDS+=("$program_pid")
shot="$SUITE_BUILD/screenshots/${program%.exe}.png"
rm -f "$shot"  # a picture of an earlier run is no answer for this one
sleep "${RUN_SECONDS:-6}"
if ! kill -0 "$program_pid" 2>/dev/null; then
  wait "$program_pid" && code=0 || code=$?
  suite_log "$program ended (exit code $code) before the screenshot; none saved"
  exit 1
fi
suite_screenshot "$shot" || exit 1
echo "screenshot: $shot"
