#!/bin/bash
# Start-up benchmark (not a test: CTest does not run it).  After
# tools/test.sh has built the suite:
#   pyrelle/core/tests/bench/startup_bench.sh [rounds] [work folder]
# Each round starts a minimal Win32 program that shows a window, Pyrelle
# without arguments (its first window is the launcher) and Pyrelle /dd (a
# data project in the main window), the order turning from round to round,
# and measures each from its launch to its window's first paint
# (StartupBench.exe).  It prints the times, Pyrelle's working set at that
# moment and the ratios to the minimal program of the same round, then the
# median and range of each ratio.  Goal: within 2 times the minimal program.
# BENCH_BUILD=<build folder> measures another build than ./build; the bench
# runs in a prefix of its own (a copy of that build's) in the work folder
# (default /tmp/startup-bench).
set -eu
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
rounds=${1:-12}
work=${2:-/tmp/startup-bench}
SUITE_BUILD=$build
source "$root/tools/lib.sh"
mkdir -p "$work/world"
export WINEPREFIX=$work/prefix
[ -f "$WINEPREFIX/system.reg" ] || cp -a "$build/wineprefix" "$WINEPREFIX"
win() { local p=$1; echo "Z:${p//\//\\}"; }
trap suite_stop EXIT
suite_start_session
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$work/world")

launch() {  # <window class> <program> [arguments]: "<ms> <MB>"
    "$build/wine-exec.sh" "$build/bin/StartupBench.exe" "$@" | tr -d '\r' |
        sed -n 's/^shown \([0-9]*\) ms, working set \([0-9]*\) MB.*/\1 \2/p'
}
pyrelle=$(win "$build/bin/Pyrelle.exe")
run() {  # minimal | launcher | data
    case $1 in
        minimal) launch MinimalWindow "$(win "$build/bin/MinimalWindow.exe")" ;;
        launcher) launch '#32770' "$pyrelle" ;;
        data) launch "Talix Ignita0150" "$pyrelle" /dd ;;
    esac
}
median_range() {  # <label> <values...>
    local label=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v label="$label" '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s: median %.2f, range %.2f to %.2f over %d rounds\n", label, m, v[1], v[NR], NR }'
}

# One start of each first: the prefix's and the program's first-time work
# (fonts, settings files) is not what a user meets at every start.
for k in minimal launcher data; do run $k >/dev/null; done
declare -A ms mb
launcher_ratios=()
data_ratios=()
order=(minimal launcher data)
printf '%-6s %-9s %-18s %-18s %-9s %s\n' round minimal "Pyrelle (memory)" "Pyrelle /dd" "ratio" "ratio /dd"
for r in $(seq 1 "$rounds"); do
    for k in "${order[@]}"; do read -r "ms[$k]" "mb[$k]" <<<"$(run "$k")"; done
    order=("${order[@]:1}" "${order[0]}")
    lr=$(echo "scale=2; ${ms[launcher]} / ${ms[minimal]}" | bc)
    dr=$(echo "scale=2; ${ms[data]} / ${ms[minimal]}" | bc)
    launcher_ratios+=("$lr")
    data_ratios+=("$dr")
    printf '%-6s %-9s %-18s %-18s %-9s %s\n' "$r" "${ms[minimal]} ms" "${ms[launcher]} ms (${mb[launcher]} MB)" \
        "${ms[data]} ms (${mb[data]} MB)" "$lr" "$dr"
done
median_range "Pyrelle / minimal" "${launcher_ratios[@]}"
median_range "Pyrelle /dd / minimal" "${data_ratios[@]}"
