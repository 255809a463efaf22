"""Draws the preview buttons of the MP3 page: IGNITA/control.png and its
mask.  One strip of 19 by 19 cells: play at x 19, stop at x 38, pause at
x 141; rows normal, pointer over, pressed, disabled.

Run: python3 draw_pages.py   (writes into IGNITA/ beside this script)
"""
import os

from skinkit import (ACCENT, ACCENT_LIGHT, BG_DARK, EDGE, LIGHT, PANEL, SECONDARY, Canvas, polygon, rect,
                     rounded_rect, union)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "IGNITA")
CELL = 19
ROWS = ("normal", "hover", "pressed", "disabled")
GLYPHS = {
    19: lambda: polygon([(6.5, 4.5), (14.5, 9.5), (6.5, 14.5)]),
    38: lambda: rect(5.5, 5.5, 13.5, 13.5),
    141: lambda: union(rect(5.5, 5, 8.5, 14), rect(10.5, 5, 13.5, 14)),
}


def main():
    width = 141 + CELL
    canvas = Canvas(width, CELL * len(ROWS))
    for r, row in enumerate(ROWS):
        oy = r * CELL
        ground = {"normal": PANEL, "hover": EDGE, "pressed": BG_DARK, "disabled": PANEL}[row]
        edge = ACCENT_LIGHT if row == "hover" else EDGE
        glyph = {"normal": LIGHT, "hover": LIGHT, "pressed": ACCENT_LIGHT, "disabled": SECONDARY}[row]
        for x in sorted(GLYPHS):
            box = (x, oy, x + CELL, oy + CELL)
            canvas.fill(rounded_rect(x, oy, x + CELL, oy + CELL, 3), edge, box=box)
            canvas.fill(rounded_rect(x + 1, oy + 1, x + CELL - 1, oy + CELL - 1, 2), ground, box=box)
            shift = 1 if row == "pressed" else 0
            shape = GLYPHS[x]()
            accent = ACCENT if row in ("normal", "hover") and x == 19 else glyph
            canvas.fill(lambda px, py, s=shape: s(px - x - shift, py - oy - shift), accent, box=box)
    canvas.save(os.path.join(OUT, "control.png"), mask=os.path.join(OUT, "control-m.png"))


if __name__ == "__main__":
    main()
