#!/usr/bin/env python3
"""Draws Replikon's skin images into IGNITA/ in the suite's palette:
the main window's background (CopyBG) and the settings button (SettingBt,
four looks stacked: normal, pointer over, pressed, disabled) with its mask;
and the program's icon (replikon/program/Replikon.ico: two discs, the copy
in front).  Python 3 standard library only: PNGs are written with zlib and
struct, the icon as 32-bit bitmaps with their alpha."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "IGNITA")

WINDOW = (0x1E, 0x2A, 0x3A)
PANEL = (0x2B, 0x3A, 0x4F)
EDGE = (0x3E, 0x52, 0x70)
ACCENT = (0xF2, 0x8C, 0x28)
ACCENT_LIGHT = (0xFF, 0xB7, 0x65)
TEXT = (0xE8, 0xEE, 0xF5)
TEXT_DIM = (0x8F, 0xA3, 0xB8)


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b); an 8-bit RGB PNG."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# The main window: the page area on the dark ground, a bar along the bottom
# (47 pixels, where the settings and close buttons sit) with a light edge,
# and a thin flame-orange line along the top.
BG_W, BG_H, BAR = 520, 400, 47


def background(x, y):
    if y < 3:
        return ACCENT
    if y == BG_H - BAR:
        return EDGE
    if y > BG_H - BAR:
        return PANEL
    return WINDOW


# The settings button: a gear.  Shapes are sampled 4 x 4 per pixel; the
# mask's brightness is the coverage of gear and outline.
CELL = 28


def gear_part(px, py, shift):
    """'hub', 'body', 'outline' or None for a point of a 28 x 28 cell."""
    cx = cy = 13.5 + shift
    dx, dy = px - cx, py - cy
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    # Eight teeth: the outer radius steps between 8 and 10.5.
    tooth = (math.cos(8 * angle) + 1) / 2
    outer = 8.0 + (2.5 if tooth > 0.45 else 0.0)
    if r < 2.8:
        return "hole"
    if r < 4.8:
        return "hub"
    if r <= outer:
        return "body"
    if r <= outer + 1.0:
        return "outline"
    return None


LOOKS = [  # body, hub, offset of the drawing
    (TEXT, ACCENT, 0.0),
    (ACCENT_LIGHT, ACCENT, 0.0),
    (ACCENT, ACCENT_LIGHT, 1.0),
    (TEXT_DIM, TEXT_DIM, 0.0),
]


def button_samples(x, y):
    look = LOOKS[y // CELL]
    cy = y % CELL
    parts = []
    for sy in range(4):
        for sx in range(4):
            parts.append(gear_part(x + (sx + 0.5) / 4, cy + (sy + 0.5) / 4, look[2]))
    return look, parts


def button_image(x, y):
    look, parts = button_samples(x, y)
    counts = {p: parts.count(p) for p in set(parts)}
    drawn = {p: n for p, n in counts.items() if p in ("hub", "body", "outline")}
    if not drawn:
        return WINDOW
    best = max(drawn, key=drawn.get)
    return {"body": look[0], "hub": look[1], "outline": WINDOW}[best]


def button_mask(x, y):
    _, parts = button_samples(x, y)
    cover = sum(1 for p in parts if p in ("hub", "body", "outline"))
    v = round(255 * cover / 16)
    return (v, v, v)


# The program icon: a disc behind (secondary text colour) and its copy in
# front (light, with the accent ring round the hole), each with a dark
# outline, on a transparent ground.
ICON_FILE = os.path.join(HERE, "..", "..", "..", "replikon", "program", "Replikon.ico")


def disc_part(px, py, size):
    s = size / 32.0
    for cx, cy, front in ((20.5, 20.5, True), (12.0, 12.0, False)):
        r = math.hypot(px - cx * s, py - cy * s) / s
        if r <= 11.0:
            # The hole is drawn only where it is more than a pixel wide.
            if r < 2.6 and size >= 32:
                return None if front else "hole"
            if front and r < 5.0:
                return "accent"
            return "front" if front else "back"
        if r <= 12.0:
            return "outline"
    return None


def icon_pixel(x, y, size):
    """(r, g, b, a) of a pixel, sampled 4 x 4."""
    parts = [disc_part(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, size) for sy in range(4) for sx in range(4)]
    drawn = [p for p in parts if p and p != "hole"]
    if not drawn:
        return (0, 0, 0, 0)
    best = max(set(drawn), key=drawn.count)
    colour = {"front": TEXT, "accent": ACCENT, "back": TEXT_DIM, "outline": WINDOW}[best]
    return colour + (round(255 * len(drawn) / 16),)


def write_ico(path, sizes):
    images = []
    for size in sizes:
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = bytearray()
        for y in reversed(range(size)):
            for x in range(size):
                r, g, b, a = icon_pixel(x, y, size)
                pixels.extend((b, g, r, a))
        mask_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(size)):
            row = bytearray(mask_row)
            for x in range(size):
                if icon_pixel(x, y, size)[3] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask.extend(row)
        images.append((size, header + bytes(pixels) + bytes(mask)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        data += blob
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "CopyBG.png"), BG_W, BG_H, background)
    write_png(os.path.join(OUT, "SettingBt.png"), CELL, CELL * len(LOOKS), button_image)
    write_png(os.path.join(OUT, "SettingBt-M.png"), CELL, CELL * len(LOOKS), button_mask)
    write_ico(os.path.normpath(ICON_FILE), (32, 16))


if __name__ == "__main__":
    main()
