#!/bin/bash
# Benchmark of the layout explorer (not a test: CTest does not run it).
# After tools/test.sh has built the suite:
#   pyrelle/projects/tests/bench/explorer_bench.sh [work folder]
# 1. A tree of 100,000 files of 4 KiB in 1,000 folders is added to a layout
#    through the add-folder worker behind the busy dialog, and walked with
#    FindFirstFile/FindNextFile by the same program under the same Wine,
#    back to back (walk, add, walk).  Goal: add <= 1.5 x walk, peak memory
#    under 300 MB, the window answering throughout.
# 2. A folder of 10,000 files shown in the explorer's list.  Goal: < 1 s.
# BENCH_BUILD=<build folder> measures another build than ./build.
set -eu
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-$build/explorer-bench}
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
$bench walk "$(win "$tree")"
$bench add "$(win "$tree")"
$bench walk "$(win "$tree")"
$bench list 10000 "$(win "$work/proto.bin")"
