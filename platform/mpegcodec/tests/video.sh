#!/bin/bash
# Video streams of every format and TV system from a moving source (a
# mandelbrot zoom, 4 s), encoded by the suite's encoder (MpegEncode.exe
# under Wine) and checked with ffprobe and ffmpeg: codec, size, rate,
# aspect, profile and level; a whole decode with -xerror; I and P pictures
# only, groups and the decoder's buffer (es_check.py); quality within 3 dB
# of ffmpeg's own encoder at the same group length, rates and buffer, on
# average and in the worst frame. Stills: one intra picture of the still
# size, 38 dB at least.
# Usage: video.sh <wine-exec.sh> <MpegEncode.exe> <work folder>
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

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
while read -r format tv aspect size gop codec maxrate vbv cbr; do
    rate=25/1 frames=100
    [ "$tv" = ntsc ] && rate=30000/1001 frames=120
    case=$format-$tv yuv=moving-$size.yuv stream=$format-$tv.mpv
    source_moving "$size" "$tv" "$yuv"
    if ! encode video "$format" "$tv" "$aspect" "$yuv" "$stream" >"$stream.units" 2>"$stream.err"; then
        fail "$case: the encoder failed: $(head -3 "$stream.err")"
        continue
    fi
    why=$(probe "$stream" "$codec" "$size" "$rate" "$aspect") || fail "$case: ffprobe: $why"
    ffmpeg -nostdin -v error -xerror -i "$stream" -f null - 2>"$stream.decode" ||
        fail "$case: ffmpeg -xerror: $(head -3 "$stream.decode")"
    cbr_arg=""
    [ "$cbr" != 0 ] && cbr_arg="--cbr $cbr"
    # shellcheck disable=SC2086
    check=$(python3 "$here/es_check.py" "$stream" --rate "$maxrate" --vbv "$vbv" --gop "$gop" $cbr_arg \
        --pictures "$frames" --units "$stream.units") || fail "$case: $check"
    read -r mean worst n < <(psnr "$stream" "$yuv" "$size" "$rate")
    [ "$n" = "$frames" ] || fail "$case: $n of $frames frames decoded"
    reference "$format" "$gop" "$yuv" "$size" "$rate" "ref-$stream"
    read -r rmean rworst _ < <(psnr "ref-$stream" "$yuv" "$size" "$rate")
    awk -v m="$mean" -v w="$worst" -v rm="$rmean" -v rw="$rworst" 'BEGIN { exit !(m >= rm - 3 && w >= rw - 3) }' ||
        fail "$case: PSNR mean $mean worst $worst, ffmpeg's $rmean and $rworst"
    echo "$case moving: PSNR mean $mean worst $worst (ffmpeg $rmean $rworst); $check"
    rm -f "$yuv" "ref-$stream"
done <<<"dvd pal 4:3 720x576 15 mpeg2video 9800000 229376 0
dvd ntsc 16:9 720x480 18 mpeg2video 9800000 229376 0
svcd pal 4:3 480x576 15 mpeg2video 2600000 229376 0
svcd ntsc 4:3 480x480 18 mpeg2video 2600000 229376 0
vcd pal 4:3 352x288 15 mpeg1video 1150000 40960 1150000
vcd ntsc 4:3 352x240 18 mpeg1video 1150000 40960 1150000"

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

finish
