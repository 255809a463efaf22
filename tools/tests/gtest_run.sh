#!/usr/bin/env bash
# The test runner fails a test program that does not reach GoogleTest's end
# with every announced test run, whatever Wine's exit code says.
#   gtest_run.sh <gtest-run.sh> <wine-exec.sh> <RunnerProbe.exe>
set -u
gtest_run=$1 wine_exec=$2 probe=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# <filter> <expected verdict: pass|fail> [text the verdict must hold]
expect() {
    "$gtest_run" "$probe" --gtest_filter="$1" >"$log" 2>&1
    local rc=$?
    case $2 in
        pass) [ $rc -eq 0 ] || fail "$1: failed: $(grep 'TEST PROGRAM FAILED' "$log")" ;;
        fail) [ $rc -ne 0 ] || fail "$1: passed" ;;
    esac
    if [ -n "${3:-}" ] && ! grep -q "TEST PROGRAM FAILED: .*$3" "$log"; then
        fail "$1: the verdict does not say \"$3\": $(grep 'TEST PROGRAM FAILED' "$log")"
    fi
}

expect 'Probe.Passes:Probe.PassesAfterwards' pass
expect 'Probe.Fails' fail 'exited with code 1'
expect 'Probe.Passes:Probe.OverflowsItsStackWhileAnotherThreadRuns:Probe.PassesAfterwards' fail \
    'stopped before GoogleTest.s summary: 1 of 3 tests finished, the last one started was Probe.OverflowsItsStack'
expect 'Probe.EndsTheProgramBeforeTheLastTest:Probe.PassesAfterwards' fail '0 of 2 tests finished'

# A process the program leaves behind with its error output (as Wine's
# desktop process is) does not hold the runner up.
start=$SECONDS
expect 'Probe.LeavesAProcessWithItsErrorOutput' pass
[ $((SECONDS - start)) -lt 20 ] || fail "the runner waited $((SECONDS - start)) s for a process the program left"

# What makes the runner necessary: Wine itself calls the overflow a success.
"$wine_exec" "$probe" --gtest_filter='Probe.OverflowsItsStackWhileAnotherThreadRuns' >"$log" 2>&1
echo "Wine's exit code for a stack overflow beside a live thread: $?"

[ $failures -eq 0 ] && echo "all runner checks passed"
exit $((failures > 0))
