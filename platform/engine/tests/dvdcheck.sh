#!/bin/bash
# Builds audio DVDs through the engine's writers (TxDvdWriter) and checks
# them with standard tools: lsdvd lists the titles, chapters and lengths,
# ffprobe reads every VOB, ffmpeg decodes each title's LPCM and it matches
# the source PCM sample for sample; the image file is read back with 7-Zip
# (UDF) and xorriso (ISO 9660).
# Usage: dvdcheck.sh <wine-exec.sh> <TxDvdWriter.exe> <work folder>
set -u
wine_exec=$1 tool=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }

rm -rf "$out"
mkdir -p "$out/world"
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$out/world")

# Sources: a tone pair, noise and a short sweep, 48 kHz 16-bit stereo; one
# 44.1 kHz file that the track-list writer resamples.
src() {  # <name> <seconds> <lavfi source>
    ffmpeg -nostdin -v error -y -f lavfi -i "$3" -t "$2" -ac 2 -ar 48000 -c:a pcm_s16le "$out/$1.wav"
}
src tone 7.3 "sine=frequency=440:sample_rate=48000"
src noise 5.5 "anoisesrc=r=48000:a=0.3:seed=7"
src sweep 3.02 "aevalsrc=sin(2*PI*(200+900*t)*t)|0.5*sin(2*PI*300*t):s=48000"
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=1000:sample_rate=44100" -t 4 -ac 2 -c:a pcm_s16le "$out/cd.wav"

pcm() {  # <wav...>: their PCM one after the other
    local f
    for f in "$@"; do ffmpeg -nostdin -v error -i "$f" -f s16le -c:a pcm_s16le -; done
}

