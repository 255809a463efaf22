"""The burn page's images under IGNITA/BurnPage/: its light background
(BurnPageBG.png, so that the meter's black and red texts read on it), the
Burn and Cancel buttons (BtnBurn.png, BtnCancel.png: 48 by 48 cells, rows
normal, pointer over, pressed, disabled, each with its -M mask), the detail
button (advanced.png: two 36 by 32 cells, detail off and on, with the mask
advanced-m.png); and the slide-show host's corner pattern
(../../hosts/SlideShowHost/res/bitmap/BurnPage/Pattern.png, with an alpha
channel: GdiPlusTool blends it)."""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "IGNITA", "BurnPage")
PATTERN = os.path.join(HERE, "..", "..", "hosts", "SlideShowHost", "res", "bitmap", "BurnPage", "Pattern.png")
PAGE_TOP = hex_rgb("#F4F7FA")
PAGE_BOTTOM = hex_rgb("#DCE4EC")


def write_rgba_png(path, canvas):
    """An 8-bit RGBA PNG of the canvas (straight colour)."""
    raw = bytearray()
    for y in range(canvas.height):
        raw.append(0)
        for x in range(canvas.width):
            p = canvas.px[y * canvas.width + x]
            raw += bytes(max(0, min(255, round(v))) for v in p[:3])
            raw.append(max(0, min(255, round(p[3] * 255))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def background():
    c = Canvas(64, 64, ss=1)
    c.gradient(0, 0, 64, 64, PAGE_TOP, PAGE_BOTTOM)
    c.save(os.path.join(OUT, "BurnPageBG.png"))


def disc(cx, cy, r):
    return minus(circle(cx, cy, r), circle(cx, cy, r * 0.22))


def round_button(symbol, colour, state, S=48):
    c = Canvas(S, S)
    ring_colour = {0: EDGE, 1: ACCENT_LIGHT, 2: ACCENT, 3: SECONDARY}[state]
    c.fill(circle(S / 2, S / 2, S / 2 - 1), ring_colour)
    c.fill(circle(S / 2, S / 2, S / 2 - 3.5), PANEL if state != 2 else BG_DARK)
    shift = 1 if state == 2 else 0
    icon = Canvas(S, S)
    for shape, col in symbol:
        icon.fill(shape, col if state != 3 else SECONDARY, alpha=1.0 if state != 3 else 0.6)
    c.blit(icon, shift, shift)
    return c


def burn_symbol():
    return [(disc(24, 24, 13), LIGHT),
            (polygon([(24, 9), (30, 18), (27.5, 18), (27.5, 25), (20.5, 25), (20.5, 18), (18, 18)]), ACCENT)]


def cancel_symbol():
    return [(rounded_rect(15, 15, 33, 33, 2.5), DANGER)]


def button_strip(name, symbol):
    S = 48
    strip = Canvas(S, S * 4)
    mask = Canvas(S, S * 4)
    for state in range(4):
        strip.blit(round_button(symbol, ACCENT, state), 0, state * S)
        mask.fill(moved(circle(S / 2, S / 2, S / 2 - 0.5), 0, state * S), LIGHT)
    strip.save(os.path.join(OUT, name + ".png"))
    mask.save(os.path.join(OUT, name + "-M.png"), mask=os.path.join(OUT, name + "-M.png"))


def advanced():
    W, H = 36, 32
    strip = Canvas(W * 2, H)
    mask = Canvas(W * 2, H)
    for cell in range(2):
        x = cell * W
        strip.fill(rounded_rect(x + 1, 1, x + W - 1, H - 1, 4), EDGE)
        strip.fill(rounded_rect(x + 2.5, 2.5, x + W - 2.5, H - 2.5, 3), PANEL)
        # three meter lines; the chevron points down (off) or up (on)
        for i, w in enumerate((16, 12, 14)):
            strip.fill(rect(x + 7, 8 + i * 6, x + 7 + w, 10.5 + i * 6), LIGHT)
        if cell == 0:
            chevron = polygon([(x + 25, 13), (x + 31, 13), (x + 28, 19)])
        else:
            chevron = polygon([(x + 25, 19), (x + 31, 19), (x + 28, 13)])
        strip.fill(chevron, ACCENT)
        mask.fill(rounded_rect(x + 0.5, 0.5, x + W - 0.5, H - 0.5, 4.5), LIGHT)
    strip.save(os.path.join(OUT, "advanced.png"))
    mask.save(os.path.join(OUT, "advanced-m.png"), mask=os.path.join(OUT, "advanced-m.png"))


def pattern():
    S = 96
    c = Canvas(S, S)
    # quarter rings of a disc rising from the corner, fading out
    for i, r in enumerate((88, 70, 52, 34)):
        c.fill(ring(S, S, r, r - 7), ACCENT if i % 2 == 0 else SECONDARY, alpha=0.10 + 0.05 * i)
    os.makedirs(os.path.dirname(PATTERN), exist_ok=True)
    write_rgba_png(PATTERN, c)


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    button_strip("BtnBurn", burn_symbol())
    button_strip("BtnCancel", cancel_symbol())
    advanced()
    pattern()


if __name__ == "__main__":
    main()
