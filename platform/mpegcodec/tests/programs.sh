#!/bin/bash
# System and program streams of every format and TV system: a slide show
# (a picture held, then a one-second cross-fade to another) with a tone
# pair, encoded and multiplexed by the suite's library (MpegEncode.exe under
# Wine), and checked as a player and the authoring tools take them: one
# pack per sector at the format's rate with the decoders' buffers never
# over- or underflowing (ps_check.py); the video stream within its buffer,
# groups and rates, closed groups where asked (es_check.py); ffprobe's
# codecs, sizes, rates and aspect; a whole decode by ffmpeg -xerror; 42 dB
# on average and 33 dB in every frame against the source. vcdimager takes
# the Video CD and SVCD streams without a warning (and finds the SVCD scan
# information already right); dvdauthor builds a DVD folder from the DVD
# stream and lsdvd lists its title. Compliant Video CD and SVCD files of
# ffmpeg are re-multiplexed unchanged; others are refused with the reason.
# Usage: programs.sh <wine-exec.sh> <MpegEncode.exe> <work folder>
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
source_tones 48000 4 tones.wav

# format tv aspect size gop codec max-rate buffer cbr pack packs/s audio-rate
while read -r format tv aspect size gop codec maxrate vbv cbr pack pps arate; do
    rate=25/1 frames=100
    [ "$tv" = ntsc ] && rate=30000/1001 frames=120
    case=$format-$tv yuv=slide-$size.yuv stream=$format-$tv.mpg
    source_slide "$size" "$rate" "$yuv"
    # Closed groups where the caller asks, as chapters do.
    if ! encode program "$format" "$tv" "$aspect" "$yuv" tones.wav "$stream" 10 37 >"$stream.units" \
        2>"$stream.err"; then
        fail "$case: the encoder failed: $(head -3 "$stream.err")"
        continue
    fi
    es=$case.video
    check=$(python3 "$here/ps_check.py" "$stream" --pack "$pack" --packs-per-second "$pps" --video "$es" \
        --audio "$case.mp2") || fail "$case: $check"
    grep -v '^intra' "$stream.units" >"$es.units"
    cbr_arg=""
    [ "$cbr" != 0 ] && cbr_arg="--cbr $cbr"
    # shellcheck disable=SC2086
    escheck=$(python3 "$here/es_check.py" "$es" --rate "$maxrate" --vbv "$vbv" --gop "$gop" $cbr_arg \
        --pictures "$frames" --units "$es.units" --starts 10,37) || fail "$case: $escheck"
    intras=$(grep -c '^I' "$es.units")
    [ "$(grep '^intra' "$stream.units" | wc -w)" = $((intras + 1)) ] || fail "$case: not every intra picture's sector listed"
    why=$(probe "$stream" "$codec" "$size" "$rate" "$aspect") || fail "$case: ffprobe: $why"
    why=$(probe_audio "$stream" "$arate" 224000 2) || fail "$case: ffprobe: $why"
    ffmpeg -nostdin -v error -xerror -i "$stream" -f null - 2>"$stream.decode" ||
        fail "$case: ffmpeg -xerror: $(head -3 "$stream.decode")"
    read -r mean worst n < <(psnr "$stream" "$yuv" "$size" "$rate")
    [ "$n" = "$frames" ] || fail "$case: $n of $frames frames decoded"
    awk -v m="$mean" -v w="$worst" 'BEGIN { exit !(m >= 42 && w >= 33) }' ||
        fail "$case: PSNR mean $mean worst $worst (at least 42 and 33)"
    mkdir -p "$case.vcd"
    case $format in
    vcd) vcdimage "$case" vcd2 "$stream" image || fail "$case: vcdimager: $(grep -iE "warn|error" "$case.image.log" | head -3)" ;;
    svcd)
        vcdimage "$case" svcd "$stream" image || fail "$case: vcdimager: $(grep -iE "warn|error" "$case.image.log" | head -3)"
        # vcdimager's own scan offsets change nothing in the stream's track
        # (the file system before it bears the second each image was made).
        vcdimage "$case" svcd "$stream" updated --update-scan-offsets &&
            cmp -s -i "$(track_offset "$case.vcd/image.cue" 2)" "$case.vcd/image.bin" "$case.vcd/updated.bin" ||
            fail "$case: the scan information differs from vcdimager's"
        ;;
    dvd)
        tvname=$(echo "$tv" | tr a-z A-Z)
        rm -rf "$case.dvd"
        { VIDEO_FORMAT=$tvname dvdauthor -o "$case.dvd" -t "$stream" && VIDEO_FORMAT=$tvname dvdauthor -o "$case.dvd" -T; } \
            >"$case.dvdauthor.log" 2>&1 || fail "$case: dvdauthor: $(tail -3 "$case.dvdauthor.log")"
        grep -E "^(WARN|ERR)" "$case.dvdauthor.log" && fail "$case: dvdauthor warns"
        lsdvd "$case.dvd" 2>/dev/null | grep -q "^Title: 01, Length: 00:00:0[34]" || fail "$case: lsdvd lists no title of 4 s"
        ;;
    esac
    echo "$case: PSNR mean $mean worst $worst; $check; $escheck"
    rm -f "$yuv" "$case.vcd"/*.bin
done <<<"dvd pal 4:3 720x576 15 mpeg2video 9800000 229376 0 2048 615.234375 48000
dvd ntsc 16:9 720x480 18 mpeg2video 9800000 229376 0 2048 615.234375 48000
svcd pal 4:3 480x576 15 mpeg2video 2600000 229376 0 2324 150 44100
svcd ntsc 4:3 480x480 18 mpeg2video 2600000 229376 0 2324 150 44100
vcd pal 4:3 352x288 15 mpeg1video 1150000 40960 1150000 2324 75 44100
vcd ntsc 4:3 352x240 18 mpeg1video 1150000 40960 1150000 2324 75 44100"

# Re-multiplexing: ffmpeg's own Video CD and SVCD files carried unchanged
# (their elementary streams byte for byte) into the suite's packs, which
# vcdimager takes; files beyond the format refused with their reason.
# target format size rate expected (refusal text, or "-")
while read -r target format size rate expected; do
    case=remux-$target src=$case.source.mpg stream=$case.mpg
    vargs="-target $target"
    [ "$target" = fast-vcd ] && vargs="-f vcd -c:v mpeg1video -b:v 2000k -minrate 2000k -maxrate 2000k \
        -bufsize 327680 -g 15 -c:a mp2 -ar 44100 -b:a 224k"
    # shellcheck disable=SC2086
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=$rate" -i tones.wav -t 3 $vargs \
        -s "$size" -aspect 4:3 "$src"
    encode remux "$format" "$src" "$stream" >"$stream.units" 2>"$stream.err"
    status=$?
    if [ "$expected" != - ]; then
        [ $status -ne 0 ] && grep -q "$expected" "$stream.err" ||
            fail "$case: not refused for $expected: $(head -2 "$stream.err")"
        echo "$case: refused: $(head -1 "$stream.err")"
        continue
    fi
    [ $status -eq 0 ] || { fail "$case: refused: $(head -2 "$stream.err")"; continue; }
    check=$(python3 "$here/ps_check.py" "$stream" --pack 2324 --packs-per-second "$([ "$format" = vcd ] && echo 75 || echo 150)" \
        --video "$case.video" --audio "$case.mp2") || fail "$case: $check"
    ffmpeg -nostdin -v error -y -i "$src" -map 0:v -c copy -f rawvideo "$case.source.video"
    ffmpeg -nostdin -v error -y -i "$src" -map 0:a -c copy -f mp2 "$case.source.mp2"
    cmp -s "$case.video" "$case.source.video" || fail "$case: the video stream is not the source's"
    cmp -s "$case.mp2" "$case.source.mp2" || fail "$case: the audio stream is not the source's"
    ffmpeg -nostdin -v error -xerror -i "$stream" -f null - 2>"$stream.decode" ||
        fail "$case: ffmpeg -xerror: $(head -3 "$stream.decode")"
    mkdir -p "$case.vcd"
    vcdimage "$case" "$([ "$format" = vcd ] && echo vcd2 || echo svcd)" "$stream" image ||
        fail "$case: vcdimager: $(grep -iE "warn|error" "$case.image.log" | head -3)"
    echo "$case: streams unchanged; $check"
    rm -f "$case.vcd"/*.bin
done <<<"pal-vcd vcd 352x288 25 -
ntsc-svcd svcd 480x480 30000/1001 -
pal-svcd svcd 720x576 25 pictures of 720 x 576
fast-vcd vcd 352x288 25 video bit rate of 2000000"

finish
