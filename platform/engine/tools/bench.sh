#!/bin/bash
# Benchmark of the engine's layout building and ISO 9660 + Joliet image
# writing through its COM objects, beside genisoimage -J -R and xorriso
# (-J -R) on the same tree, and beside two floors under the same Wine: a
# program of ours that walks the tree and opens, reads and closes every file
# on 16 threads, and a plain Win32 copy of the same bytes into one file on
# one thread, in blocks of the image writer's size (tree D), and for tree D
# the same plain copy in blocks of 64 KiB to 1 MiB, to choose the writer's.
# Usage (from the worktree, after tools/test.sh has built and registered):
#   platform/engine/tools/bench.sh [work folder] [A] [B] [C] [D]
# The work folder (default /tmp/engine-bench) holds the trees (tree D takes
# 4 GiB, tree B 400 MB) and one image at a time, deleted as soon as it is
# measured: a round never holds more than about 9 GB.  Before each round the
# bench stops when less than BENCH_MIN_FREE_GB (default 20) GB are free.
# BENCH_BUILD=<build folder> measures another build than ./build (for
# instance one configured with -DCMAKE_BUILD_TYPE=Release, built and
# registered with SUITE_BUILD=<build folder> tools/test.sh).
# BENCH_CPUS=<list> runs the Wine side (the programs and their wineserver)
# on those CPUs only (taskset -c), to see whether one CPU helps.
# BENCH_ROUNDS=<n> repeats each measurement (default 1) and prints each
# round on its own line, with the engine's time over the floor's (the
# reading floor for trees of small files, the plain copy for large ones)
# and over genisoimage's in the same round.
# Trees: A = 40,960 empty files in 4,096 folders; B = 100,000 files of 4 KiB
# in 1,000 folders; C = 8 files of 512 MiB (sparse on disk); D = 8 files of
# 512 MiB of random bytes.  Default: B and D.  BENCH_BLOCKS=<KiB list>
# (default 64 128 256 512 1024; empty for none) are the block sizes of the
# plain copies printed under each round of tree D.  Needs genisoimage and xorriso
# (Debian packages).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BENCH_BUILD:-$root/build}
work=${1:-/tmp/engine-bench}
shift || true
trees=${*:-B D}
min_free_gb=${BENCH_MIN_FREE_GB:-20}
rounds=${BENCH_ROUNDS:-1}
tool=$build/bin/TxImageWriter.exe
floor=$build/bin/ReadFloor.exe
block_kib=128  # the image writer's write block (FileSink::kSlotSize)
blocks=${BENCH_BLOCKS-64 128 256 512 1024}
win() { local p=$1; echo "Z:${p//\//\\}"; }

# The bench runs in a prefix of its own (a copy of the build's, with the
# engine registered), so that it can start and stop its wineserver without
# touching any other Wine program.
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    cp -a "$build/wineprefix" "$WINEPREFIX"
fi
pin=()
[ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")
"${pin[@]}" wineserver -p -f >/dev/null 2>&1 &
server=$!
drop_outputs() {  # every image a side writes, finished or not
    rm -f "$work"/engine-*.iso* "$work"/copy-*.bin "$work"/geniso-*.iso "$work"/xorriso-*.iso
}
trap 'wineserver -k >/dev/null 2>&1 || true; wait $server 2>/dev/null || true; drop_outputs' EXIT
sleep 0.5
drop_outputs

enough_room() {  # stops the bench when the disk is nearly full
    local free_kib
    free_kib=$(df -Pk "$work" | awk 'NR == 2 {print $4}')
    if [ "$free_kib" -lt $((min_free_gb * 1024 * 1024)) ]; then
        echo "bench: only $((free_kib / 1024 / 1024)) GB free on the disk of $work (under $min_free_gb GB): stopped" >&2
        exit 1
    fi
}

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
        D) for i in $(seq 0 7); do head -c 512M /dev/urandom >"$d/big$i.bin"; done ;;
    esac
    touch "$d.done"
}

