#!/bin/bash
# Picture discs made through the engine's picture-disc objects, read back
# with the field's tools.
#   picturedisc.sh sources <work>
#       makes the sources once: ffmpeg's streams of each disc's kind (2 to
#       3 s), Layer II sound tracks, the extra files
#   picturedisc.sh dvd|vcd|data|project <work> <gtest-run.sh> <tests.exe> <wine-exec.sh> <bin>
#       runs that group of picturedisc_tests, then reads what it left:
#       dvd: lsdvd -x lists each disc's title and length, ffprobe reads every
#         VOB, xorriso (ISO 9660) and 7-Zip (UDF) extract each image equal
#         to its DVD folder and the hook's files;
#       vcd: BIN/CUE of each ".ixa", vcd-info lists its tracks and files,
#         vcdxrip extracts them and ffprobe gives their lengths and sound,
#         the Joliet tree keeps the extra files' names;
#       data: the discs burned from the data writer's images: xorriso reads
#         the Joliet names and the label, both tools extract files equal to
#         their sources.
set -u
group=$1 work=$2
src=$work/src out=$work/out/$group
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }
near() {  # <value> <expected> <tolerance>
    awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { exit !(v != "" && v >= e - t && v <= e + t) }'
}

if [ "$group" = sources ]; then
    rm -rf "$work"
    mkdir -p "$src/extras/Photos/Day one" "$src/extras/Talix"
    a=(-nostdin -v error -y)
    ffmpeg "${a[@]}" -f lavfi -i "testsrc2=size=720x576:rate=25" -f lavfi -i "sine=frequency=440:sample_rate=48000" \
        -t 3 -target pal-dvd -aspect 4:3 "$src/dvd-pal.mpg" &&
    ffmpeg "${a[@]}" -f lavfi -i "testsrc=size=352x288:rate=25" -f lavfi -i "sine=frequency=660:sample_rate=44100" \
        -t 2 -target pal-vcd -aspect 4:3 "$src/vcd-pal.mpg" &&
    ffmpeg "${a[@]}" -f lavfi -i "testsrc=size=480x480:rate=30000/1001" -f lavfi \
        -i "sine=frequency=550:sample_rate=44100" -t 2.5 -target ntsc-svcd -aspect 4:3 "$src/svcd-ntsc.mpg" &&
    ffmpeg "${a[@]}" -f lavfi -i "sine=frequency=523:sample_rate=48000" -t 8 -ac 2 -c:a mp2 -b:a 192k \
        -f mp2 "$src/sound48.mpa" &&
    ffmpeg "${a[@]}" -f lavfi -i "sine=frequency=392:sample_rate=44100" -t 8 -ac 2 -c:a mp2 -b:a 224k \
        -f mp2 "$src/sound44.mpa" || { echo "FAIL: ffmpeg could not make the sources"; exit 1; }
    echo "Read me first" >"$src/extras/readme.txt"
    head -c 300000 /dev/urandom >"$src/extras/Photos/Day one/A photo of the first day at the sea.jpg"
    echo "a note" >"$src/extras/Photos/notes.txt"
    # The viewer's run-time folder: enough to cross 50 % of a small image.
    for i in 1 2 3 4 5 6; do head -c 2000000 /dev/urandom >"$src/extras/Talix/runtime$i.dll"; done
    echo "sources made"
    exit 0
fi

gtest_run=$3 tests=$4 wine_exec=$5 bin=$6
[ -s "$src/dvd-pal.mpg" ] || { echo "FAIL: no sources (engine_picturedisc_sources)"; exit 1; }
rm -rf "$out"
mkdir -p "$out"
case $group in
dvd) filter='PictureDiscDvd.*' ;;
vcd) filter='PictureDiscVcd.*:PictureDiscSvcd.*' ;;
data) filter='PictureDiscData.*' ;;
project) filter='PictureDiscProject.*' ;;
*) echo "unknown group $group"; exit 2 ;;
esac
PICDISC_SOURCES=$(win "$src") PICDISC_OUT=$(win "$out") "$gtest_run" "$tests" --gtest_filter="$filter" \
    --gtest_color=no >"$out/tests.log" 2>&1 || fail "picturedisc_tests $filter: $(grep -E 'Failure|FAILED|error' "$out/tests.log" | head -8)"
grep -E '^\[ +(OK|FAILED) +\]' "$out/tests.log"

compare() {  # <what> <expected folder> <extracted folder>
    if diff -r "$2" "$3" >"$3.diff" 2>&1; then
        echo "$1: $(find "$3" -type f | wc -l) files equal"
    else
        fail "$1: $(head -5 "$3.diff")"
    fi
}

