"""The audio page's command buttons: one strip "IGNITA/control.png" (with
its mask) of 19-pixel-high cells in four rows: normal, pointer over,
pressed, disabled.  Cells from the left: file information, play, stop,
move up, move down, disc text (23 wide), track text (23 wide), pause."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IGNITA")
H = 19


def info(w):
    return [(circle(9.5, 9.5, 6.8), "main"), (union(circle(9.5, 6.2, 1.2), rect(8.6, 8.2, 10.4, 13.6)), "cut")]


def play(w):
    return [(polygon([(6.5, 4.5), (14.5, 9.5), (6.5, 14.5)]), "accent")]


def stop(w):
    return [(rounded_rect(5, 5, 14, 14, 1.2), "main")]


def pause(w):
    return [(rect(5.5, 4.5, 8.5, 14.5), "accent"), (rect(10.5, 4.5, 13.5, 14.5), "accent")]


def up(w):
    return [(polygon([(9.5, 3.5), (15, 10), (11.3, 10), (11.3, 15.5), (7.7, 15.5), (7.7, 10), (4, 10)]), "main")]


def down(w):
    return [(polygon([(9.5, 15.5), (15, 9), (11.3, 9), (11.3, 3.5), (7.7, 3.5), (7.7, 9), (4, 9)]), "main")]


def letter_t(x, y):
    return union(rect(x, y, x + 7, y + 2), rect(x + 2.5, y, x + 4.5, y + 9))


def disc_text(w):
    return [(ring(8.5, 9.5, 6.8, 1.6), "main2"), (letter_t(12.5, 5), "accent")]


def track_text(w):
    note = union(circle(6.5, 13, 2.4), rect(7.6, 4, 9, 13), polygon([(7.6, 4), (12, 5.5), (12, 7.5), (7.6, 6)]))
    return [(note, "main2"), (letter_t(13, 5), "accent")]


CELLS = [(19, info), (19, play), (19, stop), (19, up), (19, down), (23, disc_text), (23, track_text), (19, pause)]
ROLE = {"main": LIGHT, "main2": SECONDARY, "accent": ACCENT}


def cell(canvas, ox, oy, w, parts, state):
    box = (ox, oy, ox + w, oy + H)
    if state == 1:
        canvas.fill(moved(rounded_rect(0.5, 0.5, w - 0.5, H - 0.5, 3), ox, oy), EDGE, box=box)
    elif state == 2:
        canvas.fill(moved(rounded_rect(0.5, 0.5, w - 0.5, H - 0.5, 3), ox, oy), ACCENT, box=box)
        canvas.fill(moved(rounded_rect(1.5, 1.5, w - 1.5, H - 1.5, 2.4), ox, oy), BG_DARK, box=box)
    shift = 1 if state == 2 else 0
    icon = Canvas(w, H, canvas.ss)
    drawn = union(*[s for s, r in parts if r != "cut"])
    icon.fill(minus(grown(drawn, 1.0), drawn), BG_DARK, alpha=0.85 if state != 3 else 0.4)
    for shape, role in parts:
        if role == "cut":
            icon.fill(shape, BG_DARK)
            continue
        colour = ROLE[role] if state != 3 else (SECONDARY if role != "main2" else EDGE)
        icon.fill(shape, colour, alpha=1.0 if state != 3 else 0.75)
    canvas.blit(icon, ox + shift, oy + shift)


def main():
    width = sum(w for w, _ in CELLS)
    c = Canvas(width, H * 4)
    for state in range(4):
        x = 0
        for w, make in CELLS:
            cell(c, x, state * H, w, make(w), state)
            x += w
    c.save(os.path.join(OUT, "control.png"), mask=os.path.join(OUT, "control-m.png"))


if __name__ == "__main__":
    main()
