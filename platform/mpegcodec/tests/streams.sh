#!/bin/bash
# Encodes short generated sources with the suite's encoder (MpegEncode.exe
# under Wine) in every format and TV system and checks the streams with
# ffprobe and ffmpeg: codec, size, rate, aspect, profile and level; a whole
# decode with -xerror; I and P pictures only, groups and the decoder's
# buffer (es_check.py); quality against the source with ffmpeg's psnr
# filter.  A slide show (a picture held, then a one-second cross-fade) must
# reach 42 dB on average and 33 dB in every frame; a moving source
# (mandelbrot) must stay within 3 dB of ffmpeg's own encoder at the same
# group length, rates and buffer, on average and in its worst frame.
# Stills: one intra picture of the still size, 38 dB at least.
# Usage: streams.sh <wine-exec.sh> <MpegEncode.exe> <work folder>
set -u
wine_exec=$1 tool=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1

encode() { "$wine_exec" "$tool" "$@"; }

# psnr <stream> <source.yuv> <WxH> <rate>: "mean worst frames" of the
# per-frame average PSNR of ffmpeg's decode against the source.
psnr() {
    ffmpeg -nostdin -v error -i "$1" -s "$3" -r "$4" -pix_fmt yuv420p -f rawvideo -i "$2" \
        -lavfi "[0:v][1:v]psnr=stats_file=$1.psnr" -f null - || return 1
    awk '{for (i = 1; i <= NF; i++) if ($i ~ /^psnr_avg:/) { split($i, a, ":"); v = a[2];
          if (v == "inf") v = 99; s += v; n++; if (min == "" || v < min) min = v } }
         END { if (n) printf "%.2f %.2f %d\n", s / n, min, n; else print "0 0 0" }' "$1.psnr"
}

# probe <stream> <codec> <WxH> <rate> <aspect>: ffprobe's view of it.
probe() {
    local line w h
    line=$(ffprobe -v error -select_streams v:0 -show_entries \
        stream=codec_name,width,height,r_frame_rate,display_aspect_ratio,profile,level -of compact=nk=0 "$1")
    w=${3%x*} h=${3#*x}
    python3 - "$line" "$2" "$w" "$h" "$4" "$5" <<'PY' || return 1
import sys
line, codec, w, h, rate, aspect = sys.argv[1:]
f = dict(kv.split("=", 1) for kv in line.split("|")[1:] if "=" in kv)
faults = []
for key, want in (("codec_name", codec), ("width", w), ("height", h), ("r_frame_rate", rate)):
    if f.get(key) != want:
        faults.append("%s %s, not %s" % (key, f.get(key), want))
num, den = (int(x) for x in f.get("display_aspect_ratio", "0:1").split(":"))
anum, aden = (int(x) for x in aspect.split(":"))
if abs(num / den - anum / aden) > 0.02 * anum / aden:
    faults.append("display aspect %s, not %s" % (f.get("display_aspect_ratio"), aspect))
if codec == "mpeg2video" and (f.get("profile") != "Main" or f.get("level") != "8"):
    faults.append("profile %s level %s, not Main at Main level" % (f.get("profile"), f.get("level")))
if faults:
    print("; ".join(faults))
    sys.exit(1)
PY
}

# Sources, 4 s each: a slide show (a test card held for 2 s, then a 1 s
# cross-fade to a second picture) and a moving mandelbrot zoom.
source_slide() {  # <WxH> <rate> <out>
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$1" -frames:v 1 "card_$1.png"
    ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=$1" -vf "select=eq(n\,75)" -frames:v 1 "fractal_$1.png"
    ffmpeg -nostdin -v error -y -loop 1 -framerate "$2" -t 3 -i "card_$1.png" -loop 1 -framerate "$2" -t 2 \
        -i "fractal_$1.png" -filter_complex "[0:v][1:v]xfade=transition=fade:duration=1:offset=2,format=yuv420p" \
        -t 4 -f rawvideo "$3"
}
ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=720x576:rate=25" -t 4 -pix_fmt yuv420p -f rawvideo moving_pal.yuv
ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=720x480:rate=30000/1001" -t 4 -pix_fmt yuv420p \
    -f rawvideo moving_ntsc.yuv
source_moving() {  # <WxH> <tv> <out>
    local full=720x576 rate=25/1
    [ "$2" = ntsc ] && full=720x480 rate=30000/1001
    if [ "$1" = "$full" ]; then
        ln -sf "moving_$2.yuv" "$3"
    else
        ffmpeg -nostdin -v error -y -f rawvideo -s "$full" -r "$rate" -pix_fmt yuv420p -i "moving_$2.yuv" \
            -s "$1" -f rawvideo "$3"
    fi
}

# ffmpeg's encoder at the format's settings, one thread, no B pictures.
reference() {  # <format> <gop> <in.yuv> <WxH> <rate> <out>
    local args
    case $1 in
    dvd) args="-c:v mpeg2video -b:v 6000k -maxrate 9800k -bufsize 1835008" ;;
    svcd) args="-c:v mpeg2video -b:v 2040k -maxrate 2600k -bufsize 1835008" ;;
    vcd) args="-c:v mpeg1video -b:v 1150k -minrate 1150k -maxrate 1150k -bufsize 327680" ;;
    esac
    # shellcheck disable=SC2086
    ffmpeg -nostdin -v error -y -f rawvideo -s "$4" -r "$5" -pix_fmt yuv420p -i "$3" -threads 1 $args \
        -bf 0 -g "$2" -f rawvideo "$6"
}

