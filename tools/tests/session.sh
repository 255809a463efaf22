#!/usr/bin/env bash
# The session steps of tools/test.sh and tools/run.sh, run inside a test
# run's session: a command stops only what it started, a screenshot of an
# empty display is no screenshot, and missing Wine fonts stop the prefix step.
#   session.sh <build folder>
set -uo pipefail
export SUITE_BUILD="$1"
source "$(dirname "$0")/../lib.sh"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
work="$(mktemp -d)"
others=()
cleanup() {
  local pid
  for pid in "${others[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A program the user started in the same prefix, on a display of its own
# (the test run's display stays to the other tests).
suite_start_xvfb || exit 1
others+=("${SUITE_PIDS[@]}")
SUITE_PIDS=()
wine notepad >/dev/null 2>&1 </dev/null &
others+=($!)
user_program=$!

# A command of its own beside it: its display, its program, then its end.
(
  SUITE_PIDS=()
  suite_start_xvfb || exit 1
  suite_start_wineserver
  wine notepad >/dev/null 2>&1 </dev/null &
  SUITE_PIDS+=($!)
  echo $! >"$work/own"
  sleep 3
  suite_stop
)
own="$(cat "$work/own" 2>/dev/null || echo 0)"
others+=("$own")
kill -0 "$user_program" 2>/dev/null || fail "the end of a command stopped another program of the prefix"
kill -0 "$own" 2>/dev/null && fail "the end of a command left its own program running"

# An empty display gives no screenshot; one with a window does.
(
  SUITE_PIDS=()
  trap suite_stop EXIT
  suite_start_xvfb || exit 1
  suite_screenshot "$work/empty.png" 2>"$work/empty.log" && echo saved >"$work/empty.result"
  xlogo >/dev/null 2>&1 &
  SUITE_PIDS+=($!)
  sleep 1
  suite_screenshot "$work/logo.png" && echo saved >"$work/logo.result"
)
[ -e "$work/empty.result" ] && fail "a screenshot of an empty display was reported saved"
[ -e "$work/empty.png" ] && fail "a screenshot of an empty display was left behind"
grep -q "nothing but one colour" "$work/empty.log" || fail "no word about the empty screenshot"
[ -s "$work/logo.png" ] && [ -e "$work/logo.result" ] || fail "a screenshot of a window was not saved"

# Without Wine's fonts the prefix step fails, naming the package.
mkdir -p "$work/no-fonts"
if (SUITE_WINE_FONTS="$work/no-fonts" WINEPREFIX="$work/prefix" suite_prepare_prefix) 2>"$work/fonts.log"; then
  fail "a prefix was prepared without Wine's fonts"
fi
grep -q "fonts-wine" "$work/fonts.log" || fail "the missing fonts were not named: $(cat "$work/fonts.log")"
[ -e "$work/prefix/system.reg" ] && fail "a prefix was made without Wine's fonts"

[ "$failures" -eq 0 ] && echo "session checks passed"
exit $((failures > 0))
