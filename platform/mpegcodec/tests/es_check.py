#!/usr/bin/env python3
"""Reads an MPEG-1 or MPEG-2 video elementary stream and checks what a
disc player relies on: the pictures are I and P only, a sequence header
precedes every group, groups hold at most --gop pictures and are closed
where asked, the rates and buffer size are within the format's, and a
replay of the decoder's buffer (picture sizes, vbv_delay, rates) never
under- or overflows it.

es_check.py STREAM --rate MAX --vbv BYTES --gop N [--cbr RATE]
            [--starts i,j,...] [--units FILE] [--pictures N]
Prints one summary line; exits 1 with the faults found.
"""
import argparse
import sys

FRAME_RATES = {1: (24000, 1001), 2: (24, 1), 3: (25, 1), 4: (30000, 1001), 5: (30, 1)}


class Bits:
    def __init__(self, data, pos):
        self.data, self.bit = data, pos * 8

    def get(self, n):
        v = 0
        for _ in range(n):
            byte = self.data[self.bit >> 3]
            v = (v << 1) | ((byte >> (7 - (self.bit & 7))) & 1)
            self.bit += 1
        return v


def start_codes(data):
    i = data.find(b"\0\0\1")
    while i >= 0 and i + 3 < len(data):
        yield i, data[i + 3]
        i = data.find(b"\0\0\1", i + 3)


def parse(data):
    """Sequence headers, groups and pictures in stream order."""
    seq, units = None, []
    pending = None  # where the headers of the next unit began
    for at, code in start_codes(data):
        # Zero bytes before a start code belong to what follows it.
        first = at
        while first > 0 and data[first - 1] == 0 and (not units or first > units[-1]["slices_end"]):
            first -= 1
        if code == 0xB3:
            b = Bits(data, at + 4)
            s = {"width": b.get(12), "height": b.get(12), "aspect": b.get(4), "rate_code": b.get(4)}
            s["rate"] = b.get(18)
            b.get(1)
            s["vbv"] = b.get(10)
            s["mpeg2"] = False
            if seq is None:
                seq = s
            elif (s["width"], s["height"], s["rate_code"]) != (seq["width"], seq["height"], seq["rate_code"]):
                raise ValueError("sequence header at %d changes the picture size or rate" % at)
            if pending is None:
                pending = {"start": first, "seq": True, "gop": None}
            else:
                pending["seq"] = True
        elif code == 0xB5 and seq is not None and data[at + 4] >> 4 == 1:
            b = Bits(data, at + 4)
            b.get(4)
            seq["profile_level"] = b.get(8)
            b.get(1)  # progressive sequence
            b.get(2)  # chroma format
            b.get(4)  # size extensions
            seq["rate"] |= b.get(12) << 18
            b.get(1)
            seq["vbv"] |= b.get(8) << 10
            seq["mpeg2"] = True
        elif code == 0xB8:
            b = Bits(data, at + 4)
            b.get(25)
            closed = b.get(1)
            if pending is None:
                pending = {"start": first, "seq": False, "gop": None}
            pending["gop"] = closed
        elif code == 0x00:
            b = Bits(data, at + 4)
            temporal = b.get(10)
            ptype = b.get(3)
            delay = b.get(16)
            if pending is None:
                pending = {"start": first, "seq": False, "gop": None}
            pending.update(type=ptype, temporal=temporal, vbv_delay=delay, psc_end=at + 4, slices_end=at + 4)
            units.append(pending)
            pending = None
        elif 0x01 <= code <= 0xAF:
            if units:
                units[-1]["slices_end"] = at + 4
        elif code == 0xB7:
            pass
    # The sequence end code goes with nothing.
    end = len(data) - 4 if data.endswith(b"\0\0\1\xb7") else len(data)
    for i, u in enumerate(units):
        u["end"] = units[i + 1]["start"] if i + 1 < len(units) else end
        u["size"] = u["end"] - u["start"]
    return seq, units


