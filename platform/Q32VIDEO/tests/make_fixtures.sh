#!/usr/bin/env bash
# Makes the MP3 files the audio tests read, with the encoder and decoder of
# the distribution: each MP3 from a generated WAV, with the decoder's own
# (gapless) decode beside it as the reference, plus damaged copies.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# A chord of three tones with a slow fade, so that a shift of one sample or
# a lost frame shows.
python3 - <<'PY'
import math, struct, wave
def write(name, rate, channels, seconds):
    n = int(rate * seconds)
    w = wave.open(name, 'wb')
    w.setnchannels(channels); w.setsampwidth(2); w.setframerate(rate)
    frames = bytearray()
    for i in range(n):
        t = i / rate
        env = 0.5 + 0.4 * math.sin(2 * math.pi * 0.7 * t)
        for c in range(channels):
            v = env * (0.5 * math.sin(2 * math.pi * (440 + 110 * c) * t) + 0.2 * math.sin(2 * math.pi * 1234 * t))
            frames += struct.pack('<h', int(round(v * 20000)))
    w.writeframes(bytes(frames))
    w.close()
write('stereo44.wav', 44100, 2, 3.3)
write('mono22.wav', 22050, 1, 2.1)
write('stereo48.wav', 48000, 2, 2.5)
PY

lame --quiet -b 128 --tt "Morning Tone" --ta "The Testers" --tl "Fixtures" --ty 2026 --tn 7 --tg Jazz \
     --add-id3v2 stereo44.wav cbr44.mp3
lame --quiet -V 2 --id3v1-only --tt "Low Mono" --ta "Mono Band" mono22.wav vbr22.mp3
lame --quiet -V 4 -t stereo48.wav vbr48-notag.mp3
for f in cbr44 vbr22; do mpg123 -q -w "$f.ref.wav" "$f.mp3"; done
# WAV codecs other than PCM, decoded by the system's codecs.
ffmpeg -v error -i stereo44.wav -c:a adpcm_ima_wav adpcm.wav
ffmpeg -v error -i stereo44.wav -c:a pcm_mulaw mulaw.wav
for f in adpcm mulaw; do ffmpeg -v error -i "$f.wav" -c:a pcm_s16le -f wav "$f.ref.wav"; done
# MPEG audio layer II (".mpa", as slide shows' sound tracks are written),
# with ffmpeg's decode beside it.
ffmpeg -v error -i stereo48.wav -c:a mp2 -b:a 192k -f mp2 layer2-48.mpa
ffmpeg -v error -i layer2-48.mpa -c:a pcm_s16le -f wav layer2-48.ref.wav

# Cut in the middle of a frame, garbage before the first frame, a tag that
# claims more bytes than the file has, and no audio at all.
size=$(stat -c %s cbr44.mp3)
head -c $((size - 500)) cbr44.mp3 > cut.mp3
{ head -c 3000 /dev/urandom | tr '\377' '\000'; cat cbr44.mp3; } > garbage-first.mp3
{ printf 'ID3\003\000\000\177\177\177\177'; cat cbr44.mp3; } > huge-tag.mp3
head -c 20000 /dev/urandom | tr '\377' '\000' > noise.mp3
touch done
