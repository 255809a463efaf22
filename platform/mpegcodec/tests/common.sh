# The frame of the stream checks, sourced with their arguments
# (<wine-exec.sh> <MpegEncode.exe> <work folder>): an empty work folder to
# run in, the failures counted, encoding under Wine, sources made by ffmpeg,
# ffprobe's view of a stream and ffmpeg's PSNR against a source.
wine_exec=$1 tool=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1

# The last line of a check: the failures, and its exit status.
finish() {
    echo "$failures failure(s)"
    [ "$failures" -eq 0 ]
}

encode() { "$wine_exec" "$tool" "$@"; }

# psnr <stream> <source.yuv> <WxH> <rate>: "mean worst frames" of the
# per-frame average PSNR of ffmpeg's decode against the source, the first
# picture against the first frame.
psnr() {
    ffmpeg -nostdin -v error -i "$1" -s "$3" -r "$4" -pix_fmt yuv420p -f rawvideo -i "$2" \
        -lavfi "[0:v]setpts=PTS-STARTPTS[d];[1:v]setpts=PTS-STARTPTS[s];[d][s]psnr=stats_file=$1.psnr" -f null - || return 1
    awk '{for (i = 1; i <= NF; i++) if ($i ~ /^psnr_avg:/) { split($i, a, ":"); v = a[2];
          if (v == "inf") v = 99; s += v; n++; if (min == "" || v < min) min = v } }
         END { if (n) printf "%.2f %.2f %d\n", s / n, min, n; else print "0 0 0" }' "$1.psnr"
}

# vcdimage <case> <type> <stream> <image name>: builds an image in
# <case>.vcd, which must end "finished ok" without a warning or an error.
vcdimage() {
    local log=$1.$4.log
    (cd "$1.vcd" && vcdimager -t "$2" ${5:+"$5"} --cue-file="$4.cue" --bin-file="$4.bin" "../$3") >"$log" 2>&1
    grep -q "finished ok" "$log" && ! grep -qiE "warn|error" "$log"
}

# track_offset <cue> <track>: the byte in the image where the track's
# sectors begin (its first index: the pause before it, where it has one).
track_offset() {
    awk -v t="$(printf "%02d" "$2")" '$1 == "TRACK" { on = $2 == t }
        on && $1 == "INDEX" { split($3, m, ":"); print ((m[1] * 60 + m[2]) * 75 + m[3]) * 2352; exit }' "$1"
}

# probe <stream> <codec> <WxH> <rate> <aspect>: ffprobe's view of its
# first video stream; prints the differences and fails on any.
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

# probe_audio <stream> <rate> <bit rate> <channels>: ffprobe's view of its
# first audio stream.
probe_audio() {
    local got
    got=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,bit_rate,channels \
        -of csv=p=0 "$1")
    [ "$got" = "mp2,$2,$4,$3" ] || { echo "audio $got, not mp2,$2,$4,$3"; return 1; }
}

# A slide show, 4 s: a test card held for 2 s, a 1 s cross-fade to a
# second picture, the second held.
source_slide() {  # <WxH> <rate> <out.yuv>
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$1" -frames:v 1 "card_$1.png"
    ffmpeg -nostdin -v error -y -f lavfi -i "mandelbrot=size=$1" -vf "select=eq(n\,75)" -frames:v 1 "fractal_$1.png"
    ffmpeg -nostdin -v error -y -loop 1 -framerate "$2" -t 3 -i "card_$1.png" -loop 1 -framerate "$2" -t 2 \
        -i "fractal_$1.png" -filter_complex "[0:v][1:v]xfade=transition=fade:duration=1:offset=2,format=yuv420p" \
        -t 4 -f rawvideo "$3"
}

# A tone pair on each channel, swelling slowly (so that a shift of the
# decoded signal by whole periods shows): <rate> <seconds> <out.wav>
source_tones() {
    local swell="(0.6+0.3*sin(2*PI*0.7*t))"
    ffmpeg -nostdin -v error -y -f lavfi \
        -i "aevalsrc=$swell*(0.5*sin(2*PI*440*t)+0.4*sin(2*PI*3150*t))|$swell*(0.5*sin(2*PI*660*t)+0.4*sin(2*PI*5200*t)):s=$1" \
        -t "$2" -c:a pcm_s16le "$3"
}
