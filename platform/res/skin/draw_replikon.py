#!/usr/bin/env python3
"""Draws Replikon's skin images into IGNITA/ in the suite's palette:
the main window's background (CopyBG) and the settings button (SettingBt,
four looks stacked: normal, pointer over, pressed, disabled) with its mask;
and the program's icon (replikon/program/Replikon.ico: two discs, the copy
in front).  Gear and discs are drawn hard-edged (each pixel one palette
colour, its coverage in the mask or the icon's alpha).

Run: python3 draw_replikon.py   (from anywhere; writes beside this script)"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(HERE, "IGNITA")


# The main window: the page area on the dark ground, a bar along the bottom
# (47 pixels, where the settings and close buttons sit) with a light edge,
# and a thin flame-orange line along the top.
BG_W, BG_H, BAR = 520, 400, 47


def background():
    c = Canvas(BG_W, BG_H, ss=1, ground=BG_DARK)
    for shape_box, colour in (((0, 0, BG_W, 3), ACCENT),
                              ((0, BG_H - BAR, BG_W, BG_H - BAR + 1), EDGE),
                              ((0, BG_H - BAR + 1, BG_W, BG_H), PANEL)):
        c.fill(rect(*shape_box), colour, box=shape_box)
    c.save(os.path.join(OUT, "CopyBG.png"))


# The settings button: a gear in a 28 x 28 cell with a dark outline.
CELL = 28


def gear(cx, cy, grow=0.0):
    """Eight teeth: the outer radius steps between 8 and 10.5."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        tooth = (math.cos(8 * math.atan2(dy, dx)) + 1) / 2
        return math.hypot(dx, dy) <= 8.0 + (2.5 if tooth > 0.45 else 0.0) + grow
    return inside


LOOKS = [  # body, hub, offset of the drawing
    (LIGHT, ACCENT, 0.0),
    (ACCENT_LIGHT, ACCENT, 0.0),
    (ACCENT, ACCENT_LIGHT, 1.0),
    (SECONDARY, SECONDARY, 0.0),
]


def settings_button():
    c = Canvas(CELL, CELL * len(LOOKS))
    for i, (body, hub, shift) in enumerate(LOOKS):
        cx, cy = 13.5 + shift, 13.5 + shift + i * CELL
        c.paint([(circle(cx, cy, 2.8), None), (circle(cx, cy, 4.8), hub),
                 (gear(cx, cy), body), (gear(cx, cy, 1.0), BG_DARK)], box=(0, i * CELL, CELL, (i + 1) * CELL))
    c.save(os.path.join(OUT, "SettingBt.png"), mask=os.path.join(OUT, "SettingBt-M.png"), ground=BG_DARK,
           straight=True)


# The program icon: a disc behind (secondary text colour) and its copy in
# front (light, with the accent ring round the hole), each with a dark
# outline, on a transparent ground.
ICON_FILE = os.path.join(HERE, "..", "..", "..", "replikon", "program", "Replikon.ico")


def icon(size):
    s = size / 32.0
    layers = []
    for cx, cy, front in ((20.5, 20.5, True), (12.0, 12.0, False)):
        cx, cy = cx * s, cy * s
        # The hole is drawn only where it is more than a pixel wide.
        if size >= 32:
            layers.append((circle(cx, cy, 2.6 * s), None))
        if front:
            layers.append((circle(cx, cy, 5.0 * s), ACCENT))
        layers.append((circle(cx, cy, 11.0 * s), LIGHT if front else SECONDARY))
        layers.append((circle(cx, cy, 12.0 * s), BG_DARK))
    c = Canvas(size, size)
    c.paint(layers)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    settings_button()
    write_ico(os.path.normpath(ICON_FILE), [icon(32), icon(16)])


if __name__ == "__main__":
    main()
