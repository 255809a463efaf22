#!/bin/bash
# Layer II streams of the formats' settings from generated sources read
# through the suite's video library (MpegEncode.exe under Wine): ffprobe
# reports mp2 with the rate, bit rate and channels; ffmpeg -xerror decodes
# the stream to the source's length within one frame; its signal-to-noise
# against the source, aligned by the codec's delay, stays within 1.5 dB of
# ffmpeg's own mp2 encoder at the same settings, on a tone pair and on
# noise. A source of another rate is converted on the way.
# Usage: audio.sh <wine-exec.sh> <MpegEncode.exe> <work folder>
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

source_noise() {  # <rate> <seconds> <out.wav>
    ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=r=$1:a=0.3:seed=7" -t "$2" -ac 2 -c:a pcm_s16le "$3"
}

# format source source-rate stream-rate bit-rate channels
while read -r format kind srate rate bitrate channels; do
    case=$format-$kind-$srate-$channels
    src=$case.wav
    "source_$kind" "$srate" 3.3 "$src"
    if ! encode audio "$format" "$src" "$case.mp2" "$bitrate" "$channels" >"$case.frames" 2>"$case.err"; then
        fail "$case: the encoder failed: $(head -3 "$case.err")"
        continue
    fi
    why=$(probe_audio "$case.mp2" "$rate" "$bitrate" "$channels") || fail "$case: ffprobe: $why"
    ffmpeg -nostdin -v error -xerror -i "$case.mp2" -f s16le "$case.decoded" 2>"$case.decode" ||
        fail "$case: ffmpeg -xerror: $(head -3 "$case.decode")"
    # The source at the stream's rate and channels, and ffmpeg's encoding
    # of it at the same settings.
    ffmpeg -nostdin -v error -y -i "$src" -ar "$rate" -ac "$channels" -f s16le "$case.source"
    ffmpeg -nostdin -v error -y -i "$src" -ar "$rate" -ac "$channels" -c:a mp2 -b:a "$bitrate" "$case.ref.mp2"
    ffmpeg -nostdin -v error -y -i "$case.ref.mp2" -f s16le "$case.ref.decoded"
    read -r _ snr _ lag _ have _ got < <(python3 "$here/audio_snr.py" "$case.source" "$case.decoded" --channels "$channels")
    read -r _ rsnr _ < <(python3 "$here/audio_snr.py" "$case.source" "$case.ref.decoded" --channels "$channels")
    [ "$got" -ge "$have" ] && [ "$got" -lt $((have + 1152)) ] || fail "$case: $got samples decoded from $have"
    awk -v s="$snr" -v r="$rsnr" 'BEGIN { exit !(s >= r - 1.5) }' || fail "$case: SNR $snr dB, ffmpeg's $rsnr dB"
    echo "$case: SNR $snr dB (ffmpeg $rsnr dB), delay $lag, $got samples from $have"
done <<<"vcd tones 44100 44100 224000 2
vcd noise 44100 44100 224000 2
dvd tones 48000 48000 224000 2
dvd noise 48000 48000 224000 2
vcd tones 48000 44100 224000 2
dvd tones 44100 48000 192000 1"

finish
