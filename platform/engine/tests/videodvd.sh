#!/bin/bash
# Builds video DVDs through the DVD authoring core (TxDvdAuthor, from a
# description file) and reads them back: lsdvd lists titles, chapters,
# cells, lengths and sound as described (LPCM, Layer II, AC3 copied from a
# source or from files); dvdunauthor gives back the menus, buttons,
# commands, first play and after-play; ffprobe reads every VOB; each menu
# page's picture is the page drawn (PSNR) and its buttons highlight in the
# colours described; a title copied from ffmpeg's DVD stream keeps its
# elementary streams byte for byte; our own reader (DvdInspect) follows
# every table to navigation packs that lie where they say.  PAL and NTSC,
# still and motion menus.
# Usage: videodvd.sh <wine-exec.sh> <bin folder> <work folder>
set -u
wine_exec=$1 bin=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { local p=$1; echo "Z:${p//\//\\}"; }

rm -rf "$out"
mkdir -p "$out/world"
export TXENGINE_WORLD
TXENGINE_WORLD=$(win "$out/world")
author() { "$wine_exec" "$bin/TxDvdAuthor.exe" "$@" </dev/null; }
inspect() { "$wine_exec" "$bin/DvdInspect.exe" "$@" </dev/null; }

# Pictures: stills from ffmpeg's test pattern, menu pages drawn as buttons
# on a gradient (8-bit PPM); sound 48 kHz 16-bit stereo.
pictures() {  # <folder> <width>x<height>
    local dir=$1 size=$2 i
    mkdir -p "$dir"
    for i in 1 2 3 4 5 6; do
        ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=1" -frames:v 1 -vf "hue=h=$((i * 50))" \
            "$dir/pic$i.ppm"
    done
    convert -size "$size" gradient:'#203060-#101828' -fill '#4060A0' -draw "rectangle 90,80 400,130" \
        -draw "rectangle 90,180 400,230" -draw "rectangle 90,280 400,330" -fill '#A06040' \
        -draw "rectangle 490,400 650,450" -depth 8 "$dir/main1.ppm"
    convert -size "$size" gradient:'#603020-#281810' -fill '#C08040' -draw "circle 360,250 360,150" \
        -fill '#4060A0' -draw "rectangle 90,400 300,450" -depth 8 "$dir/main2.ppm"
    convert -size "$size" gradient:'#206030-#102818' -fill '#60A060' -draw "rectangle 90,80 400,130" \
        -draw "rectangle 90,180 400,230" -draw "rectangle 90,280 400,330" -fill '#A06040' \
        -draw "rectangle 90,400 300,450" -depth 8 "$dir/chap1.ppm"
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:sample_rate=48000" -t 4 -ac 2 -c:a pcm_s16le "$dir/tone.wav"
    ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=r=48000:a=0.2:seed=3" -t 3 -ac 2 -c:a pcm_s16le "$dir/noise.wav"
    # A compliant source as ffmpeg makes it for a DVD: 4 s, AC3 sound (PAL) or
    # Layer II (NTSC: the disc takes it as LPCM).
    local sound=(-c:a ac3) target=pal-dvd rate=25
    [ "$size" = 720x480 ] && sound=(-c:a mp2 -b:a 224k) target=ntsc-dvd rate=30000/1001
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=$rate" -f lavfi \
        -i "sine=frequency=660:sample_rate=48000" -t 4 -target $target "${sound[@]}" "$dir/source.mpg"
}