# format tv aspect size gop codec max-rate buffer cbr
rows="dvd pal 4:3 720x576 15 mpeg2video 9800000 229376 0
dvd ntsc 16:9 720x480 18 mpeg2video 9800000 229376 0
svcd pal 4:3 480x576 15 mpeg2video 2600000 229376 0
svcd ntsc 4:3 480x480 18 mpeg2video 2600000 229376 0
vcd pal 4:3 352x288 15 mpeg1video 1150000 40960 1150000
vcd ntsc 4:3 352x240 18 mpeg1video 1150000 40960 1150000"

while read -r format tv aspect size gop codec maxrate vbv cbr; do
    rate=25/1
    [ "$tv" = ntsc ] && rate=30000/1001
    frames=$([ "$tv" = ntsc ] && echo 120 || echo 100)
    case=$format-$tv
    for src in slide moving; do
        yuv=$src-$size.yuv
        if [ "$src" = slide ]; then
            source_slide "$size" "$rate" "$yuv"
            # Closed groups where the caller asks, as chapters do.
            starts="10 37"
        else
            source_moving "$size" "$tv" "$yuv"
            starts=""
        fi
        stream=$case-$src.mpv
        # shellcheck disable=SC2086
        if ! encode video "$format" "$tv" "$aspect" "$yuv" "$stream" 0 $starts >"$stream.units" 2>"$stream.err"; then
            fail "$case $src: the encoder failed: $(head -3 "$stream.err")"
            continue
        fi
        why=$(probe "$stream" "$codec" "$size" "$rate" "$aspect") || fail "$case $src: ffprobe: $why"
        ffmpeg -nostdin -v error -xerror -i "$stream" -f null - 2>"$stream.decode" ||
            fail "$case $src: ffmpeg -xerror: $(head -3 "$stream.decode")"
        cbr_arg=""
        [ "$cbr" != 0 ] && cbr_arg="--cbr $cbr"
        # shellcheck disable=SC2086
        check=$(python3 "$here/es_check.py" "$stream" --rate "$maxrate" --vbv "$vbv" --gop "$gop" $cbr_arg \
            --pictures "$frames" --units "$stream.units" --starts "${starts// /,}") ||
            fail "$case $src: $check"
        read -r mean worst n < <(psnr "$stream" "$yuv" "$size" "$rate")
        [ "$n" = "$frames" ] || fail "$case $src: $n of $frames frames decoded"
        if [ "$src" = slide ]; then
            awk -v m="$mean" -v w="$worst" 'BEGIN { exit !(m >= 42 && w >= 33) }' ||
                fail "$case slide show: PSNR mean $mean worst $worst (at least 42 and 33)"
            echo "$case slide: PSNR mean $mean worst $worst; $check"
        else
            reference "$format" "$gop" "$yuv" "$size" "$rate" "ref-$stream"
            read -r rmean rworst _ < <(psnr "ref-$stream" "$yuv" "$size" "$rate")
            awk -v m="$mean" -v w="$worst" -v rm="$rmean" -v rw="$rworst" \
                'BEGIN { exit !(m >= rm - 3 && w >= rw - 3) }' ||
                fail "$case moving: PSNR mean $mean worst $worst, ffmpeg's $rmean and $rworst"
            echo "$case moving: PSNR mean $mean worst $worst (ffmpeg $rmean $rworst); $check"
        fi
        rm -f "$yuv" "ref-$stream"
    done
done <<<"$rows"

# Stills: format tv resolution size codec buffer
ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=720x576" -vf "select=eq(n\,30)" -frames:v 1 still.png
while read -r format tv resolution size codec vbv; do
    yuv=still-$size.yuv stream=still-$format-$tv-$resolution.mpv
    ffmpeg -nostdin -v error -y -i still.png -s "$size" -pix_fmt yuv420p -f rawvideo "$yuv"
    if ! encode still "$format" "$tv" "$resolution" "$yuv" "$stream" >/dev/null 2>"$stream.err"; then
        fail "still $format $tv $resolution: the encoder failed: $(head -3 "$stream.err")"
        continue
    fi
    rate=25/1
    [ "$tv" = ntsc ] && rate=30000/1001
    why=$(probe "$stream" "$codec" "$size" "$rate" 4:3) || fail "still $format $tv $resolution: ffprobe: $why"
    check=$(python3 "$here/es_check.py" "$stream" --rate 2600000 --vbv "$vbv" --gop 1 --pictures 1) ||
        fail "still $format $tv $resolution: $check"
    read -r mean _ n < <(psnr "$stream" "$yuv" "$size" "$rate")
    awk -v m="$mean" 'BEGIN { exit !(m >= 38) }' || fail "still $format $tv $resolution: PSNR $mean (at least 38)"
    echo "still $format $tv $resolution: PSNR $mean; $check"
done <<<"vcd pal normal 352x288 mpeg1video 47104
vcd pal high 704x576 mpeg1video 47104
vcd ntsc normal 352x240 mpeg1video 47104
svcd pal normal 480x576 mpeg2video 229376
svcd ntsc high 704x480 mpeg2video 229376"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
