#!/usr/bin/env python3
"""Signal-to-noise ratio of a decoded stream against its source, both raw
16-bit little-endian PCM of the same channels: the decode is aligned by the
codec's delay (the lag, up to --max-lag samples, that matches best).

audio_snr.py SOURCE.s16 DECODED.s16 --channels N
Prints "snr DB lag SAMPLES source FRAMES decoded FRAMES".
"""
import argparse
import array
import math
import sys


def load(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source")
    ap.add_argument("decoded")
    ap.add_argument("--channels", type=int, default=2)
    ap.add_argument("--max-lag", type=int, default=1600)
    ap.add_argument("--lag", type=int, help="the codec's delay when known")
    a = ap.parse_args()
    src, dec = load(a.source), load(a.decoded)
    ch = a.channels
    n_src, n_dec = len(src) // ch, len(dec) // ch
    # The lag: the first stretch of the first channel, its onset included
    # (a steady tone alone would match at every period), compared at every
    # lag.
    start = 0
    span = min(8192, n_src)
    best_lag, best_err = 0, None
    for lag in ([a.lag] if a.lag is not None else range(0, a.max_lag + 1)):
        if start + lag + span > n_dec:
            break
        err = 0
        for i in range(start, start + span, 2):
            d = src[i * ch] - dec[(i + lag) * ch]
            err += d * d
        if best_err is None or err < best_err:
            best_lag, best_err = lag, err
    sig = noise = 0
    for i in range(0, min(n_src, n_dec - best_lag)):
        for c in range(ch):
            s = src[i * ch + c]
            d = s - dec[(i + best_lag) * ch + c]
            sig += s * s
            noise += d * d
    snr = 10 * math.log10(sig / noise) if noise else 99.0
    print("snr %.2f lag %d source %d decoded %d" % (snr, best_lag, n_src, n_dec))


if __name__ == "__main__":
    main()