# The disc: a first-play title (stills), two titles of three chapters (one
# coded here with Layer II sound, which an NTSC disc takes as LPCM; one
# copied from ffmpeg's stream), a main menu of two pages and a chapter menu
# of title 1; motion: the pages move and the disc repeats.
describe() {  # <tv> <file> <chapter frames of the copied title> [motion frames]
    cat >"$2" <<EOF
tv $1
motion ${4:-0}
${4:+repeat yes}
firstplay
  still pic6.ppm 25
title
  frames pic1.ppm 100
  chapter 30
  chapter 70
  sound tone.wav
  audio layer2
  after menu
title
  stream source.mpg
  chapter ${3% *}
  chapter ${3#* }
  after next
menu main
  highlight 000000 FFFF00 0000FF
  page main1.ppm ${4:+tone.wav}
  button 90 80 400 130 play 1
  button 90 180 400 230 play 2
  button 90 280 400 330 chapters 1
  button 490 400 650 450 page 2 up 3 down 1
  page main2.ppm
  button 90 400 300 450 page 1
menu chapters 1
  highlight 000000 FFFFFF FF0000 00FFFF
  contrast 0 15 15 6
  activated 000000 00FF00 FF00FF 808080
  activated-contrast 0 12 8 4
  page chap1.ppm ${4:+noise.wav}
  button 90 80 400 130 play 1 1
  button 90 180 400 230 play 1 2
  button 90 280 400 330 play 1 3
  button 90 400 300 450 main down none
EOF
}

# Chapter lengths in frames as described, per title (first play last); the
# copied title's chapters start at its groups (15 frames in PAL, 18 in NTSC).
chapters_of() {
    case $1 in
    1) echo "30 40 30" ;;
    2) [ "$fps" = 25 ] && echo "30 45 25" || echo "36 36 48" ;;
    3) echo "25" ;;
    esac
}

