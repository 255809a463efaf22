#!/usr/bin/env python3
"""Draws the skin images of the information dialogs and the disc copy page.

Each image holds its button's looks in rows of the cell's height: normal,
pointer over, pressed, disabled.  Shapes are flat and crisp (one sample per
pixel), in the light text colour with the accent for what the button does, a
one-pixel darker outline, on a transparent ground (the "-M" mask: its
brightness is the opacity).  The eject button has no mask and sits on a
panel-coloured tile.

Run: python3 draw_copy_images.py   (writes into IGNITA/ beside this script)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IGNITA")

ROWS = ("normal", "hover", "pressed", "disabled")


def outlined(canvas, shape, colour, ox, oy):
    """The shape moved by (ox, oy), with a ring of dark pixels round it."""
    shape = moved(shape, ox, oy)
    canvas.fill(minus(grown(shape, 1.0, square=True), shape), BG_DARK)
    canvas.fill(shape, colour)


def save(canvas, name, mask_suffix="-M"):
    canvas.save(os.path.join(OUT, name + ".png"), mask=os.path.join(OUT, name + mask_suffix + ".png"),
                ground=(0, 0, 0))


def colours(row):
    """Glyph colour and accent for a row."""
    if row == "disabled":
        return SECONDARY, SECONDARY
    if row == "hover":
        return LIGHT, ACCENT_LIGHT
    return LIGHT, ACCENT


def eject():
    size = 24
    canvas = Canvas(size, size * len(ROWS), ss=1, ground=PANEL)
    for i, row in enumerate(ROWS):
        oy = i * size
        ground = {"normal": PANEL, "hover": EDGE, "pressed": BG_DARK, "disabled": PANEL}[row]
        canvas.fill(rect(0, oy, size, oy + size), EDGE if row != "hover" else ACCENT_LIGHT)
        canvas.fill(rect(1, oy + 1, size - 1, oy + size - 1), ground)
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        outlined(canvas, polygon([(5, 14), (12, 6), (19, 14)]), glyph, shift, oy + shift)
        outlined(canvas, rect(5, 16, 19, 19), accent, shift, oy + shift)
    canvas.save(os.path.join(OUT, "eject.png"))


def dev_menu():
    size = 21
    canvas = Canvas(size, size * len(ROWS), ss=1)
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * size
        outlined(canvas, ring(10.5, 8.5, 6.5, 2.0), glyph, shift, oy + shift)
        outlined(canvas, polygon([(6, 16), (15, 16), (10.5, 20)]), accent, shift, oy + shift)
    save(canvas, "DevMenu")


def open_file():
    w, h = 23, 20
    canvas = Canvas(w, h * len(ROWS), ss=1)
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * h
        outlined(canvas, polygon([(2, 4), (8, 4), (10, 6), (19, 6), (19, 16), (2, 16)]), glyph, shift, oy + shift)
        outlined(canvas, polygon([(4, 9), (21, 9), (18, 17), (2, 17)]), accent, shift, oy + shift)
    save(canvas, "OE")


def advanced():
    cell_w, cell_h = 36, 32
    canvas = Canvas(cell_w * 2, cell_h * len(ROWS), ss=1)
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * cell_h
        for cell, opened in ((0, False), (1, True)):
            ox = cell * cell_w + shift
            # Three option lines, and a chevron that says open or close.
            for k in range(3):
                outlined(canvas, rect(6, 7 + 6 * k, 22, 10 + 6 * k), glyph, ox, oy + shift)
            if opened:
                chevron = polygon([(24, 20), (30, 13), (35, 20)])
            else:
                chevron = polygon([(24, 13), (35, 13), (30, 20)])
            outlined(canvas, chevron, accent, ox - 1, oy + shift + 2)
    # The page asks for this one's mask by a lower-case name.
    save(canvas, "advanced", mask_suffix="-m")


def finish():
    cell = 32
    canvas = Canvas(cell * 2, cell * len(ROWS), ss=1)
    for i, row in enumerate(ROWS):
        glyph, accent = colours(row)
        shift = 1 if row == "pressed" else 0
        oy = i * cell
        for c in range(2):
            ox = c * cell + shift
            # A disc and the flame-coloured arrow that starts the copy.
            outlined(canvas, ring(13, 16, 11, 3), glyph, ox, oy + shift)
            outlined(canvas, polygon([(17, 9), (30, 16), (17, 23)]), accent, ox, oy + shift)
    save(canvas, "FinishBT")


def main():
    os.makedirs(OUT, exist_ok=True)
    eject()
    dev_menu()
    open_file()
    advanced()
    finish()


if __name__ == "__main__":
    main()