# Both file systems of a DVD image equal its folder and the hook's files.
dvd_image() {  # <name> <hook's root files...>
    local name=$1 iso=$out/$1.iso folder=$out/$1
    shift
    [ -s "$iso" ] || { fail "$name: no image"; return; }
    # The builder writes VIDEO_TS afresh; the caller made it in lower case.
    local vts
    vts=$(find "$folder" -maxdepth 1 -iname video_ts | head -1)
    [ -n "$vts" ] || { fail "$name: no VIDEO_TS folder"; return; }
    mkdir -p "$out/$name.expect/VIDEO_TS" "$out/$name.expect/AUDIO_TS"
    cp "$vts"/* "$out/$name.expect/VIDEO_TS/"
    local f
    for f in "$@"; do cp -r "$f" "$out/$name.expect/"; done
    if xorriso -abort_on FAILURE -osirrox on -indev "$iso" -extract / "$out/$name.iso9660" >"$out/$name.xorriso.log" 2>&1; then
        compare "$name (ISO 9660)" "$out/$name.expect" "$out/$name.iso9660"
    else
        fail "$name: xorriso: $(tail -3 "$out/$name.xorriso.log")"
    fi
    if 7z x -tudf -o"$out/$name.udf" "$iso" >"$out/$name.7z.log" 2>&1; then
        compare "$name (UDF)" "$out/$name.expect" "$out/$name.udf"
    else
        fail "$name: 7z: $(tail -3 "$out/$name.7z.log")"
    fi
    lsdvd -x "$iso" >"$out/$name.lsdvd" 2>"$out/$name.lsdvd.err" || fail "$name: lsdvd: $(tail -3 "$out/$name.lsdvd.err")"
    for f in "$vts"/*.VOB; do
        ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$f" >"$f.probe" 2>&1 &&
            grep -q mpeg2video "$f.probe" || fail "$name: ffprobe: $(basename "$f"): $(head -2 "$f.probe")"
    done
}

# lsdvd's length of title 1 in seconds.
title_seconds() {
    awk '/^Title: 01/ { split($4, a, /[:.]/); print a[1]*3600 + a[2]*60 + a[3] + a[4]/1000; exit }' "$1"
}

case $group in
dvd)
    dvd_image dvd-video "$src/extras/readme.txt" "$src/extras/Photos"
    s=$(title_seconds "$out/dvd-video.lsdvd")
    near "$s" 3 0.3 || fail "dvd-video: lsdvd gives title 1 $s s, not 3"
    [ "$(grep -c '^Title: ' "$out/dvd-video.lsdvd")" = 1 ] || fail "dvd-video: not one title"
    dvd_image dvd-stills "$src/extras/readme.txt"
    s=$(title_seconds "$out/dvd-stills.lsdvd")
    near "$s" 6 0.3 || fail "dvd-stills: lsdvd gives title 1 $s s, not 6 (2 + 1 + 3)"
    grep -q "Audio: 1, Language: .*Format: lpcm" "$out/dvd-stills.lsdvd" || fail "dvd-stills: no LPCM sound"
    [ -e "$out/dvd-stopped.iso" ] && fail "dvd-stopped: an image was left"
    [ -n "$(find "$out/dvd-stopped" -iname '*.IFO')" ] && fail "dvd-stopped: IFO files were left"
    ;;
vcd)
    for name in vcd-stills vcd-video svcd-video svcd-stills; do
        d=$out/$name
        mkdir -p "$d/rip"
        [ -s "$out/$name.ixa" ] || { fail "$name: no image"; continue; }
        "$wine_exec" "$bin/ImageBinCue.exe" bin "$(win "$out/$name.ixa")" "$(win "$d/disc.cue")" "$(win "$d/disc.bin")" \
            </dev/null >/dev/null || { fail "$name: no BIN/CUE"; continue; }
        vcd-info --no-banner --cue-file="$d/disc.cue" >"$d/info.txt" 2>&1 || fail "$name: vcd-info: $(tail -3 "$d/info.txt")"
        (cd "$d/rip" && vcdxrip --cue-file=../disc.cue --output-file=rip.xml >rip.log 2>&1) ||
            fail "$name: vcdxrip: $(tail -3 "$d/rip/rip.log")"
    done
    d=$out/vcd-stills
    grep -q "VCD 2.0" "$d/info.txt" || fail "vcd-stills: vcd-info does not see a Video CD 2.0"
    # The clip plays first: the first track is the clip, the second the stills.
    n=$(ls "$d"/rip/avseq*.mpg 2>/dev/null | wc -l)
    [ "$n" = 2 ] || fail "vcd-stills: vcdxrip extracted $n tracks, not 2 (clip, stills)"
    s=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$d/rip/avseq01.mpg")
    near "$s" 2 0.3 || fail "vcd-stills: the first track lasts $s s, not the clip's 2"
    s=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$d/rip/avseq02.mpg")
    near "$s" 5 0.4 || fail "vcd-stills: the stills last $s s, not 5 (2 + 2 + 1)"
    ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$d/rip/avseq02.mpg" | grep -q mp2 ||
        fail "vcd-stills: the stills have no sound"
    cmp -s "$src/extras/Photos/notes.txt" "$d/rip/_photos_notes.txt" || fail "vcd-stills: the hook's folder is not on the disc"
    python3 -c 'import sys
with open(sys.argv[1], "rb") as f, open(sys.argv[2], "wb") as o:
    for s in iter(lambda: f.read(2352), b""): o.write(s[24:2072])' "$d/disc.bin" "$d/track1.iso"
    isoinfo -J -f -i "$d/track1.iso" >"$d/joliet.txt" 2>/dev/null
    for f in "/readme.txt" "/Photos/Day one/A photo of the first day at the sea.jpg" "/Photos/notes.txt"; do
        grep -qxF "$f" "$d/joliet.txt" || fail "vcd-stills: the Joliet tree has no $f"
    done
    # The video track: its video stream carried as ffmpeg wrote it.
    d=$out/vcd-video
    n=$(ls "$d"/rip/avseq*.mpg 2>/dev/null | wc -l)
    [ "$n" = 1 ] || fail "vcd-video: $n tracks, not 1"
    s=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$d/rip/avseq01.mpg")
    near "$s" 2 0.3 || fail "vcd-video: the track lasts $s s, not 2"
    for f in "$src/vcd-pal.mpg" "$d/rip/avseq01.mpg"; do
        ffmpeg -nostdin -v error -i "$f" -map 0:v -c copy -f mpeg1video - | md5sum
    done | uniq | wc -l | grep -qx 1 || fail "vcd-video: the video stream was not carried unchanged"
    d=$out/svcd-video
    grep -q "SVCD" "$d/info.txt" || fail "svcd-video: vcd-info does not see an SVCD"
    s=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$d/rip/avseq01.mpg")
    near "$s" 2.5 0.3 || fail "svcd-video: the track lasts $s s, not 2.5"
    r=$(ffprobe -v error -select_streams v -show_entries stream=r_frame_rate -of default=nw=1:nk=1 "$d/rip/avseq01.mpg" | head -1)
    [ "$r" = 30000/1001 ] || fail "svcd-video: frame rate $r, not NTSC's"
    # vcdxrip writes the files of the file system beside the tracks.
    cmp -s "$src/extras/readme.txt" "$d/rip/_readme.txt" || fail "svcd-video: the hook's file is not on the disc"
    n=$(ls "$out"/svcd-stills/rip/avseq*.mpg 2>/dev/null | wc -l)
    [ "$n" = 1 ] || fail "svcd-stills: $n tracks"
    ;;
data)
    for name in data-cd data-dvd; do
        disc=$out/$name.disc
        [ -s "$disc" ] || { fail "$name: no burned disc"; continue; }
        mkdir -p "$out/$name.expect"
        cp -r "$src/extras/readme.txt" "$src/extras/Photos" "$src/extras/Talix" "$out/$name.expect/"
        xorriso -indev "$disc" -pvd_info >"$out/$name.pvd" 2>&1
        grep -q "^Volume Id *: HOLIDAY_PICTURES" "$out/$name.pvd" || fail "$name: ISO label: $(grep 'Volume Id' "$out/$name.pvd")"
        # The Joliet volume descriptor keeps the label as given.
        label=$(python3 -c 'import sys
with open(sys.argv[1], "rb") as f:
    for n in range(16, 32):
        f.seek(n * 2048); d = f.read(2048)
        if d[0] == 255: break
        if d[0] == 2 and d[1:6] == b"CD001": print(d[40:72].decode("utf-16-be").rstrip()); break' "$disc")
        [ "$label" = "Holiday pictures" ] || fail "$name: Joliet label: \"$label\""
        if xorriso -abort_on FAILURE -osirrox on -indev "$disc" -extract / "$out/$name.iso9660" >"$out/$name.xorriso.log" 2>&1; then
            compare "$name (xorriso, Joliet names)" "$out/$name.expect" "$out/$name.iso9660"
        else
            fail "$name: xorriso: $(tail -3 "$out/$name.xorriso.log")"
        fi
        if 7z x -o"$out/$name.7z" "$disc" >"$out/$name.7z.log" 2>&1; then
            compare "$name (7z)" "$out/$name.expect" "$out/$name.7z"
        else
            fail "$name: 7z: $(tail -3 "$out/$name.7z.log")"
        fi
    done
    ;;
esac

# The progress records as tables, for the reader of the log.
for f in "$out"/*.records; do
    [ -e "$f" ] && echo "$(basename "$f"): $(tr '\t\n' ' ;' <"$f" | cut -c1-400)"
done
# The images are large: only the logs stay.
find "$out" -type f \( -name '*.iso' -o -name '*.ixa' -o -name '*.bin' -o -name '*.disc' -o -name '*.VOB' \) -delete
[ "$failures" = 0 ] && echo "all picture-disc checks passed ($group)"
exit $((failures > 0))