check_tables() {  # <case> <folder> <fps>
    local name=$1 dvd=$2 fps=$3
    lsdvd -x "$dvd" >"$out/$name.lsdvd" 2>"$out/$name.lsdvd.err" || fail "$name: lsdvd: $(tail -3 "$out/$name.lsdvd.err")"
    grep -qiE "check_value|error|failed" "$out/$name.lsdvd.err" && fail "$name: libdvdread: $(head -3 "$out/$name.lsdvd.err")"
    [ "$(grep -c '^Title: ' "$out/$name.lsdvd")" = 3 ] || fail "$name: lsdvd lists $(grep -c '^Title: ' "$out/$name.lsdvd") titles"
    local t
    for t in 1 2 3; do
        # Chapters, cells and their lengths (lsdvd gives milliseconds).
        local want got
        want=$(chapters_of $t | awk -v fps="$fps" '{for (i = 1; i <= NF; i++) printf "%d ", $i * 1000 / fps}')
        got=$(awk -v t="$t" '/^Title: /{cur=$2+0} cur==t && /^\tChapter: /{split($4, a, /[:.,]/); printf "%d ", ((a[1]*60+a[2])*60+a[3])*1000+a[4]}' "$out/$name.lsdvd")
        awk -v w="$want" -v g="$got" -v fps="$fps" 'BEGIN{n=split(w, a, " "); m=split(g, b, " "); if (n != m) exit 1;
            for (i = 1; i <= n; i++) if (a[i] - b[i] > 1000 / fps + 1 || b[i] - a[i] > 1000 / fps + 1) exit 1}' \
            || fail "$name: title $t chapters last $got ms, not $want"
        local cells
        cells=$(awk -v t="$t" '/^Title: /{cur=$2+0} cur==t && /^\tCell: /{n++} END{print n+0}' "$out/$name.lsdvd")
        [ "$cells" = "$(chapters_of $t | wc -w)" ] || fail "$name: title $t has $cells cells"
    done
    local coding=mpeg1
    [ "$fps" = 25 ] || coding="lpcm "
    awk -v c="$coding" '/^Title: /{cur=$2+0} cur==1 && /Audio: 1, / && index($0, "Format: " c ",") && /Frequency: 48000.*Channels: 2/{f=1} END{exit !f}' \
        "$out/$name.lsdvd" || fail "$name: title 1 has no $coding sound"
    local copied=ac3
    [ "$fps" = 25 ] || copied="lpcm "
    awk -v c="$copied" '/^Title: /{cur=$2+0} cur==2 && /Audio: 1, / && index($0, "Format: " c ",") && /Frequency: 48000/{f=1} END{exit !f}' \
        "$out/$name.lsdvd" || fail "$name: title 2 has no $copied sound"
    # dvdunauthor reads every table back.
    rm -rf "$out/$name.unauthor"
    mkdir -p "$out/$name.unauthor"
    (cd "$out/$name.unauthor" && dvdunauthor "$dvd" >../$name.unauthor.log 2>&1) || fail "$name: dvdunauthor: $(tail -3 "$out/$name.unauthor.log")"
    local xml=$out/$name.unauthor/dvdauthor.xml
    # First play: the first-play title (the last one); it goes on to the main menu.
    awk '/<fpc>/{on=1} on && /jump title 3;/{f=1} /<\/fpc>/{on=0} END{exit !f}' "$xml" || fail "$name: first play does not play its title"
    # Buttons per menu page: 4 and 1 on the main menu, 4 on the chapter menu.
    local buttons
    buttons=$(awk '/<buttons/{n=0; on=1} on && /<button /{n++} /<\/buttons>/{printf "%d ", n; on=0}' "$xml")
    [ "$buttons" = "4 1 4 " ] || fail "$name: buttons per page $buttons"
    # After-play: title 1 returns to its page, title 2 (next, the last) stops
    # (or plays the disc again when it repeats), the first play calls the
    # main menu; the Menu key of title 1 opens its chapter menu, title 2's
    # the main menu.
    local end="exit;"
    [ "$name" = motion ] && end="jump title 1;"
    awk -v end="$end" '/Titleset 1\//{s=1} /Titleset 2\//{s=2} /Titleset 3\//{s=3} /<post>/{p=1} /<\/post>/{p=0}
         p && /call vmgm menu 1 resume/{c[s]++} p && index($0, end){e[s]++}
         /entry="root"/{r=1} r && /jump vmgm menu 3;/{k[s]=3} r && /jump vmgm menu 1;/{k[s]=1} /<\/pgc>/{r=0}
         END{exit !(c[1] == 1 && e[2] == 1 && c[3] == 1 && k[1] == 3 && k[2] == 1)}' "$xml" \
        || fail "$name: after-play or Menu key not as built"
    # Chapter buttons: the register and the helper chain; the title enters at it.
    grep -q 'g0 = 3;' "$xml" && grep -q 'if (g1 == 3)' "$xml" || fail "$name: no chapter entry"
    local vob
    for vob in "$dvd"/VIDEO_TS/*.VOB; do
        ffprobe -v error -show_streams "$vob" >"$out/$name.probe" 2>&1 && grep -q "^codec_name=mpeg2video" "$out/$name.probe" \
            || fail "$name: ffprobe $(basename "$vob"): $(head -2 "$out/$name.probe")"
    done
    # The coded title's sound, as long as its pictures: LPCM sample for
    # sample, Layer II decoding to the length within a frame (1152 samples).
    local ticks=$((100 * $([ "$fps" = 25 ] && echo 3600 || echo 3003)))
    ffmpeg -nostdin -v error -i "$dvd/VIDEO_TS/VTS_01_1.VOB" -map 0:a -f s16le "$out/$name.t1.pcm"
    ffmpeg -nostdin -v error -i "$out/$name.src/tone.wav" -f s16le - 2>/dev/null | head -c $((ticks * 8 / 15 * 4)) >"$out/$name.t1.src"
    if [ "$coding" = mpeg1 ]; then
        local have want
        have=$(($(stat -c %s "$out/$name.t1.pcm") / 4)) want=$(($(stat -c %s "$out/$name.t1.src") / 4))
        [ $have -ge $want ] && [ $have -le $((want + 1152)) ] || fail "$name: title 1 sound decodes to $have samples, not $want"
    else
        cmp -s "$out/$name.t1.src" "$out/$name.t1.pcm" || fail "$name: title 1 sound differs from its source"
    fi
    # The copied title's video and sound: the source's, byte for byte; Layer II
    # that an NTSC disc takes as LPCM: the source's sound from where the
    # video starts, within 3 LSB of ffmpeg's decoding.
    local s streams="v a"
    if [ "$copied" != ac3 ]; then
        streams=v
        local start skip
        start=$(ffprobe -v error -show_entries stream=codec_type,start_time -of csv=p=0 "$out/$name.src/source.mpg" | tr -d '\r')
        skip=$(echo "$start" | awk -F, '$1=="video"{v=$2} $1=="audio"{a=$2} END{printf "%d", (v - a) * 48000 + 0.5}')
        ffmpeg -nostdin -v error -y -i "$out/$name.src/source.mpg" -map 0:a -f s16le -ac 1 "$out/$name.t2.src"
        ffmpeg -nostdin -v error -y -i "$dvd/VIDEO_TS/VTS_02_1.VOB" -map 0:a -f s16le -ac 1 "$out/$name.t2.pcm"
        paste <(od -An -v -td2 -w2 "$out/$name.t2.pcm") <(od -An -v -td2 -w2 -j $((skip * 2)) "$out/$name.t2.src") |
            awk 'NF == 2 {n++; d = $1 - $2; if (d > 3 || d < -3) bad++} END{exit !(n > 150000 && !bad)}' \
            || fail "$name: the copied title's sound is not the source's from its video's start"
    fi
    for s in $streams; do
        ffmpeg -nostdin -v error -y -i "$out/$name.src/source.mpg" -map 0:$s -c copy -f data "$out/$name.src.$s"
        ffmpeg -nostdin -v error -y -i "$dvd/VIDEO_TS/VTS_02_1.VOB" -map 0:$s -c copy -f data "$out/$name.t2.$s"
        [ -s "$out/$name.src.$s" ] && cmp -s "$out/$name.src.$s" "$out/$name.t2.$s" \
            || fail "$name: the copied title's $s stream differs from the source's"
    done
}

check_pages() {  # <case> <folder>
    local name=$1 dvd=$2 i page
    rm -f "$out/$name.page"*.png
    ffmpeg -nostdin -v error -i "$dvd/VIDEO_TS/VIDEO_TS.VOB" -vsync 0 "$out/$name.page%d.png" || fail "$name: menu pages do not decode"
    i=1
    for page in main1 main2 chap1; do
        local psnr
        psnr=$(compare -metric PSNR "$out/$name.src/$page.ppm" "$out/$name.page$i.png" null: 2>&1 | cut -d' ' -f1)
        awk -v p="$psnr" 'BEGIN{exit !(p >= 35)}' || fail "$name: menu page $i differs from the page drawn (PSNR $psnr)"
        i=$((i + 1))
    done
    ffprobe -v error -show_streams "$dvd/VIDEO_TS/VIDEO_TS.VOB" 2>&1 | grep -q "codec_name=dvd_subtitle" || fail "$name: no button sub-picture"
    # A selected and an activated button's colours and contrast of the four
    # sub-picture values, and where the arrow keys go (none: it stays).
    cat >"$out/$name.colours.want" <<EOF
page 1 selected 000000/0 FFFF00/15 0000FF/15 000000/0 activated 000000/0 FFFF00/15 0000FF/15 000000/0 buttons 4,2,4,2 1,3,1,3 2,4,2,4 3,1,3,1
page 2 selected 000000/0 FFFF00/15 0000FF/15 000000/0 activated 000000/0 FFFF00/15 0000FF/15 000000/0 buttons 1,1,1,1
page 3 selected 000000/0 FFFFFF/15 FF0000/15 00FFFF/6 activated 000000/0 00FF00/12 FF00FF/8 808080/4 buttons 4,2,4,2 1,3,1,3 2,4,2,4 3,4,3,1
EOF
    python3 "$(dirname "$0")/menucolours.py" "$dvd/VIDEO_TS" "$out/$name.colours.want" >"$out/$name.colours" 2>&1 \
        || fail "$name: highlights: $(cat "$out/$name.colours")"
}

check_reader() {  # <case> <inspect arguments...>
    local name=$1
    shift
    inspect "$@" 2>&1 | tr -d '\r' >"$out/$name.inspect"; [ "${PIPESTATUS[0]}" = 0 ] || fail "$name: our reader: $(grep -m3 -v '^titles\|^menu\|^VIDEO' "$out/$name.inspect")"
    grep -q "^titles 3, title sets 3, chapters 7, cells 7" "$out/$name.inspect" || fail "$name: our reader: $(head -1 "$out/$name.inspect")"
    grep -q "^menu pages 3, menu units [0-9]*, buttons 4 1 4$" "$out/$name.inspect" || fail "$name: our reader: $(sed -n 2p "$out/$name.inspect")"
}

for tv in pal ntsc; do
    size=720x576 fps=25 chapters="30 75"
    [ $tv = ntsc ] && size=720x480 fps=29.97 chapters="36 72"
    pictures "$out/$tv.src" "$size"
    describe $tv "$out/$tv.src/disc.txt" "$chapters"
    author folder "$(win "$out/$tv.src/disc.txt")" "$(win "$out/$tv")" >"$out/$tv.author" 2>&1 || fail "$tv: build: $(tail -2 "$out/$tv.author")"
    check_tables $tv "$out/$tv" $fps
    check_pages $tv "$out/$tv"
    check_reader $tv folder "$(win "$out/$tv/VIDEO_TS")"
    echo "$tv: checked"
done

# Motion menus (PAL): every page 50 frames long, looping, with its music
# (the second page without); its first frame is the page drawn.
name=motion fps=25
mkdir -p "$out/motion.src"
cp "$out/pal.src/"* "$out/motion.src/"
describe pal "$out/motion.src/disc.txt" "30 75" 50
author folder "$(win "$out/motion.src/disc.txt")" "$(win "$out/motion")" >"$out/motion.author" 2>&1 \
    || fail "motion: build: $(tail -2 "$out/motion.author")"
check_tables motion "$out/motion" 25
check_reader motion folder "$(win "$out/motion/VIDEO_TS")"
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 \
    "$out/motion/VIDEO_TS/VIDEO_TS.VOB" | tr -d ',')
[ "$frames" = 150 ] || fail "motion: the menu has $frames frames, not 3 pages of 50"
[ "$(grep -c 'jump cell 1;' "$out/motion.unauthor/dvdauthor.xml")" = 3 ] || fail "motion: the pages do not loop"
ffprobe -v error -show_streams "$out/motion/VIDEO_TS/VIDEO_TS.VOB" | grep -q "codec_name=pcm_dvd" || fail "motion: no music"
ffmpeg -nostdin -v error -y -i "$out/motion/VIDEO_TS/VIDEO_TS.VOB" -vf "select=not(mod(n\,50))" -vsync 0 "$out/motion.page%d.png"
i=1
for page in main1 main2 chap1; do
    psnr=$(compare -metric PSNR "$out/motion.src/$page.ppm" "$out/motion.page$i.png" null: 2>&1 | cut -d' ' -f1)
    awk -v p="$psnr" 'BEGIN{exit !(p >= 35)}' || fail "motion: page $i's first frame differs from the page drawn (PSNR $psnr)"
    i=$((i + 1))
done
echo "motion: checked"

# Sound already coded as AC3 (NTSC): a still title whose sound is two files
# played in turn, and a coded title whose 5.1 sound outlasts its pictures
# (cut after the last frame that begins while they show).  The disc's AC3 is
# the files' byte for byte, its packet headers point at the frames.
name=ac3
mkdir -p "$out/ac3.src"
cp "$out/ntsc.src/pic1.ppm" "$out/ac3.src/"
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:sample_rate=48000" -t 1.5 -ac 2 -c:a ac3 -b:a 192k "$out/ac3.src/one.ac3"
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=550:sample_rate=48000" -t 2.5 -ac 2 -c:a ac3 -b:a 192k "$out/ac3.src/two.ac3"
ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=r=48000:a=0.2" -t 3 -ac 6 -c:a ac3 -b:a 448k "$out/ac3.src/six.ac3"
printf '%s\n' "tv ntsc" title "  still pic1.ppm 60" "  still pic1.ppm 60 chapter" "  ac3 one.ac3 two.ac3" \
    title "  frames pic1.ppm 60" "  ac3 six.ac3" >"$out/ac3.src/disc.txt"
author folder "$(win "$out/ac3.src/disc.txt")" "$(win "$out/ac3")" >"$out/ac3.author" 2>&1 || fail "ac3: build: $(tail -2 "$out/ac3.author")"
lsdvd -x "$out/ac3" >"$out/ac3.lsdvd" 2>&1
for t in "1 2" "2 6"; do
    awk -v t="${t% *}" -v c="${t#* }" '/^Title: /{cur=$2+0} cur==t && /Audio: 1, / && /Format: ac3, Frequency: 48000/ &&
        index($0, "Channels: " c ","){f=1} END{exit !f}' "$out/ac3.lsdvd" || fail "ac3: lsdvd gives title ${t% *} no AC3 of ${t#* } channels"
done
cat "$out/ac3.src/one.ac3" "$out/ac3.src/two.ac3" >"$out/ac3.t1.src"
# Frames of 1792 bytes (448 kbit/s) beginning before 60 NTSC frames: 63.
head -c $((63 * 1792)) "$out/ac3.src/six.ac3" >"$out/ac3.t2.src"
for t in 1 2; do
    ffmpeg -nostdin -v error -y -i "$out/ac3/VIDEO_TS/VTS_0${t}_1.VOB" -map 0:a -c copy -f ac3 "$out/ac3.t$t.ac3"
    cmp -s "$out/ac3.t$t.src" "$out/ac3.t$t.ac3" || fail "ac3: title $t's sound is not its files' AC3"
    python3 "$(dirname "$0")/ac3packs.py" "$out/ac3/VIDEO_TS/VTS_0${t}_1.VOB" >"$out/ac3.t$t.packs" 2>&1 \
        || fail "ac3: title $t: $(cat "$out/ac3.t$t.packs")"
done
inspect folder "$(win "$out/ac3/VIDEO_TS")" >"$out/ac3.inspect" 2>&1 || fail "ac3: our reader: $(head -3 "$out/ac3.inspect")"
echo "ac3: checked"

# Image and burns: the PAL disc with extra files at the root and in a
# folder.  The image writer places VIDEO_TS where its tables say (our reader
# follows them in the image from VIDEO_TS.IFO's sector on); xorriso and 7-Zip
# read the files back; the disc goes to a DVD-R and a DVD+RW through the
# image burner; a cancelled burn and an injected fault leave the disc blank.
cp "$out/pal.src/disc.txt" "$out/pal.src/extras.txt"
mkdir -p "$out/pal.src/album"
printf 'the project file' >"$out/pal.src/project.txt"
cp "$out/pal.src/pic1.ppm" "$out/pal.src/album/"
printf 'extra project.txt\nextra-in PROJECT album\n' >>"$out/pal.src/extras.txt"
author image "$(win "$out/pal.src/extras.txt")" "$(win "$out/pal.iso")" VIDEO_DISC >"$out/image.author" 2>&1 \
    || fail "image: $(tail -2 "$out/image.author")"
check_reader image image "$(win "$out/pal.iso")"
lsdvd -x "$out/pal.iso" >"$out/image.lsdvd" 2>&1 && [ "$(grep -c '^Title: ' "$out/image.lsdvd")" = 3 ] \
    || fail "image: lsdvd: $(grep -m2 -i 'error\|title' "$out/image.lsdvd")"
rm -rf "$out/iso.U" "$out/iso.I"
7z x -tudf -o"$out/iso.U" "$out/pal.iso" >"$out/iso.U.log" 2>&1 || fail "image: 7z: $(tail -3 "$out/iso.U.log")"
xorriso -abort_on FAILURE -osirrox on -indev "$out/pal.iso" -extract / "$out/iso.I" >"$out/iso.I.log" 2>&1 \
    || fail "image: xorriso: $(tail -3 "$out/iso.I.log")"
for view in U I; do
    diff -r "$out/pal/VIDEO_TS" "$out/iso.$view/VIDEO_TS" >/dev/null || fail "image ($view): VIDEO_TS differs from the folder"
    [ -d "$out/iso.$view/AUDIO_TS" ] || fail "image ($view): no AUDIO_TS"
    cmp -s "$out/pal.src/project.txt" "$out/iso.$view/project.txt" || fail "image ($view): the extra file is not at the root"
    cmp -s "$out/pal.src/pic1.ppm" "$out/iso.$view/PROJECT/album/pic1.ppm" || fail "image ($view): the extra folder is not in place"
done
# VIDEO_TS first: its files lie before the extra files.
lba() { xorriso -indev "$1" -find "$2" -exec report_lba -- 2>/dev/null | awk -F, '/File data lba/{print $2+0}' | sort -n | head -1; }
[ "$(lba "$out/pal.iso" /VIDEO_TS/VIDEO_TS.IFO)" -lt "$(lba "$out/pal.iso" /project.txt)" ] || fail "image: VIDEO_TS does not come first"

cat >"$out/world/world.ini" <<EOF
[World]
TimeScale=0
[Recorder1]
Letter=E
Caps=0xFF046018
WriteSpeedsDvd=22160,11080
Medium=DVD-R
State=blank
[Recorder2]
Letter=G
Caps=0xFF046018
WriteSpeedsDvd=22160,11080
Medium=DVD+RW
State=blank
EOF
key() { tr -d '\r' <"$out/world/world.ini" | awk -F= -v want="$1" -v k="$2" '/^\[Recorder/{l=""} /^Letter=/{l=$2} l==want && $1==k{print $2}'; }
for letter in E G; do
    author burn "$(win "$out/pal.src/extras.txt")" $letter VIDEO_DISC >"$out/burn$letter.author" 2>&1 \
        || fail "burn $letter: $(tail -2 "$out/burn$letter.author")"
    [ "$(key $letter Content)" = video ] || fail "burn $letter: the world notes Content=$(key $letter Content)"
    lsdvd -x "$out/world/disc-$letter.img" >"$out/burn$letter.lsdvd" 2>&1 && [ "$(grep -c '^Title: ' "$out/burn$letter.lsdvd")" = 3 ] \
        || fail "burn $letter: lsdvd on the disc: $(grep -m2 -i 'error\|title' "$out/burn$letter.lsdvd")"
    check_reader burn$letter image "$(win "$out/world/disc-$letter.img")"
done
# A cancelled burn and a write fault on blank discs leave nothing that looks
# complete: the disc stays blank and holds no DVD a reader could follow.
cat >"$out/world/world.ini" <<EOF
[World]
TimeScale=0
[Recorder1]
Letter=E
Caps=0xFF046018
WriteSpeedsDvd=22160,11080
Medium=DVD-R
State=blank
[Recorder2]
Letter=G
Caps=0xFF046018
WriteSpeedsDvd=22160,11080
Medium=DVD+RW
State=blank
[Fault1]
Operation=BurnImage
Drive=G
HResult=0x80004005
AtPercent=50
EOF
rm -f "$out/world/disc-"*.img
author --cancel-at 50 burn "$(win "$out/pal.src/extras.txt")" E >"$out/cancel.author" 2>&1 && fail "cancelled burn reported success"
author burn "$(win "$out/pal.src/extras.txt")" G >"$out/fault.author" 2>&1 && fail "burn with a write fault reported success"
for letter in E G; do
    [ "$(key $letter State)" = blank ] || fail "burn $letter: the disc is $(key $letter State) after a failed burn"
    inspect image "$(win "$out/world/disc-$letter.img")" >/dev/null 2>&1 && fail "burn $letter: a failed burn left a readable DVD"
done
echo "image and burns: checked"

# Refusals: sources a DVD does not take as they are (named with the reason),
# a description that names a title that does not exist, and a cancelled
# build: each fails and leaves no DVD behind.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25" -t 1 -c:v mpeg2video -f dvd "$out/pal.src/large.mpg"
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25" -f lavfi -i "sine=sample_rate=44100" -t 1 \
    -target pal-dvd -c:a mp2 -b:a 224k -ar 44100 "$out/pal.src/cd-rate.mpg"
refused() {  # <case> <exit code (the result's low byte)> <text the message holds> <description lines...>
    local name=$1 code=$2 text=$3
    shift 3
    printf '%s\n' "tv pal" "$@" >"$out/pal.src/$name.txt"
    rm -rf "$out/$name"
    author folder "$(win "$out/pal.src/$name.txt")" "$(win "$out/$name")" >"$out/$name.author" 2>&1
    local rc=$?
    [ "$rc" = "$code" ] || fail "$name: exit code $rc, not $code"
    grep -q "$text" "$out/$name.author" || fail "$name: the message does not say \"$text\": $(tail -2 "$out/$name.author")"
    [ -z "$(find "$out/$name" -type f 2>/dev/null)" ] || fail "$name: files left behind"
}
refused large 1 "large.mpg: 1280 x 720 at 25.000 frames/s, not a PAL DVD's picture" title "  stream large.mpg"
refused cd-rate 1 "cd-rate.mpg: its sound is not sampled at 48 kHz" title "  stream cd-rate.mpg"
cp "$out/ac3.src/"*.ac3 "$out/pal.src/"
refused not-ac3 1 "tone.wav: it is no AC3 sound at 48 kHz" title "  still pic1.ppm 25" "  ac3 tone.wav"
refused ac3-channels 1 "six.ac3: its channels change from those of the sound before it" title "  still pic1.ppm 25" \
    "  ac3 one.ac3 six.ac3"
refused no-title 87 "" title "  still pic1.ppm 25" "menu main" "  page main1.ppm" "  button 90 80 400 130 play 2"
printf 'tv pal\ntitle\n  frames pic1.ppm 100\n  sound tone.wav\n' >"$out/pal.src/cancel.txt"
rm -rf "$out/cancel"
author --cancel-at 50 folder "$(win "$out/pal.src/cancel.txt")" "$(win "$out/cancel")" >"$out/cancel.author" 2>&1
[ "$?" = 4 ] || fail "cancelled build: $(tail -1 "$out/cancel.author")"
[ -z "$(find "$out/cancel" -type f 2>/dev/null)" ] || fail "cancelled build: files left behind"
echo "refusals: checked"

echo "$failures failure(s)"
[ "$failures" = 0 ]
