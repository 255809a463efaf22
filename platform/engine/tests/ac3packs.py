#!/usr/bin/env python3
"""Reads the AC3 packets of a VOB as a player does: the sound's bytes in
private stream 1 behind a four-byte header that counts the frames beginning
in the packet and points at the first.  Prints the packets and frames and
exits non-zero when a header does not match where the frames begin."""
import sys

RATES = [32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640]

data = open(sys.argv[1], 'rb').read()
sound, packets = b'', []  # (offset in the sound, frames counted, pointer, bytes)
for at in range(0, len(data), 2048):
    pack = data[at:at + 2048]
    i = 14
    while i + 6 <= len(pack) and pack[i:i + 3] == b'\0\0\1':
        sid, length = pack[i + 3], int.from_bytes(pack[i + 4:i + 6], 'big')
        if sid == 0xBD:
            body = pack[i + 9 + pack[i + 8]:i + 6 + length]
            if 0x80 <= body[0] <= 0x87:
                packets.append((len(sound), body[1], int.from_bytes(body[2:4], 'big'), len(body) - 4))
                sound += body[4:]
        i += 6 + length
starts, at = [], 0
while at < len(sound):
    if sound[at:at + 2] != b'\x0b\x77':
        sys.exit(f'no AC3 frame at byte {at} of the sound')
    starts.append(at)
    at += RATES[(sound[at + 4] & 0x3F) >> 1] * 4
bad = 0
for offset, count, pointer, size in packets:
    begin = [s for s in starts if offset <= s < offset + size]
    if count != len(begin) or (count and pointer != begin[0] - offset + 1):
        bad += 1
print(f'{len(packets)} packets, {len(starts)} frames, {bad} wrong headers')
sys.exit(1 if bad or not packets else 0)