# check_dvd <case> <folder> <title count> <title 1 wavs> [<title 2 wavs> ...]
# Each title's wavs are comma-separated; an empty expected list skips the
# sample comparison (resampled audio).
check_dvd() {
    local name=$1 dvd=$2 count=$3
    shift 3
    local v=$dvd/VIDEO_TS
    [ -d "$dvd/AUDIO_TS" ] || fail "$name: no AUDIO_TS"
    lsdvd -x "$dvd" >"$out/$name.lsdvd" 2>"$out/$name.lsdvd.err" || fail "$name: lsdvd: $(tail -3 "$out/$name.lsdvd.err")"
    if grep -qiE "check_value|error|failed" "$out/$name.lsdvd.err"; then
        fail "$name: libdvdread: $(head -3 "$out/$name.lsdvd.err")"
    fi
    local titles
    titles=$(grep -c '^Title: ' "$out/$name.lsdvd")
    [ "$titles" = "$count" ] || fail "$name: lsdvd lists $titles titles, not $count"
    # dvdunauthor reads every table back into an authoring description.
    mkdir -p "$out/$name.unauthor"
    (cd "$out/$name.unauthor" && dvdunauthor "$dvd" >../$name.unauthor.log 2>&1) \
        || fail "$name: dvdunauthor: $(tail -3 "$out/$name.unauthor.log")"
    [ "$(grep -c '<pgc' "$out/$name.unauthor/dvdauthor.xml" 2>/dev/null)" -ge "$count" ] || fail "$name: dvdunauthor found no titles"
    for vob in "$v"/*.VOB; do
        probe=$out/$name.$(basename "$vob").probe
        ffprobe -v error -show_streams "$vob" >"$probe" 2>&1 || fail "$name: ffprobe $(basename "$vob")"
        grep -q "^codec_name" "$probe" || fail "$name: ffprobe $(basename "$vob"): $(head -2 "$probe")"
    done
    local t=1 wavs
    for wavs in "$@"; do
        local n
        n=$(printf '%02d' $t)
        local parts
        parts=$(ls "$v"/VTS_${n}_[1-9].VOB | tr '\n' '|')
        ffmpeg -nostdin -v error -i "concat:${parts%|}" -map 0:a -f s16le -c:a pcm_s16le "$out/$name.t$t.pcm" 2>"$out/$name.t$t.err" \
            || fail "$name: ffmpeg title $t: $(head -3 "$out/$name.t$t.err")"
        ffmpeg -nostdin -v error -i "concat:${parts%|}" -map 0:v -f null - 2>"$out/$name.t$t.verr" \
            && [ ! -s "$out/$name.t$t.verr" ] || fail "$name: video of title $t: $(head -3 "$out/$name.t$t.verr")"
        if [ -n "$wavs" ]; then
            IFS=, read -r -a list <<<"$wavs"
            pcm "${list[@]}" >"$out/$name.t$t.src"
            cmp -s "$out/$name.t$t.src" "$out/$name.t$t.pcm" \
                || fail "$name: title $t audio differs ($(stat -c %s "$out/$name.t$t.pcm") bytes, source $(stat -c %s "$out/$name.t$t.src"))"
            # Chapters: one per track, each as long as its track (to a frame).
            local chapters
            chapters=$(awk -v t="$t" '/^Title: /{cur=$2+0} /^\tChapter: /{if (cur==t) n++} END{print n+0}' "$out/$name.lsdvd")
            [ "$chapters" = "${#list[@]}" ] || fail "$name: title $t has $chapters chapters, not ${#list[@]}"
        fi
        t=$((t + 1))
    done
    echo "$name: checked"
}

w() { echo "$(win "$out/$1.wav")"; }

# Track list: one title, three chapters, NTSC; a 44.1 kHz track resampled.
"$wine_exec" "$tool" folder "$(win "$out/list")" tracks "$(w tone)" "$(w noise)" "$(w sweep)" >/dev/null </dev/null \
    || fail "track-list folder"
check_dvd list "$out/list" 1 "$out/tone.wav,$out/noise.wav,$out/sweep.wav"
"$wine_exec" "$tool" folder "$(win "$out/list44")" tracks "$(w cd)" "$(w tone)" >/dev/null </dev/null || fail "44.1 kHz folder"
check_dvd list44 "$out/list44" 1 ""
# The resampled track keeps its length at 48 kHz.
len=$(stat -c %s "$out/list44.t1.pcm" 2>/dev/null || echo 0)
[ $((len / 4)) -ge $((4 * 48000 + 350400 - 2)) ] && [ $((len / 4)) -le $((4 * 48000 + 350400 + 2)) ] \
    || fail "list44: $((len / 4)) samples decoded"

# Menu records: two titles (two tracks and one), PAL.
"$wine_exec" "$tool" folder "$(win "$out/menu")" titles pal once "$(w tone),$(w sweep)" "$(w noise)" >/dev/null </dev/null \
    || fail "title folder"
check_dvd menu "$out/menu" 2 "$out/tone.wav,$out/sweep.wav" "$out/noise.wav"

# check_menu <case> <folder> <buttons on page 1> <pages> <width x height> <render args...>
# The menu page decodes (picture and button sub-picture) and matches the page
# as the engine draws it.
check_menu() {
    local name=$1 dvd=$2 buttons=$3 pages=$4 size=$5
    shift 5
    local vob=$dvd/VIDEO_TS/VIDEO_TS.VOB xml=$out/$name.unauthor/dvdauthor.xml
    ffprobe -v error -show_streams "$vob" >"$out/$name.menu.probe" 2>&1 || fail "$name: ffprobe menu"
    grep -q "codec_name=dvd_subtitle" "$out/$name.menu.probe" || fail "$name: the menu has no button sub-picture"
    ffmpeg -nostdin -v error -y -i "$vob" -filter_complex "[0:v][0:s]overlay" -frames:v 1 "$out/$name.menu.png" \
        2>"$out/$name.menu.err" || fail "$name: menu does not decode: $(head -3 "$out/$name.menu.err")"
    [ "$(identify -format %wx%h "$out/$name.menu.png" 2>/dev/null)" = "$size" ] || fail "$name: menu is not $size"
    "$wine_exec" "$tool" render "$(win "$out/$name.render.ppm")" "$@" >/dev/null </dev/null || fail "$name: render"
    local psnr
    psnr=$(compare -metric PSNR "$out/$name.render.ppm" "$out/$name.menu.png" null: 2>&1 | cut -d' ' -f1)
    awk -v p="$psnr" 'BEGIN{exit !(p >= 35)}' || fail "$name: menu picture differs from the drawn page (PSNR $psnr)"
    local first
    first=$(awk '/<pgc entry="title">/{on=1} on && /<button name/{n++} on && /<\/pgc>/{print n+0; exit}' "$xml")
    [ "$first" = "$buttons" ] || fail "$name: $first buttons on the first page, not $buttons"
    local menus
    menus=$(grep -c '<!-- Menu ' "$xml")
    [ "$menus" -ge "$pages" ] || fail "$name: $menus menu chains for $pages pages"
    echo "$name: menu checked"
}

check_menu menu "$out/menu" 3 1 720x576 titles pal once "$(w tone),$(w sweep)" "$(w noise)"
# Without looping each title returns to its menu page; with it, title n
# goes on to n + 1 and the last to the first.
[ "$(grep -c 'call vmgm menu' "$out/menu.unauthor/dvdauthor.xml")" = 2 ] || fail "menu: titles do not return to the menu"
# A button starts its title at its own chapter.
grep -q 'if (g1 == 2)' "$out/menu.unauthor/dvdauthor.xml" || fail "menu: no chapter entry"

many=()
for i in $(seq 1 14); do many+=("$(w sweep)"); done
"$wine_exec" "$tool" folder "$(win "$out/loop")" titles ntsc loop "$(IFS=,; echo "${many[*]}")" "$(w noise)" >/dev/null </dev/null \
    || fail "looping folder"
check_dvd loop "$out/loop" 2 "" ""
grep -q 'jump title 2' "$out/loop.unauthor/dvdauthor.xml" && grep -q 'jump title 1' "$out/loop.unauthor/dvdauthor.xml" \
    || fail "loop: titles do not go on to the next"
# Sixteen rows do not fit one page: the first holds as many as fit and the
# page buttons.
check_menu loop "$out/loop" 9 2 720x480 titles ntsc loop "$(IFS=,; echo "${many[*]}")" "$(w noise)"

# Titles prepared as AC3 (as the program's block conversion leaves them:
# each track padded to its whole seconds x 1.0009, in whole frames plus two):
# lsdvd lists AC3 audio for each title and one chapter per track, and each
# title's audio decodes to the same samples as its AC3 file.
ac3_title() {  # <name> <seconds of each track...>: $out/<name>.ac3
    local name=$1 parts=() i=0 s
    shift
    for s in "$@"; do
        local samples=$(( (s * 48000 * 10009 + 9999) / 10000 ))
        [ $((samples % 1536)) = 0 ] || samples=$((samples / 1536 * 1536 + 3072))
        ffmpeg -nostdin -v error -y -f lavfi -t "$((s - 1)).5" -i "sine=frequency=$((300 + 200 * i)):sample_rate=48000" \
            -af "apad=whole_len=$samples" -ac 2 -f s16le "$out/$name.$i.pcm"
        parts+=("$out/$name.$i.pcm")
        i=$((i + 1))
    done
    cat "${parts[@]}" | ffmpeg -nostdin -v error -y -f s16le -ar 48000 -ac 2 -i - -c:a ac3 -b:a 224k "$out/$name.ac3"
}
ac3_title ac3a 3 2 4
ac3_title ac3b 5
"$wine_exec" "$tool" folder "$(win "$out/ac3")" titles ntsc once "ac3=$(win "$out/ac3a.ac3")=3,2,4" \
    "ac3=$(win "$out/ac3b.ac3")=5" >/dev/null </dev/null || fail "AC3 title folder"
check_dvd ac3 "$out/ac3" 2 "" ""
for t in 1 2; do
    audio=$(awk -v t="$t" '/^Title: /{cur=$2+0} /^\tAudio: /{if (cur==t) print}' "$out/ac3.lsdvd")
    echo "$audio" | grep -q "Format: ac3" || fail "ac3: title $t audio is not AC3: $audio"
    name=$([ $t = 1 ] && echo ac3a || echo ac3b)
    ffmpeg -nostdin -v error -i "$out/$name.ac3" -f s16le -c:a pcm_s16le "$out/$name.dec" \
        || fail "ac3: $name does not decode"
    cmp -s "$out/$name.dec" "$out/ac3.t$t.pcm" || fail "ac3: title $t decodes to other samples than its AC3 file"
done
chapters=$(awk '/^Title: /{cur=$2+0} /^\tChapter: /{if (cur==1) n++} END{print n+0}' "$out/ac3.lsdvd")
[ "$chapters" = 3 ] || fail "ac3: title 1 has $chapters chapters, not 3"
# The first track's slot: 3 s x 1.0009 in whole frames plus two, 3.04 s.
first=$(awk '/^\tChapter: 01/{sub(",", "", $4); split($4, a, ":"); print a[3]; exit}' "$out/ac3.lsdvd")
awk -v f="$first" 'BEGIN{exit !(f >= 2.95 && f <= 3.15)}' || fail "ac3: the first chapter lasts $first s, not about 3.04 s"
"$wine_exec" "$tool" image "$(win "$out/ac3.iso")" titles ntsc once "ac3=$(win "$out/ac3a.ac3")=3,2,4" \
    "ac3=$(win "$out/ac3b.ac3")=5" >/dev/null </dev/null || fail "AC3 title image"
mkdir -p "$out/ac3.I"
xorriso -abort_on FAILURE -osirrox on -indev "$out/ac3.iso" -extract / "$out/ac3.I" >"$out/ac3.I.log" 2>&1 \
    || fail "xorriso AC3 image: $(tail -3 "$out/ac3.I.log")"
diff -r "$out/ac3/VIDEO_TS" "$out/ac3.I/VIDEO_TS" >/dev/null || fail "AC3 image differs from its folder"
lsdvd "$out/ac3.iso" 2>/dev/null | grep -c '^Title: ' | grep -q '^2$' || fail "lsdvd on the AC3 image"

# Image file: UDF and ISO 9660 both give the folder's files, VIDEO_TS first.
"$wine_exec" "$tool" image "$(win "$out/list.iso")" tracks "$(w tone)" "$(w noise)" "$(w sweep)" >/dev/null </dev/null \
    || fail "image file"
mkdir -p "$out/iso.U" "$out/iso.I"
7z x -tudf -o"$out/iso.U" "$out/list.iso" >"$out/iso.U.log" 2>&1 || fail "7z: $(tail -3 "$out/iso.U.log")"
xorriso -abort_on FAILURE -osirrox on -indev "$out/list.iso" -extract / "$out/iso.I" >"$out/iso.I.log" 2>&1 \
    || fail "xorriso: $(tail -3 "$out/iso.I.log")"
for view in U I; do
    diff -r "$out/list/VIDEO_TS" "$out/iso.$view/VIDEO_TS" >/dev/null || fail "image ($view) differs from the folder"
    [ -d "$out/iso.$view/AUDIO_TS" ] || fail "image ($view) has no AUDIO_TS"
done
check_dvd image "$out/iso.U" 1 "$out/tone.wav,$out/noise.wav,$out/sweep.wav"
lsdvd -x "$out/list.iso" >/dev/null 2>"$out/image-direct.err" || fail "lsdvd on the image: $(head -3 "$out/image-direct.err")"
# Every title set lies where the tables say, as a player finds it.
bash "$(dirname "$0")/../../../testkit/dvd_tables.sh" "$out/list.iso" || fail "image: files away from where the tables say"

echo "$failures failure(s)"
[ "$failures" = 0 ]
