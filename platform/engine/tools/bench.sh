#!/bin/bash
# Benchmark of the engine's layout building and ISO 9660 + Joliet image
# writing through its COM objects, beside genisoimage -J -R on the same tree.
# Usage (from the worktree, after tools/test.sh has built and registered):
#   platform/engine/tools/bench.sh [work folder] [A] [B] [C]
# BENCH_BUILD=<build folder> measures another build than ./build (for
# instance one configured with -DCMAKE_BUILD_TYPE=Release, built and
# registered with SUITE_BUILD=<build folder> tools/test.sh).
# Trees: A = 40,960 empty files in 4,096 folders; B = 100,000 files of 4 KiB
# in 1,000 folders; C = 8 files of 512 MiB (sparse on disk).  Needs
# genisoimage (Debian package genisoimage).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=${1:-$root/build/bench}
shift || true
trees=${*:-A B C}
build=${BENCH_BUILD:-$root/build}
wine_exec=$build/wine-exec.sh
tool=$build/bin/TxImageWriter.exe
win() { local p=$1; echo "Z:${p//\//\\}"; }

make_tree() {  # <name> <folder>
    local d=$2 i j
    [ -f "$d.done" ] && return
    rm -rf "$d"
    mkdir -p "$d"
    case $1 in
        A) for i in $(seq 0 4095); do
               mkdir "$d/f$i"
               for j in 0 1 2 3 4 5 6 7 8 9; do : >"$d/f$i/e$j"; done
           done ;;
        B) head -c 4096 /dev/urandom >"$d/.proto"
           for i in $(seq 0 999); do
               mkdir "$d/f$i"
               for j in $(seq 0 99); do cp "$d/.proto" "$d/f$i/file$j.bin"; done
           done
           rm "$d/.proto" ;;
        C) for i in $(seq 0 7); do truncate -s 512M "$d/big$i.bin"; done ;;
    esac
    touch "$d.done"
}

mkdir -p "$work"
printf '%-5s %-45s %s\n' tree engine "genisoimage -J -R"
for t in $trees; do
    src=$work/tree$t
    make_tree "$t" "$src"
    out=$work/engine-$t.iso
    # Each side starts with no dirty pages of the other's image to write back.
    sync
    engine=$(TXENGINE_WORLD=$(win "$work/world") "$wine_exec" "$tool" bench "$(win "$src")" "$(win "$out")")
    sync
    start=$(date +%s.%N)
    genisoimage -quiet -J -R -o "$work/geniso-$t.iso" "$src" 2>/dev/null
    gen=$(echo "$(date +%s.%N) - $start" | bc)
    printf '%-5s %-45s %.2f s\n' "$t" "$engine" "$gen"
    rm -f "$out" "$work/geniso-$t.iso"
done