def replay(units, rate, vbv_bits, ticks):
    """Decoder buffer replay; returns the faults and the lowest and highest
    occupancy seen (bits) just before a picture's removal."""
    faults = []
    cbr = all(u["vbv_delay"] != 0xFFFF for u in units)
    low, high = None, 0
    last = len(units) * ticks
    if cbr:
        # Bits arrive at the rate; a picture is decoded vbv_delay after its
        # picture start code arrived.
        def arrival(byte_end):
            return byte_end * 8 * 90000 / rate

        t_prev = None
        for i, u in enumerate(units):
            t = arrival(u["psc_end"]) + u["vbv_delay"]
            if t_prev is not None and abs(t - t_prev - ticks) > 2:
                faults.append("picture %d decoded %.1f ticks after the last, not %d" % (i, t - t_prev, ticks))
            t_prev = last = t
            if arrival(u["end"]) > t + 1:
                faults.append("picture %d underflows the buffer (its end arrives %.0f ticks late)"
                              % (i, arrival(u["end"]) - t))
            occupancy = min(t * rate / 90000, units[-1]["end"] * 8) - u["start"] * 8
            if occupancy > vbv_bits + 8:
                faults.append("picture %d: the buffer overflows (%d bits of %d)" % (i, occupancy, vbv_bits))
            low = occupancy if low is None else min(low, occupancy)
            high = max(high, occupancy)
    else:
        # Variable rate: bits enter at the maximum rate while the buffer has
        # room; decoding starts when it is full (or the stream is all in).
        total = units[-1]["end"] * 8
        fullness, arrived = 0.0, 0.0
        step = rate * ticks / 90000
        fill = min(vbv_bits, total)
        arrived = fullness = fill
        for i, u in enumerate(units):
            if i:
                more = min(step, vbv_bits - fullness, total - arrived)
                fullness += more
                arrived += more
            bits = u["size"] * 8
            low = fullness if low is None else min(low, fullness)
            high = max(high, fullness)
            if bits > fullness + 0.5:
                faults.append("picture %d (%d bits) underflows the buffer (%d bits in it)" % (i, bits, fullness))
                break
            fullness -= bits
    return faults, low or 0, high, last


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("stream")
    ap.add_argument("--rate", type=int, required=True, help="the format's highest bit rate")
    ap.add_argument("--vbv", type=int, required=True, help="the format's buffer, bytes")
    ap.add_argument("--gop", type=int, required=True)
    ap.add_argument("--cbr", type=int, default=0, help="the constant rate the stream must keep")
    ap.add_argument("--starts", default="", help="pictures that must begin a closed group")
    ap.add_argument("--units", help="the encoder's access units: type offset size dts vbv_delay")
    ap.add_argument("--pictures", type=int, default=0)
    a = ap.parse_args()
    data = open(a.stream, "rb").read()
    faults = []
    seq, units = parse(data)
    if not seq or not units:
        print("FAIL: no sequence header or no picture")
        return 1
    num, den = FRAME_RATES[seq["rate_code"]]
    ticks = round(90000 * den / num)
    rate = seq["rate"] * 400
    vbv = seq["vbv"] * 2048
    if rate > a.rate:
        faults.append("bit rate %d above %d" % (rate, a.rate))
    if vbv > a.vbv:
        faults.append("buffer of %d bytes above %d" % (vbv, a.vbv))
    if a.cbr and rate != a.cbr:
        faults.append("bit rate field %d, not %d" % (rate, a.cbr))
    if a.cbr and len(units) > 1 and any(u["vbv_delay"] == 0xFFFF for u in units):
        faults.append("a constant-rate stream without vbv_delay")
    if a.pictures and len(units) != a.pictures:
        faults.append("%d pictures, not %d" % (len(units), a.pictures))
    types = set(u["type"] for u in units)
    if not types <= {1, 2}:
        faults.append("picture types %s besides I and P" % sorted(types))
    # Groups.
    starts = set(int(s) for s in a.starts.split(",") if s)
    run, longest, groups = 0, 0, 0
    for i, u in enumerate(units):
        if u["gop"] is not None:
            groups += 1
            if not u["seq"]:
                faults.append("group at picture %d without a sequence header" % i)
            if u["type"] != 1:
                faults.append("group at picture %d begins with a predicted picture" % i)
            if u["temporal"] != 0:
                faults.append("group at picture %d: temporal reference %d" % (i, u["temporal"]))
            run = 0
        elif i == 0:
            faults.append("the stream does not begin with a group")
        elif u["temporal"] != run:
            faults.append("picture %d: temporal reference %d, not %d" % (i, u["temporal"], run))
        run += 1
        longest = max(longest, run)
        if i in starts and not (u["gop"] == 1):
            faults.append("picture %d does not begin a closed group" % i)
    if longest > a.gop:
        faults.append("a group of %d pictures (at most %d)" % (longest, a.gop))
    buffer_faults, low, high, last = replay(units, rate, vbv * 8, ticks)
    faults += buffer_faults
    # From the first bit to the last picture's decoding.
    seconds = last / 90000
    average = len(data) * 8 / seconds
    # A still is one picture: no rate to keep.  At a constant rate the
    # replay above holds the rate to the bit.
    if len(units) > 1 and average > rate:
        faults.append("average rate %d above the stream's %d" % (average, rate))
    if a.units:
        rows = [line.split() for line in open(a.units) if line.strip()]
        if len(rows) != len(units):
            faults.append("the encoder lists %d pictures, the stream holds %d" % (len(rows), len(units)))
        for i, (row, u) in enumerate(zip(rows, units)):
            kind = {1: "I", 2: "P"}.get(u["type"], "?")
            # A slice may end in a zero byte, which the stream alone cannot
            # tell from stuffing: one byte either way is the same unit.
            if row[0] != kind or abs(int(row[1]) - u["start"]) > 1 or abs(int(row[2]) - u["size"]) > 1:
                faults.append("unit %d: the encoder says %s at %s, %s bytes; the stream has %s at %d, %d bytes"
                              % (i, row[0], row[1], row[2], kind, u["start"], u["size"]))
                break
            if i and int(row[3]) - int(rows[i - 1][3]) != ticks:
                faults.append("unit %d: decoding time step %d" % (i, int(row[3]) - int(rows[i - 1][3])))
                break
            if int(row[4]) != u["vbv_delay"]:
                faults.append("unit %d: vbv_delay %s listed, %d in the stream" % (i, row[4], u["vbv_delay"]))
                break
    print("%s %dx%d pictures %d groups %d longest %d rate %d average %d buffer %d occupancy %d..%d%s" % (
        "MPEG-2" if seq["mpeg2"] else "MPEG-1", seq["width"], seq["height"], len(units), groups, longest, rate,
        average, vbv, low // 8, high // 8, "" if not faults else " FAULTS:"))
    for f in faults:
        print("  " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
