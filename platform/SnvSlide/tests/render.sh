#!/bin/bash
# A six-photo slide show (a caption, a picture turned a quarter, a
# cross-fade, a PNG, music) rendered by the slide-show library
# (SlideRender.exe under Wine) for every render mode, and checked as a
# player and the authoring tools take it: ffprobe's codec, size and rate;
# the show's length to the frame; a whole decode by ffmpeg -xerror;
# dvdauthor and lsdvd (DVD) or vcdimager (Video CD, SVCD) without a warning,
# and the Video CD and SVCD streams taken by the re-multiplexer as they are;
# a frame in the middle of each slide at least 38 dB against the renderer's
# own drawing of that moment at that size; the size estimate of precision 1
# never below the stream and at most a tenth above it. A large JPEG photo
# read from its coefficients matches ffmpeg's reading. A video clip plays
# whole between pictures. The sound track of every audio mode decodes to
# the show's length, and sections that sound together are not clipped.
# Usage: render.sh <wine-exec.sh> <SlideRender.exe> <work folder>
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../mpegcodec/tests/common.sh
. "$here/../../mpegcodec/tests/common.sh"

# The show's media: photos larger than any frame, one standing upright.
for i in 1 2 3 4 5; do
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1600x1200" -vf "hue=h=$((i * 60))" -frames:v 1 "p$i.jpg"
done
ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=900x1200" -vf "select=eq(n\,40)" -frames:v 1 p6.png
source_tones 44100 3 music.wav
slide=0.8 slides=6 length=4.8
cat >show.sls <<'EOF'
TalixSlideShow 1
Item
File p1.jpg
Duration 0.8
Caption A caption at the foot
End
Item
File p2.jpg
Duration 0.8
Rotation 90
End
Item
File p3.jpg
Duration 0.8
Transition 1 0.3
End
Item
File p4.jpg
Duration 0.8
End
Item
File p5.jpg
Duration 0.8
End
Item
File p6.png
Duration 0.8
End
Sound
Start 0.2
File music.wav
End
EOF

# frame_psnr <stream> <frame number> <reference.bmp>: the luma and chroma
# PSNR of one decoded frame against a picture of the same size.
frame_psnr() {
    ffmpeg -nostdin -v error -y -i "$1" -vf "select=eq(n\,$2)" -frames:v 1 -pix_fmt rgb24 "$1.$2.png" || return 1
    ffmpeg -nostdin -v error -i "$1.$2.png" -i "$3" \
        -lavfi "[0:v]format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr=stats_file=$1.$2.psnr" -f null - || return 1
    sed -n 's/.*psnr_avg:\([0-9.inf]*\).*/\1/p' "$1.$2.psnr" | sed 's/inf/99/'
}

