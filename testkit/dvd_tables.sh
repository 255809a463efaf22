#!/bin/bash
# Checks that a DVD-Video disc plays from its tables, as a player reads it:
# every title set's IFO, menu VOB, title VOBs and backup IFO must start at
# the sectors VIDEO_TS.IFO and the title set's IFO give.  xorriso tells where
# each file lies; the tables are read from the disc at those sectors.
#   dvd_tables.sh <image>   (2048-byte sectors from sector 0: an .iso or a
#                            virtual recorder's disc content)
# Prints one line per title set, and one per fault (then exits with 1).
set -u
img=$1
failures=0
fail() { echo "FAIL: $img: $*"; failures=$((failures + 1)); }

declare -A lba blocks
while IFS=, read -r _ start count _ path; do
    name=${path##*/}
    name=${name%\'*}
    name=${name^^}
    lba[$name]=$((start))
    blocks[$name]=$((count))
done < <(xorriso -indev "$img" -find /VIDEO_TS -exec report_lba 2>/dev/null | sed -n 's/^File data lba://p')

bytes() { od -An -tu1 -v -j "$1" -N "$2" "$img" | awk '{for (i = 1; i <= NF; i++) v = v * 256 + $i} END {print v + 0}'; }
magic() { dd if="$img" bs=1 skip="$1" count=12 2>/dev/null | tr -d '\0'; }
# <file> <sector the tables give>
expect() {
    local have=${lba[$1]:-}
    if [ -z "$have" ]; then fail "$1 is not on the disc"
    elif [ "$have" != "$2" ]; then fail "$1 lies at sector $have, the tables say $2"
    fi
}

vmg=${lba[VIDEO_TS.IFO]:-}
[ -n "$vmg" ] || { fail "no VIDEO_TS/VIDEO_TS.IFO"; exit 1; }
at=$((vmg * 2048))
[ "$(magic $at)" = DVDVIDEO-VMG ] || { fail "no DVDVIDEO-VMG at VIDEO_TS.IFO's sector $vmg"; exit 1; }
menu=$(bytes $((at + 0xC0)) 4)
[ "$menu" -ne 0 ] && expect VIDEO_TS.VOB $((vmg + menu))
expect VIDEO_TS.BUP $((vmg + $(bytes $((at + 0x0C)) 4) - $(bytes $((at + 0x1C)) 4)))

# The title search table: each title's title set and the set's first sector.
table=$((at + $(bytes $((at + 0xC4)) 4) * 2048))
titles=$(bytes "$table" 2)
[ "$titles" -gt 0 ] || fail "the title search table lists no title"
declare -A setStart
for ((t = 0; t < titles; t++)); do
    entry=$((table + 8 + 12 * t))
    setStart[$(bytes $((entry + 6)) 1)]=$(bytes $((entry + 8)) 4)
done
for set in $(printf '%s\n' "${!setStart[@]}" | sort -n); do
    n=$(printf %02d "$set")
    start=$((vmg + setStart[$set]))
    expect "VTS_${n}_0.IFO" "$start"
    at=$((start * 2048))
    [ "$(magic $at)" = DVDVIDEO-VTS ] || { fail "no DVDVIDEO-VTS at title set $n's sector $start"; continue; }
    menu=$(bytes $((at + 0xC0)) 4)
    [ "$menu" -ne 0 ] && expect "VTS_${n}_0.VOB" $((start + menu))
    next=$((start + $(bytes $((at + 0xC4)) 4)))
    first=$next
    for part in 1 2 3 4 5 6 7 8 9; do
        vob="VTS_${n}_${part}.VOB"
        [ -n "${lba[$vob]:-}" ] || continue
        expect "$vob" "$next"
        next=$((next + blocks[$vob]))
    done
    expect "VTS_${n}_0.BUP" $((start + $(bytes $((at + 0x0C)) 4) - $(bytes $((at + 0x1C)) 4)))
    echo "$(basename "$img"): title set $n at sector $start, its titles from $first"
done
[ "$failures" -eq 0 ]
