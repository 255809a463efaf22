#!/usr/bin/env python3
"""Draws the skin images of the information dialogs and the disc copy page.

Each image holds its button's looks in rows of the cell's height: normal,
pointer over, pressed, disabled.  Shapes are flat, in the light text colour
with the accent for what the button does, a one-pixel darker outline, on a
transparent ground (the "-M" mask: its brightness is the opacity).  The eject
button has no mask and sits on a panel-coloured tile.

Run: python3 copy_images.py   (writes into IGNITA/ beside this script)
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "IGNITA")

DARK = (0x1E, 0x2A, 0x3A)
PANEL = (0x2B, 0x3A, 0x4F)
EDGE = (0x3E, 0x52, 0x70)
ACCENT = (0xF2, 0x8C, 0x28)
ACCENT_LIGHT = (0xFF, 0xB7, 0x65)
TEXT = (0xE8, 0xEE, 0xF5)
SECONDARY = (0x8F, 0xA3, 0xB8)

ROWS = ("normal", "hover", "pressed", "disabled")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\0" + b"".join(struct.pack("BBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Sheet:
    """An image of cells; shapes are sets of pixels within one cell."""

    def __init__(self, width, height, ground=(0, 0, 0)):
        self.w, self.h = width, height
        self.rgb = [[ground] * width for _ in range(height)]
        self.mask = [[(0, 0, 0)] * width for _ in range(height)]

    def put(self, points, colour, ox, oy):
        for x, y in points:
            if 0 <= x + ox < self.w and 0 <= y + oy < self.h:
                self.rgb[y + oy][x + ox] = colour
                self.mask[y + oy][x + ox] = (255, 255, 255)

    def shape(self, points, colour, ox, oy, outline=DARK):
        """A shape with a one-pixel outline around it."""
        grown = set()
        for x, y in points:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    grown.add((x + dx, y + dy))
        self.put(grown - set(points), outline, ox, oy)
        self.put(points, colour, ox, oy)

    def save(self, name, with_mask=True):
        write_png(os.path.join(OUT, name + ".png"), self.w, self.h, self.rgb)
        if with_mask:
            suffix = "-m" if name == "advanced" else "-M"
            write_png(os.path.join(OUT, name + suffix + ".png"), self.w, self.h, self.mask)


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1) for y in range(y0, y1)}


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    inside = set()
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            if hit:
                inside.add((x, y))
    return inside


def disc(cx, cy, r, hole=0.0):
    return {(x, y) for x in range(int(cx - r) - 1, int(cx + r) + 2) for y in range(int(cy - r) - 1, int(cy + r) + 2)
            if hole * hole <= (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def colours(row):
    """Glyph colour and accent for a row."""
    if row == "disabled":
        return SECONDARY, SECONDARY
    if row == "hover":
        return TEXT, ACCENT_LIGHT
    return TEXT, ACCENT


def eject():
    size = 24
    sheet = Sheet(size, size * len(ROWS), PANEL)
    for i, row in enumerate(ROWS):
        oy = i * size
        ground = {"normal": PANEL, "hover": EDGE, "pressed": DARK, "disabled": PANEL}[row]
        frame = rect(0, 0, size, size)
        sheet.put(frame, EDGE if row != "hover" else ACCENT_LIGHT, 0, oy)
        sheet.put(rect(1, 1, size - 1, size - 1), ground, 0, oy)
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        sheet.shape(polygon([(5, 14), (12, 6), (19, 14)]), glyph, shift, oy + shift)
        sheet.shape(rect(5, 16, 19, 19), accent, shift, oy + shift)
    sheet.save("eject", with_mask=False)


def dev_menu():
    size = 21
    sheet = Sheet(size, size * len(ROWS))
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * size
        sheet.shape(disc(10.5, 8.5, 6.5, 2.0), glyph, shift, oy + shift)
        sheet.shape(polygon([(6, 16), (15, 16), (10.5, 20)]), accent, shift, oy + shift)
    sheet.save("DevMenu")


def open_file():
    w, h = 23, 20
    sheet = Sheet(w, h * len(ROWS))
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * h
        sheet.shape(polygon([(2, 4), (8, 4), (10, 6), (19, 6), (19, 16), (2, 16)]), glyph, shift, oy + shift)
        sheet.shape(polygon([(4, 9), (21, 9), (18, 17), (2, 17)]), accent, shift, oy + shift)
    sheet.save("OE")


def advanced():
    cell_w, cell_h = 36, 32
    sheet = Sheet(cell_w * 2, cell_h * len(ROWS))
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * cell_h
        for cell, opened in ((0, False), (1, True)):
            ox = cell * cell_w + shift
            # Three option lines, and a chevron that says open or close.
            for k in range(3):
                sheet.shape(rect(6, 7 + 6 * k, 22, 10 + 6 * k), glyph, ox, oy + shift)
            if opened:
                chevron = polygon([(24, 20), (30, 13), (36 - 1, 20)])
            else:
                chevron = polygon([(24, 13), (35, 13), (30, 20)])
            sheet.shape(chevron, accent, ox - 1, oy + shift + 2)
    sheet.save("advanced")


def finish():
    cell = 32
    sheet = Sheet(cell * 2, cell * len(ROWS))
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * cell
        for c in range(2):
            ox = c * cell + shift
            # A disc and the flame-coloured arrow that starts the copy.
            sheet.shape(disc(13, 16, 11, 3), glyph, ox, oy + shift)
            sheet.shape(polygon([(17, 9), (30, 16), (17, 23)]), accent, ox, oy + shift)
    sheet.save("FinishBT")


def main():
    os.makedirs(OUT, exist_ok=True)
    eject()
    dev_menu()
    open_file()
    advanced()
    finish()


if __name__ == "__main__":
    main()