warm() {  # <folder>: brings the tree into the page cache, so no side pays for a cold read
    find "$1" -type f -print0 | xargs -0 cat >/dev/null
    sync
}

timed() {  # <command...>: prints the seconds it took
    local start
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    printf '%.2f' "$(echo "$(date +%s.%N) - $start" | bc)"
}

ratio() {  # <a> <b>: a / b, or - when either is missing
    if [ -n "$1" ] && [ -n "$2" ]; then printf '%.2f' "$(echo "scale=4; $1 / $2" | bc)"; else echo -; fi
}

seconds_of() {  # <word> <line>: the number after "<word> " in the line
    sed -n "s/.*$1 \([0-9.]*\) s.*/\1/p" <<<"$2"
}

plain_copy() {  # <tree> <folder> <block KiB>: the copy's seconds
    warm "$2"
    seconds_of copy "$("${pin[@]}" wine "$floor" "$(win "$2")" write "$(win "$work/copy-$1.bin")" "$3" | tr -d '\r')"
    rm -f "$work/copy-$1.bin"
}

echo "load: $(uptime | sed 's/.*load average: //') (1, 5, 15 minutes)"
printf '%-4s %-7s %-8s %-13s %-11s %-8s %-8s %-8s %-13s %s\n' tree engine "memory" "floor: read" "plain copy" genisoimage xorriso "/floor" "/genisoimage" load
for t in $trees; do
    src=$work/tree$t
    enough_room
    make_tree "$t" "$src"
    case $t in D)
        # One unmeasured copy first: the first large write of a run has to
        # take its memory back from the page cache, which no side should pay
        # for alone.
        warm "$src"
        "${pin[@]}" wine "$floor" "$(win "$src")" write "$(win "$work/copy-$t.bin")" $block_kib >/dev/null 2>&1 || true
        rm -f "$work/copy-$t.bin" ;;
    esac
    for r in $(seq 1 "$rounds"); do
        enough_room
        out=$work/engine-$t.iso
        # Each side starts with no dirty pages of another's image to write back,
        # and with the tree in the page cache.
        warm "$src"
        line=$(TXENGINE_WORLD=$(win "$work/world") "${pin[@]}" wine "$tool" bench "$(win "$src")" "$(win "$out")" | tr -d '\r')
        rm -f "$out" "$out".*
        engine=$(seconds_of write "$line")
        memory=$(sed -n 's/.*at the end \([0-9]*\) MB.*/\1/p' <<<"$line")
        warm "$src"
        fl=$(seconds_of read "$("${pin[@]}" wine "$floor" "$(win "$src")" 16 | tr -d '\r')")
        copy=
        case $t in D) copy=$(plain_copy "$t" "$src" $block_kib) ;; esac
        warm "$src"
        gen=$(timed genisoimage -quiet -J -R -o "$work/geniso-$t.iso" "$src")
        rm -f "$work/geniso-$t.iso"
        warm "$src"
        xor=$(timed xorriso -outdev "$work/xorriso-$t.iso" -joliet on -rockridge on -map "$src" /)
        rm -f "$work/xorriso-$t.iso"
        base=${copy:-$fl}
        printf '%-4s %-7s %-8s %-13s %-11s %-8s %-8s %-8s %-13s %s\n' "$t" "${engine:-failed}" "${memory:--} MB" "${fl:--}" \
            "${copy:--}" "$gen" "$xor" "$(ratio "$engine" "$base")" "$(ratio "$engine" "$gen")" "$(cut -d' ' -f1 /proc/loadavg)"
        if [ "$t" = D ] && [ -n "$blocks" ]; then
            line="     plain copy by block:"
            for k in $blocks; do line+=" $k KiB $(plain_copy "$t" "$src" "$k") s,"; done
            echo "${line%,}"
        fi
    done
done
