#!/usr/bin/env python3
"""Reads an MPEG-1 system stream or MPEG-2 program stream of one pack per
sector and checks what a disc's player relies on: every sector is one
pack, the packs follow at the format's rate, and a replay of the system
target decoder (bytes arriving at the pack's clock reference and the mux
rate, units leaving at their decoding times) never over- or underflows the
buffers the stream declares. Writes the video and audio elementary streams
when asked.

ps_check.py STREAM --pack BYTES --packs-per-second N [--video OUT] [--audio OUT]
Prints one summary line; exits 1 with the faults found.
"""
import argparse
import bisect
import sys


def timestamp(b):
    return ((b[0] >> 1) & 7) << 30 | b[1] << 22 | (b[2] >> 1) << 15 | b[3] << 7 | b[4] >> 1


class Stream:
    def __init__(self):
        self.data = bytearray()
        self.arrival = []     # (end offset in data, 90 kHz time the bytes are in)
        self.stamps = []      # (offset of the packet's first payload byte, pts, dts)
        self.buffer = 0


def parse(data, pack, faults):
    streams = {}
    scrs = []
    mux_rate = None
    for s in range(len(data) // pack):
        p = data[s * pack:(s + 1) * pack]
        if p[:4] != b"\0\0\1\xba":
            faults.append("sector %d does not begin with a pack header" % s)
            continue
        if p[4] >> 6 == 1:
            base = ((p[4] >> 3) & 7) << 30 | (p[4] & 3) << 28 | p[5] << 20 | (p[6] >> 3) << 15 | (p[6] & 3) << 13 \
                | p[7] << 5 | p[8] >> 3
            ext = (p[8] & 3) << 7 | p[9] >> 1
            scr = base + ext / 300.0
            rate = p[10] << 14 | p[11] << 6 | p[12] >> 2
            i = 14 + (p[13] & 7)
            mpeg2 = True
        else:
            scr = timestamp(p[4:9])
            rate = (p[9] & 0x7F) << 15 | p[10] << 7 | p[11] >> 1
            i = 12
            mpeg2 = False
        if mux_rate is None:
            mux_rate = rate
        elif rate != mux_rate:
            faults.append("sector %d: mux rate %d, not %d" % (s, rate, mux_rate))
        scrs.append(scr)
        while i + 6 <= len(p) and p[i:i + 3] == b"\0\0\1":
            sid = p[i + 3]
            if sid == 0xB9:
                i += 4
                continue
            length = p[i + 4] << 8 | p[i + 5]
            body = p[i + 6:i + 6 + length]
            if i + 6 + length > len(p):
                faults.append("sector %d: a packet runs past the sector" % s)
                break
            if sid == 0xBB:
                k = 6
                while k + 3 <= len(body) and body[k] & 0x80:
                    sid2 = body[k]
                    size = ((body[k + 1] & 0x1F) << 8 | body[k + 2]) * (1024 if body[k + 1] & 0x20 else 128)
                    streams.setdefault(sid2, Stream()).buffer = max(streams.setdefault(sid2, Stream()).buffer, size)
                    k += 3
            elif sid in (0xE0, 0xC0):
                st = streams.setdefault(sid, Stream())
                pts = dts = None
                if mpeg2:
                    flags, hl = body[1], body[2]
                    h = body[3:3 + hl]
                    if flags & 0x80:
                        pts = timestamp(h[0:5])
                    if flags & 0x40:
                        dts = timestamp(h[5:10])
                    if flags & 0x01:
                        at = (5 if flags & 0x80 else 0) + (5 if flags & 0x40 else 0)
                        if h[at] & 0x10:  # P-STD buffer
                            b = h[at + 1:at + 3]
                            st.buffer = max(st.buffer, ((b[0] & 0x1F) << 8 | b[1]) * (1024 if b[0] & 0x20 else 128))
                    payload = body[3 + hl:]
                else:
                    k = 0
                    while body[k] == 0xFF:
                        k += 1
                    if body[k] >> 6 == 1:
                        st.buffer = max(st.buffer, ((body[k] & 0x1F) << 8 | body[k + 1]) *
                                        (1024 if body[k] & 0x20 else 128))
                        k += 2
                    if body[k] >> 4 == 2:
                        pts = timestamp(body[k:k + 5])
                        k += 5
                    elif body[k] >> 4 == 3:
                        pts, dts = timestamp(body[k:k + 5]), timestamp(body[k + 5:k + 10])
                        k += 10
                    else:
                        k += 1
                    payload = body[k:]
                if pts is not None:
                    st.stamps.append((len(st.data), pts, dts if dts is not None else pts))
                st.data += payload
                # The packet is in when its last byte has arrived.
                st.arrival.append((len(st.data), scr + (i + 6 + length) * 90000.0 / (mux_rate * 50)))
            i += 6 + length
    return streams, scrs, mux_rate


def video_units(data):
    """Offsets of the picture start codes (with the headers before them)."""
    units, i, head = [], data.find(b"\0\0\1"), 0
    while i >= 0:
        code = data[i + 3] if i + 3 < len(data) else None
        if code in (0xB3, 0xB8) and head is None:
            head = i
        if code == 0x00:
            units.append((head if head is not None else i, i))
            head = None
        i = data.find(b"\0\0\1", i + 3)
    return units


def audio_units(data):
    units, i = [], 0
    rates = {0: 44100, 1: 48000, 2: 32000}
    kbps = [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384]
    while i + 4 <= len(data) and data[i] == 0xFF and data[i + 1] & 0xF0 == 0xF0:
        rate = rates.get((data[i + 2] >> 2) & 3)
        size = 144000 * kbps[data[i + 2] >> 4] // rate + ((data[i + 2] >> 1) & 1)
        units.append((i, i))
        i += size
    return units


def replay(name, st, units, faults):
    """Each unit leaves the buffer at the decoding time of the packet whose
    time stamps it carries (the first unit whose key byte, picture start or
    frame sync, lies in that packet); units without one follow their
    neighbours' pace."""
    if not st.data or not units:
        return None
    keys = [key for _, key in units]
    times = [None] * len(units)
    for off, pts, dts in st.stamps:
        n = bisect.bisect_left(keys, off)
        if n < len(units) and times[n] is None:
            times[n] = dts
    known = [n for n, t in enumerate(times) if t is not None]
    if not known:
        faults.append("%s: no time stamps" % name)
        return None
    period = min(((times[b] - times[a]) / (b - a) for a, b in zip(known, known[1:])), default=3600)
    for n in range(len(times)):
        if times[n] is None:
            prev = max((m for m in known if m < n), default=None)
            nxt = min((m for m in known if m > n), default=None)
            if prev is not None and nxt is not None:
                times[n] = times[prev] + (times[nxt] - times[prev]) * (n - prev) / (nxt - prev)
            elif prev is not None:
                times[n] = times[prev] + period * (n - prev)
            else:
                times[n] = times[nxt] - period * (nxt - n)
    ends = [units[n + 1][0] if n + 1 < len(units) else len(st.data) for n in range(len(units))]
    # Underflow: a unit's last byte must be in by its time.
    arrived_ends = [end for end, _ in st.arrival]
    for n, end in enumerate(ends):
        a = bisect.bisect_left(arrived_ends, end)
        if a < len(st.arrival) and st.arrival[a][1] > times[n] + 1:
            faults.append("%s unit %d arrives %.0f ticks after its decoding" % (name, n, st.arrival[a][1] - times[n]))
            break
    # Overflow: the bytes held when each packet is in.
    removed, peak, u = 0, 0, 0
    for end, t in st.arrival:
        while u < len(units) and times[u] <= t:
            removed = ends[u]
            u += 1
        peak = max(peak, end - removed)
    if st.buffer and peak > st.buffer:
        faults.append("%s buffer holds %d bytes, more than its %d" % (name, peak, st.buffer))
    return peak


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("stream")
    ap.add_argument("--pack", type=int, required=True)
    ap.add_argument("--packs-per-second", type=float, required=True)
    ap.add_argument("--video")
    ap.add_argument("--audio")
    a = ap.parse_args()
    data = open(a.stream, "rb").read()
    faults = []
    if len(data) % a.pack:
        faults.append("%d bytes: not whole sectors of %d" % (len(data), a.pack))
    streams, scrs, mux_rate = parse(data, a.pack, faults)
    step = 90000.0 / a.packs_per_second
    for n in range(1, len(scrs)):
        if abs(scrs[n] - scrs[n - 1] - step) > 1.01:
            faults.append("sector %d: clock reference %.1f after the last, not %.1f" % (n, scrs[n] - scrs[n - 1], step))
            break
    video, audio = streams.get(0xE0), streams.get(0xC0)
    peaks = []
    if not video or not video.data:
        faults.append("no video stream")
    else:
        peaks.append("video %s of %d" % (replay("video", video, video_units(video.data), faults), video.buffer))
        if a.video:
            open(a.video, "wb").write(video.data)
    if audio and audio.data:
        peaks.append("audio %s of %d" % (replay("audio", audio, audio_units(audio.data), faults), audio.buffer))
        if a.audio:
            open(a.audio, "wb").write(audio.data)
    print("%d sectors, mux rate %d, buffers: %s%s" % (len(scrs), mux_rate or 0, ", ".join(peaks),
                                                       " FAULTS:" if faults else ""))
    for f in faults:
        print("  " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