# mode codec size rate aspect audio-rate
while read -r mode codec size rate aspect arate; do
    case=mode$mode stream=mode$mode.mpg
    w=${size%x*} h=${size#*x}
    if ! encode video "$mode" show.sls "$stream" 10 >"$case.out" 2>"$case.err"; then
        fail "$case: the render failed: $(grep -v '%$' "$case.err" | head -3)"
        continue
    fi
    why=$(probe "$stream" "$codec" "$size" "$rate" "$aspect") || fail "$case: ffprobe: $why"
    why=$(probe_audio "$stream" "$arate" 224000 2) || fail "$case: ffprobe: $why"
    ffmpeg -nostdin -v error -xerror -i "$stream" -f null - 2>"$case.decode" ||
        fail "$case: ffmpeg -xerror: $(head -3 "$case.decode")"
    frames=$(ffmpeg -nostdin -v error -i "$stream" -map 0:v -f framemd5 - | grep -vc '^#')
    want=$(awk -v l="$length" -v r="$rate" 'BEGIN { split(r, q, "/"); printf "%d", l * q[1] / q[2] + 0.5 }')
    [ "$frames" = "$want" ] || fail "$case: $frames frames, not $want"
    # The middle of each slide, against the renderer's own drawing.
    worst=99
    for ((i = 0; i < slides; i++)); do
        n=$(awk -v i="$i" -v s="$slide" -v r="$rate" 'BEGIN { split(r, q, "/"); printf "%d", (i + 0.5) * s * q[1] / q[2] }')
        t=$(awk -v n="$n" -v r="$rate" 'BEGIN { split(r, q, "/"); printf "%.6f", n * q[2] / q[1] }')
        encode frame show.sls "$t" "$w" "$h" 10 "$case.$i.bmp" 2>>"$case.err" || { fail "$case: slide $i not drawn"; continue; }
        db=$(frame_psnr "$stream" "$n" "$case.$i.bmp") || { fail "$case: frame $n not compared"; continue; }
        awk -v d="$db" 'BEGIN { exit !(d >= 38) }' || fail "$case: slide $i (frame $n) at $db dB, below 38"
        worst=$(awk -v a="$worst" -v b="$db" 'BEGIN { print (b < a ? b : a) }')
    done
    bytes=$(stat -c %s "$stream")
    estimate=$(encode estimate "$mode" show.sls 1 2>>"$case.err" | tr -d '\r')
    awk -v e="${estimate:-0}" -v b="$bytes" 'BEGIN { exit !(e >= b && e <= 1.1 * b) }' ||
        fail "$case: estimate ${estimate:-none} for $bytes bytes"
    mkdir -p "$case.vcd"
    # A Video CD or SVCD render is taken by the builders' re-multiplexer
    # as it stands (the render flag says so).
    remux() {
        "$wine_exec" "$(dirname "$tool")/MpegEncode.exe" remux "$1" "$stream" "$case.remux.mpg" >/dev/null 2>"$case.remux.err" ||
            fail "$case: not taken for re-multiplexing: $(head -3 "$case.remux.err")"
    }
    case $mode in
    6 | 7)
        vcdimage "$case" vcd2 "$stream" image || fail "$case: vcdimager: $(grep -iE "warn|error" "$case.image.log" | head -3)"
        remux vcd
        ;;
    8 | 9)
        vcdimage "$case" svcd "$stream" image || fail "$case: vcdimager: $(grep -iE "warn|error" "$case.image.log" | head -3)"
        remux svcd
        ;;
    *)
        tv=PAL
        [ "$mode" = 1 ] && tv=NTSC
        rm -rf "$case.dvd"
        { VIDEO_FORMAT=$tv dvdauthor -o "$case.dvd" -t "$stream" && VIDEO_FORMAT=$tv dvdauthor -o "$case.dvd" -T; } \
            >"$case.dvdauthor.log" 2>&1 || fail "$case: dvdauthor: $(tail -3 "$case.dvdauthor.log")"
        grep -E "^(WARN|ERR)" "$case.dvdauthor.log" && fail "$case: dvdauthor warns"
        lsdvd "$case.dvd" 2>/dev/null | grep -q "^Title: 01, Length: 00:00:04" || fail "$case: lsdvd lists no title of 4 s"
        ;;
    esac
    echo "$case: $frames frames, slides at $worst dB at worst, $bytes bytes, estimate $estimate"
    rm -rf "$case.vcd"/*.bin "$case.dvd"
done <<'EOF'
1 mpeg2video 720x480 30000/1001 4:3 48000
4 mpeg2video 720x576 25/1 4:3 48000
6 mpeg1video 352x240 30000/1001 4:3 44100
7 mpeg1video 352x288 25/1 4:3 44100
8 mpeg2video 480x480 30000/1001 4:3 44100
9 mpeg2video 480x576 25/1 4:3 44100
EOF

# The renderer reads a large JPEG photo from its coefficients: the slide
# it draws against ffmpeg's own reading of the photo, fitted the same way
# (352 x 288 with a margin of 10: the 4:3 photo fills 340 x 278 at 6, 5).
if encode picture show.sls 3 352 288 10 photo.bmp 2>photo.err; then
    ffmpeg -nostdin -v error -y -i p4.jpg -vf "scale=340:278:flags=area,pad=352:288:6:5:black" photo.ref.png
    db=$(ffmpeg -nostdin -v info -i photo.bmp -i photo.ref.png -lavfi "[0:v]format=yuv444p[a];[1:v]format=yuv444p[b];[a][b]psnr" \
        -f null - 2>&1 | sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p' | sed 's/inf/99/')
    awk -v d="${db:-0}" 'BEGIN { exit !(d >= 33) }' || fail "photo: ${db:-no} dB against ffmpeg's reading, below 33"
    echo "photo: $db dB against ffmpeg's reading"
else
    fail "photo: not drawn: $(head -3 photo.err)"
fi

# A video clip between two pictures, played whole with its sound: the
# show is as long as the three, the clip's middle drawn as the renderer
# reads it.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=320x240:rate=25" -f lavfi -i "sine=frequency=660" -t 1 \
    -c:v mpeg2video -q:v 3 -c:a mp2 -ar 48000 clip.mpg
printf 'TalixSlideShow 1\nItem\nFile p1.jpg\nDuration 0.8\nEnd\nItem\nKind 1\nFile clip.mpg\nDuration 0\nEnd\nItem\nFile p4.jpg\nDuration 0.8\nEnd\n' >clip.sls
if encode video 7 clip.sls clip7.mpg 10 >clip.out 2>clip.err; then
    frames=$(ffmpeg -nostdin -v error -i clip7.mpg -map 0:v -f framemd5 - | grep -vc '^#')
    [ "$frames" = 65 ] || fail "clip: $frames frames, not 65"
    ffmpeg -nostdin -v error -xerror -i clip7.mpg -f null - 2>clip.decode || fail "clip: ffmpeg -xerror: $(head -3 clip.decode)"
    encode frame clip.sls 1.32 352 288 10 clip.bmp 2>>clip.err || fail "clip: the clip's middle not drawn"
    db=$(frame_psnr clip7.mpg 33 clip.bmp) || db=0
    awk -v d="$db" 'BEGIN { exit !(d >= 38) }' || fail "clip: its middle at $db dB, below 38"
    echo "clip: $frames frames, its middle at $db dB"
else
    fail "clip: the render failed: $(grep -v '%$' clip.err | head -3)"
fi

# The sound tracks: Layer II at the format's rate, as long as the show (a
# frame of 1152 samples rounds it up).
while read -r amode arate; do
    track=audio$amode.mpa
    encode sound "$amode" show.sls "$track" >"$track.out" 2>"$track.err" || { fail "audio $amode: $(head -3 "$track.err")"; continue; }
    got=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$track")
    [ "$got" = "mp2,$arate,2" ] || fail "audio $amode: $got, not mp2,$arate,2"
    samples=$(ffmpeg -nostdin -v error -i "$track" -f s16le - | wc -c)
    samples=$((samples / 4))
    awk -v s="$samples" -v r="$arate" -v l="$length" 'BEGIN { w = l * r; exit !(s >= w && s < w + 1152) }' ||
        fail "audio $amode: $samples samples for $length s at $arate"
    echo "audio $amode: $samples samples at $arate"
done <<'EOF'
0 48000
1 44100
2 44100
EOF

# Two loud sections that sound together for a while: the mix is turned
# down as a whole where it would clip, not cut off at full scale.
for f in 440 660; do
    ffmpeg -nostdin -v error -y -f lavfi -i "aevalsrc=0.8*sin(2*PI*$f*t):s=44100:c=stereo" -t 2 -c:a pcm_s16le "loud$f.wav"
done
printf 'TalixSlideShow 1\nItem\nFile p1.jpg\nDuration 2.5\nEnd\nSound\nFile loud440.wav\nEnd\nSound\nStart 0.5\nFile loud660.wav\nEnd\n' >loud.sls
if encode sound 2 loud.sls loud.mpa >loud.out 2>loud.err; then
    # samples, how many at full scale, the loudest
    read -r all top peak < <(ffmpeg -nostdin -v error -i loud.mpa -f s16le - | python3 -c '
import array, sys
a = array.array("h")
a.frombytes(sys.stdin.buffer.read())
print(len(a), sum(1 for x in a if abs(x) >= 32767), max((abs(x) for x in a), default=0))')
    awk -v t="${top:-1}" -v n="${all:-0}" -v p="${peak:-0}" 'BEGIN { exit !(n > 0 && t <= n / 10000 && p >= 0.7 * 32768) }' ||
        fail "loud: ${top:-?} of ${all:-0} samples at full scale, the loudest ${peak:-?}"
    echo "loud: $top of $all samples at full scale, the loudest $peak"
else
    fail "loud: $(head -3 loud.err)"
fi
finish
