#!/usr/bin/env python3
"""Makes the templates' background music: short loops (a pad of four chords
and a soft bell arpeggio) that repeat without a seam, written as WAV and
encoded to MP3 with lame.  Standard library only; run it here:

    python3 make_music.py            # writes Midnight.mp3, Sunrise.mp3, Filmstrip.mp3

The MP3 files are committed, so a build needs neither Python nor lame.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100

# Each loop: (name, tempo in beats a minute, chords as MIDI notes, bell pattern, timbre)
LOOPS = [
    ("Midnight", 72, [[50, 57, 62, 65, 69], [46, 53, 58, 62, 65], [43, 50, 55, 58, 62], [45, 52, 57, 61, 64]],
     [0, 2, 4, 3], 0.55),
    ("Sunrise", 84, [[48, 55, 60, 64, 67], [45, 52, 57, 60, 64], [41, 48, 53, 57, 60], [43, 50, 55, 59, 62]],
     [0, 2, 3, 4, 3, 2], 0.8),
    ("Filmstrip", 96, [[45, 52, 57, 60, 64], [41, 48, 53, 57, 60], [48, 55, 60, 64, 67], [43, 50, 55, 59, 62]],
     [0, 4, 2, 4, 3, 4], 0.7),
]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def render(tempo, chords, pattern, brightness):
    beat = 60.0 / tempo
    bar = 4 * beat
    total = int(round(bar * len(chords) * RATE))
    left = [0.0] * total
    right = [0.0] * total
    # The pad: each chord over its bar, slow swell in and out, detuned pair
    # of soft waves per note; it wraps round so the loop has no seam.
    for c, chord in enumerate(chords):
        start = int(c * bar * RATE)
        length = int(bar * RATE * 1.25)
        for k, note in enumerate(chord):
            f = freq(note)
            pan = 0.3 + 0.4 * k / max(1, len(chord) - 1)
            for d, detune in enumerate((0.997, 1.003)):
                w = 2 * math.pi * f * detune / RATE
                phase = 0.7 * k + d
                for i in range(length):
                    t = i / length
                    env = math.sin(math.pi * t) ** 1.5
                    s = math.sin(w * i + phase)
                    s += brightness * 0.25 * math.sin(2 * w * i + phase)
                    v = 0.035 * env * s
                    j = (start + i) % total
                    left[j] += v * (1 - pan)
                    right[j] += v * pan
    # The bell: one note of the chord per half beat, decaying.
    step = beat / 2
    steps = int(round(bar * len(chords) / step))
    for n in range(steps):
        chord = chords[int(n * step / bar) % len(chords)]
        note = chord[pattern[n % len(pattern)] % len(chord)] + 12
        f = freq(note)
        start = int(n * step * RATE)
        length = int(1.6 * RATE)
        w = 2 * math.pi * f / RATE
        pan = 0.5 + 0.25 * math.sin(n)
        for i in range(length):
            env = math.exp(-3.2 * i / RATE) * min(1.0, i / 200.0)
            s = math.sin(w * i) + 0.3 * math.sin(2.76 * w * i) * math.exp(-6 * i / RATE)
            v = 0.06 * env * s
            j = (start + i) % total
            left[j] += v * (1 - pan)
            right[j] += v * pan
    peak = max(max(abs(x) for x in left), max(abs(x) for x in right))
    gain = 0.7 / peak
    frames = bytearray()
    for a, b in zip(left, right):
        frames += struct.pack("<hh", int(a * gain * 32767), int(b * gain * 32767))
    return bytes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, tempo, chords, pattern, brightness in LOOPS:
        data = render(tempo, chords, pattern, brightness)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, name + ".wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(data)
            subprocess.run(["lame", "--quiet", "-b", "56", "-m", "j", "--resample", "44.1", wav,
                            os.path.join(here, name + ".mp3")], check=True)
        print(name, "done", file=sys.stderr)


if __name__ == "__main__":
    main()
