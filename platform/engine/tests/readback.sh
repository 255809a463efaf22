#!/bin/bash
# Writes disc layouts through the engine's COM objects (TxImageWriter) to
# image files of every file system and, in two sessions, to a virtual
# recorder's disc, then reads them back with standard tools (xorriso for
# ISO 9660 / Joliet and multisession, 7-Zip for UDF) and compares every file.
# Usage: readback.sh <wine-exec.sh> <TxImageWriter.exe> <work folder>
set -u
wine_exec=$1 tool=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }

rm -rf "$out"
mkdir -p "$out"

# make_tree <folder> <tag>: long and mixed-case names, spaces, several dots,
# nine levels of folders, an empty file and a few MB of random bytes, all
# below a top folder named after the tag.
make_tree() {
    local d=$1/$2 t=$2 deep
    deep="$d/Deep/er/and/deeper/still/going/down/to/level nine"
    mkdir -p "$deep"
    echo "$t small" >"$d/$t small file with a longer name.txt"
    : >"$d/$t-empty.dat"
    head -c 3000000 /dev/urandom >"$d/Deep/$t.random.bin"
    echo "$t deep" >"$deep/$t leaf.txt"
    echo "lower" >"$d/mixed.Case.name.with.dots.$t"
}

compare() {  # <case> <expected folder> <extracted folder>
    if diff -r "$2" "$3" >"$3.diff" 2>&1; then
        echo "$1: $(find "$3" -type f | wc -l) files compared"
    else
        fail "$1: $(head -5 "$3.diff")"
    fi
}

xorriso_extract() {  # <image> <folder> [session start]
    local load=()
    [ -n "${3:-}" ] && load=(-load sbsector "$3")
    xorriso -abort_on FAILURE "${load[@]}" -osirrox on -indev "$1" -extract / "$2" >"$2.log" 2>&1 \
        || fail "xorriso $1: $(tail -3 "$2.log")"
}

make_tree "$out/src1" One
make_tree "$out/src2" Two
# UDF alone keeps names longer than Joliet's 64 characters as they are.
cp -r "$out/src1" "$out/srcU"
echo long >"$out/srcU/One/A name of well over sixty-four characters that only UDF keeps whole, 100 of them.txt"
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$out/world")

# Image files of every file-system code.
for code in 1 5 4 0x10004 0x20004 0x30004; do
    img="$out/fs-$code.iso"
    src=$out/src1
    case $code in 1 | 5) ;; *) src=$out/srcU ;; esac
    "$wine_exec" "$tool" image "$(win "$src")" "$(win "$img")" "$code" "READBACK" \
        || { fail "writing $img"; continue; }
    case $code in 1 | 5)
        xorriso_extract "$img" "$out/fs-$code.J"
        compare "fs $code joliet" "$out/src1" "$out/fs-$code.J" ;;
    esac
    case $code in 1) ;; *)
        7z x -tudf -o"$out/fs-$code.U" "$img" >"$out/fs-$code.U.log" 2>&1 || fail "7z $img: $(tail -3 "$out/fs-$code.U.log")"
        compare "fs $code udf" "$src" "$out/fs-$code.U" ;;
    esac
done

# Two sessions on a DVD-R: the second keeps the files of the first.
mkdir -p "$out/world"
printf '[World]\nTimeScale=0\n[Recorder1]\nLetter=E\nCaps=0xFF046018\nMedium=DVD-R\nState=blank\n' >"$out/world/world.ini"
"$wine_exec" "$tool" disc E "$(win "$out/src1")" 1 open || fail "first session"
second=$(sed -n 's/^Used=//p' "$out/world/world.ini" | tr -d '\r')
"$wine_exec" "$tool" disc E "$(win "$out/src2")" 1 close || fail "second session"
grep -q '^State=closed' "$out/world/world.ini" || fail "disc not closed after the second session"
mkdir -p "$out/both"
cp -r "$out/src1/." "$out/src2/." "$out/both/"
xorriso_extract "$out/world/disc-E.img" "$out/disc.last" "$second"
compare "disc, last session" "$out/both" "$out/disc.last"
xorriso_extract "$out/world/disc-E.img" "$out/disc.first" 0
compare "disc, first session" "$out/src1" "$out/disc.first"

[ "$failures" = 0 ] && echo "all layouts read back" && rm -rf "$out"
exit $((failures > 0))
