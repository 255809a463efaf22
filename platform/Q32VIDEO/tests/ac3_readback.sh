#!/bin/bash
# The AC3 encoder's files read back with the field's tools: sources made
# here with ffmpeg (a tone pair, independent noise in each channel,
# music-like sound with attacks, and a 44.1 kHz source the save resamples),
# encoded by the test program (AudioSave.Ac3ForReadback); ffprobe must see
# 48 kHz stereo AC3 at the rate asked, ffmpeg must decode every frame
# (-xerror), the file must hold the sync frames the length gives, and the
# decoded sound's signal-to-noise ratio against its source (both codecs
# delay by 256 samples) may be at most 2 dB below that of ffmpeg's own AC3
# encoder at the same rate.
# Usage: ac3_readback.sh <gtest-run.sh> <q32video_tests.exe> <work folder>
set -u
gtest_run=$1 tests=$2 out=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
make() {  # <name> <rate> <filter of two channels>
    ffmpeg -nostdin -v error -y -filter_complex "$3" -ar "$2" -ac 2 -bitexact -map_metadata -1 -c:a pcm_s16le "$out/$1.wav" \
        || fail "ffmpeg could not make $1"
}
make tone 48000 "sine=f=440:r=48000:d=3[a];sine=f=1250:r=48000:d=3[b];[a][b]amerge=inputs=2,volume=0.7"
make noise 48000 "anoisesrc=color=white:r=48000:d=3:a=0.3:seed=1[a];anoisesrc=color=pink:r=48000:d=3:a=0.3:seed=2[b];[a][b]amerge=inputs=2"
make music 48000 "aevalsrc=exprs='0.25*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*0.5*t))+0.15*sin(2*PI*330*t+sin(2*PI*3*t))+0.12*sin(2*PI*1760*t)*exp(-8*mod(t,0.5))+0.3*(random(0)-0.5)*exp(-40*mod(t,0.25))|0.25*sin(2*PI*277*t)+0.15*sin(2*PI*554*t)*exp(-5*mod(t+0.1,0.5))+0.3*(random(1)-0.5)*exp(-40*mod(t+0.125,0.25))':s=48000:d=3"
make clicks 48000 "aevalsrc=exprs='0.5*(random(0)-0.5)*exp(-60*mod(t,0.3))*lt(mod(t,0.3),0.1)|0.5*sin(2*PI*800*t)*exp(-30*mod(t,0.3))*lt(mod(t,0.3),0.1)':s=48000:d=2"
make cd 44100 "sine=f=997:r=44100:d=2[a];sine=f=2000:r=44100:d=2[b];[a][b]amerge=inputs=2,volume=0.5"
cases="tone 192
tone 448
noise 192
noise 448
music 192
music 448
clicks 224
cd 224"
echo "$cases" >"$out/cases.txt"

AC3_READBACK_DIR="Z:${out//\//\\}" "$gtest_run" "$tests" --gtest_filter='AudioSave.Ac3ForReadback' \
    >"$out/tests.log" 2>&1 || fail "the encoding: $(tail -5 "$out/tests.log")"
grep ' ms for ' "$out/tests.log"

# snr <source.wav> <decoded s16le>: dB over the source, 256 samples later.
snr() {
    python3 - "$1" "$2" <<'PY'
import math, struct, sys
def pcm(path, wav):
    data = open(path, 'rb').read()
    if wav:
        at = data.find(b'data') + 8
        data = data[at:]
    return struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
src, dec = pcm(sys.argv[1], True), pcm(sys.argv[2], False)
n = min(len(src), len(dec) - 512)
s = e = 0.0
for i in range(n):
    a = src[i]; d = a - dec[i + 512]
    s += a * a; e += d * d
print('%.2f' % (10 * math.log10(s / max(e, 1e-9))))
PY
}

while read -r name kbps <&3; do
    ac3=$out/$name-$kbps.ac3
    [ -s "$ac3" ] || { fail "$name at $kbps: no file"; continue; }
    probe=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,bit_rate -of csv=p=0 "$ac3")
    [ "$probe" = "ac3,48000,2,${kbps}000" ] || fail "$name at $kbps: ffprobe says $probe"
    ffmpeg -nostdin -v error -xerror -y -i "$ac3" -f s16le "$out/$name-$kbps.raw" 2>"$out/$name-$kbps.err" \
        || fail "$name at $kbps: ffmpeg cannot decode it: $(head -3 "$out/$name-$kbps.err")"
    # Whole sync frames for the source's length at 48 kHz.
    rate=$(ffprobe -v error -show_entries stream=sample_rate -of csv=p=0 "$out/$name.wav")
    samples=$(( ($(stat -c %s "$out/$name.wav") - 44) / 4 ))
    frames=$(( (samples * 48000 / rate + 1535) / 1536 ))
    [ "$(stat -c %s "$ac3")" = $((frames * kbps * 4)) ] || fail "$name at $kbps: $(stat -c %s "$ac3") bytes, not $frames frames"
    [ "$rate" = 48000 ] || { echo "$name at $kbps: $frames frames, decoded whole"; continue; }
    ffmpeg -nostdin -v error -y -i "$out/$name.wav" -c:a ac3 -b:a ${kbps}k -threads 1 "$out/$name-$kbps.ff.ac3" \
        && ffmpeg -nostdin -v error -y -i "$out/$name-$kbps.ff.ac3" -f s16le "$out/$name-$kbps.ff.raw" \
        || fail "$name at $kbps: ffmpeg's own encoding failed"
    ours=$(snr "$out/$name.wav" "$out/$name-$kbps.raw")
    theirs=$(snr "$out/$name.wav" "$out/$name-$kbps.ff.raw")
    echo "$name at $kbps kbit/s: $frames frames, SNR $ours dB (ffmpeg's encoder: $theirs dB)"
    python3 -c "import sys; sys.exit(0 if $ours >= $theirs - 2 else 1)" \
        || fail "$name at $kbps: SNR $ours dB is more than 2 dB below ffmpeg's $theirs dB"
done 3<"$out/cases.txt"

[ "$failures" -eq 0 ] || exit 1
echo "every AC3 file read back"
