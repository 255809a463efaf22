#!/bin/bash
# Runs the data-disc burn tests so that they leave their discs, images and
# source trees in a folder, then reads each disc or image back with standard
# tools (xorriso for ISO 9660 / Joliet and multisession, 7-Zip for UDF) and
# compares every file with its sources.
# Usage: data_readback.sh <gtest-run.sh> <test program> <work folder> [gtest filter]
set -u
gtest_run=$1 tests=$2 out=$3 filter=${4:-DataDiscBurnTest.*}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
PYRELLE_READBACK_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" --gtest_filter="$filter" >"$out/tests.log" 2>&1 \
    || fail "the burn tests: $(grep -A3 FAILED "$out/tests.log" | head -20)"
[ -s "$out/cases.txt" ] || { echo "FAIL: no cases written"; exit 1; }

while IFS='|' read -r name tool start trees; do
    [ -n "$name" ] || continue
    case_dir=$out/$name
    expected=$case_dir/expected
    extracted=$case_dir/extracted
    mkdir -p "$expected" "$extracted"
    IFS='|' read -r -a list <<<"$trees"
    for tree in "${list[@]}"; do cp -r "$case_dir/$tree/." "$expected/"; done
    if [ "$tool" = xorriso ]; then
        load=()
        [ "$start" != 0 ] && load=(-load sbsector "$start")
        xorriso -abort_on FAILURE "${load[@]}" -osirrox on -indev "$case_dir/image" -extract / "$extracted" \
            >"$case_dir/tool.log" 2>&1 || { fail "$name: xorriso: $(tail -3 "$case_dir/tool.log")"; continue; }
    else
        7z x -y -o"$extracted" "$case_dir/image" >"$case_dir/tool.log" 2>&1 \
            || { fail "$name: 7z: $(tail -3 "$case_dir/tool.log")"; continue; }
    fi
    if diff -r "$expected" "$extracted" >"$case_dir/diff.log" 2>&1; then
        echo "$name: $(find "$expected" -type f | wc -l) files read back with $tool"
    else
        fail "$name: $(head -5 "$case_dir/diff.log")"
    fi
done < <(tr -d '\r' <"$out/cases.txt")

[ "$failures" -eq 0 ] || exit 1
echo "all read back"
