#!/bin/bash
# Benchmark of the layout explorer (not a test: CTest does not run it).
# After tools/test.sh has built the suite:
#   pyrelle/projects/tests/bench/explorer_bench.sh [work folder] [rounds]
# The work folder (default /tmp/explorer-bench) holds a tree of 100,000
# files of 4 KiB in 1,000 folders (400 MB) and the bench's Wine prefix.
# 1. Each round, the tree is added through the data page of a running
#    Pyrelle as a user does it (Project, Add Folder, OK in the folder
#    dialog: PageAddBench.exe), beside a FindFirstFile/FindNextFile walk of
#    the same tree just before.  Goal: add <= 1.5 x walk, peak memory under
#    100 MB, the window answering within 50 ms throughout.
# 2. The add-folder worker alone behind the busy dialog, in a program of
#    its own, between two walks (the part of the page's road the engine
#    and the worker take).
# 3. A folder of 10,000 files shown in the explorer's list.  Goal: < 1 s.
# BENCH_BUILD=<build folder> measures another build than ./build.
set -eu
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/explorer-bench}
rounds=${2:-3}
# The suite's session steps run on the build named here, in a prefix of the
# bench's own (a copy of the build's), so the COM servers it registers are
# that build's and no other prefix is touched.
SUITE_BUILD=$build
source "$root/tools/lib.sh"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
[ -f "$WINEPREFIX/system.reg" ] || cp -a "$build/wineprefix" "$WINEPREFIX"
win() { local p=$1; echo "Z:${p//\//\\}"; }
tree=$work/tree
if [ ! -f "$tree.done" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    head -c 4096 /dev/urandom >"$work/proto.bin"
    for i in $(seq 0 999); do
        mkdir "$tree/f$i"
        for j in $(seq 0 99); do cp "$work/proto.bin" "$tree/f$i/file$j.bin"; done
    done
    touch "$tree.done"
fi
trap suite_stop EXIT
suite_start_session
bench="$build/wine-exec.sh $build/bin/ExplorerBench.exe"
export TXENGINE_WORLD=$(win "$work/world")
mkdir -p "$work/world"
sync
pyrelle=$(win "$build/bin/Pyrelle.exe")
ratios=()
for r in $(seq 1 "$rounds"); do
    line=$("$build/wine-exec.sh" "$build/bin/PageAddBench.exe" "$pyrelle" "$(win "$tree")" | tr -d '\r')
    echo "round $r: $line"
    w=$(sed -n 's/^walk \([0-9.]*\) s.*/\1/p' <<<"$line")
    a=$(sed -n 's/.*page add \([0-9.]*\) s.*/\1/p' <<<"$line")
    [ -n "$w" ] && [ -n "$a" ] && ratios+=("$(echo "scale=2; $a / $w" | bc)")
done
echo "page add / walk, round by round: ${ratios[*]:-none}"
$bench walk "$(win "$tree")"
$bench add "$(win "$tree")"
$bench walk "$(win "$tree")"
$bench list 10000 "$(win "$work/proto.bin")"
