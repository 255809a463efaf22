#!/bin/bash
# Reads every image that discfs_gen writes back with standard tools and
# compares each file byte for byte with its source.
# Usage: readback.sh <wine-exec.sh> <discfs_gen.exe> <work folder> [large]
set -u
wine_exec=$1 gen=$2 out=$3 large=${4:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ -n "$large" ]; then
    # The large case needs about 9 GB at its peak: one at a time on a machine
    # that runs several builds' tests.
    exec 9>"${TMPDIR:-/tmp}/discfs-readback-large.lock"
    flock -w 1500 9 || { echo "FAIL: another large read-back held the disk too long"; exit 1; }
fi
rm -rf "$out"
mkdir -p "$out"
"$wine_exec" "$gen" "Z:${out//\//\\}" $large || fail "generator"

# check <case> <view letter> <extracted folder>: every listed file equals its
# source, and the folder holds no other files.
check() {
    local name=$1 view=$2 dir=$3 n=0 path rel v
    while IFS=$'\t' read -r v path rel; do
        [ "$v" = "$view" ] || continue
        n=$((n + 1))
        # Plain ISO 9660 readers drop the version and a final dot.
        [ "$view" = I ] && path=${path%.}
        if [ ! -f "$dir$path" ]; then fail "$name/$view: missing $path"; continue; fi
        case "$rel" in
            large/sparse*)  # the first and last MiB, where the sparse source holds data
                local size skip
                size=$(stat -c %s "$out/src/$rel")
                skip=$((size - 1048576))
                [ "$(stat -c %s "$dir$path")" = "$size" ] || fail "$name/$view: $path size"
                cmp -n 1048576 "$dir$path" "$out/src/$rel" >/dev/null || fail "$name/$view: $path start differs"
                cmp -i "$skip" "$dir$path" "$out/src/$rel" >/dev/null || fail "$name/$view: $path end differs" ;;
            *) cmp -s "$dir$path" "$out/src/$rel" || fail "$name/$view: $path differs from $rel" ;;
        esac
    done < "$out/$name.list"
    local found
    found=$(find "$dir" -type f | wc -l)
    [ "$found" = "$n" ] || fail "$name/$view: $found files read back, $n listed"
    [ "$n" -gt 0 ] || fail "$name/$view: nothing listed"
    echo "$name/$view: $n files compared"
    # A tree goes once checked (the large case is gigabytes each); failing ones stay to be looked at.
    [ "$failures" = 0 ] && rm -rf "$dir"
}

xorriso_extract() {  # <image> <folder> [options before -indev]
    local img=$1 dir=$2 load=()
    shift 2
    # An appended session is read from its own start, as a drive reads the
    # last session of a multisession disc.
    [ -f "${img%.img}.sbsector" ] && load=(-load sbsector "$(cat "${img%.img}.sbsector")")
    xorriso -abort_on FAILURE "${load[@]}" "$@" -osirrox on -indev "$img" -extract / "$dir" >"$dir.log" 2>&1 \
        || fail "xorriso $img: $(tail -3 "$dir.log")"
}

for img in "$out"/*.img; do
    name=$(basename "$img" .img)
    grep -q $'^J\t' "$out/$name.list" && {
        xorriso_extract "$img" "$out/$name.J" -read_fs any
        check "$name" J "$out/$name.J"
        # A second reader of the Joliet tree (it reads the first session only).
        if [ ! -f "$out/$name.sbsector" ]; then
            7z x -tiso -o"$out/$name.Z" "$img" >"$out/$name.Z.log" 2>&1 || fail "7z iso $name: $(tail -3 "$out/$name.Z.log")"
            check "$name" J "$out/$name.Z"
        fi
    }
    grep -q $'^I\t' "$out/$name.list" && {
        xorriso_extract "$img" "$out/$name.I" -read_fs ecma119
        check "$name" I "$out/$name.I"
    }
    grep -q $'^U\t' "$out/$name.list" && {
        7z x -tudf -o"$out/$name.U" "$img" >"$out/$name.U.log" 2>&1 || fail "7z $name: $(tail -3 "$out/$name.U.log")"
        check "$name" U "$out/$name.U"
    }
done

[ "$failures" = 0 ] && echo "all images read back" && rm -rf "$out"
exit $((failures > 0))
