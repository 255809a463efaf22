"""The source browser's button faces under IGNITA/SlidershowModule/AddPhoto/:
one 22 by 22 cell per look (normal, pointer over, pressed, disabled) in a
column, and the common mask ShellBrowse_M.png of the same shape."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IGNITA", "SlidershowModule", "AddPhoto")
S = 22


def arrow_left():
    return polygon([(4, 11), (11, 4.5), (11, 8.6), (18, 8.6), (18, 13.4), (11, 13.4), (11, 17.5)])


def arrow_right():
    return polygon([(18, 11), (11, 4.5), (11, 8.6), (4, 8.6), (4, 13.4), (11, 13.4), (11, 17.5)])


def arrow_up():
    return polygon([(11, 3.5), (17.5, 10), (13.4, 10), (13.4, 17.5), (8.6, 17.5), (8.6, 10), (4.5, 10)])


ICONS = {
    "back.png": [(arrow_left(), ACCENT)],
    "Next.png": [(arrow_right(), ACCENT)],
    "Up.png": [(arrow_up(), LIGHT)],
    # details beside pictures
    "ModeSwitch.png": [(union(rect(4, 5, 10, 11), rect(4, 12.5, 10, 17.5)), LIGHT),
                       (union(rect(12, 6.5, 18, 8.5), rect(12, 13.5, 18, 15.5)), ACCENT)],
    # a folder tree
    "TreeShowHide.png": [(union(rect(5, 4, 7, 17), rect(5, 9.5, 11, 11.5), rect(5, 15, 11, 17)), SECONDARY),
                         (union(rect(11, 8, 18, 13), rect(11, 14, 18, 18), rect(4, 3, 10, 7)), LIGHT)],
    # lines getting shorter and an arrow down
    "Sort.png": [(union(rect(4, 5, 12, 7), rect(4, 9.5, 10, 11.5), rect(4, 14, 8, 16)), LIGHT),
                 (polygon([(15, 4), (17, 4), (17, 13), (19.5, 13), (16, 18), (12.5, 13), (15, 13)]), ACCENT)],
    # a small and a large picture
    "Size.png": [(rect(3.5, 11, 9, 16.5), SECONDARY), (minus(rect(10, 4.5, 19, 13.5), rect(11.5, 6, 17.5, 12)), LIGHT),
                 (polygon([(11.5, 12), (14, 8.5), (17.5, 12)]), ACCENT)],
    # a circle of an arrow
    "Fresh.png": [(arc(11, 11, 7, 4.6, 300, 240), LIGHT), (polygon([(13.5, 2.5), (19, 6.5), (13, 9.5)]), ACCENT)],
}


def face(parts, state):
    c = Canvas(S, S, ground=PANEL)
    if state == 1:
        c.fill(rounded_rect(0.5, 0.5, S - 0.5, S - 0.5, 3), EDGE)
    elif state == 2:
        c.fill(rounded_rect(0.5, 0.5, S - 0.5, S - 0.5, 3), ACCENT)
        c.fill(rounded_rect(1.5, 1.5, S - 1.5, S - 1.5, 2.4), BG_DARK)
    shift = 1 if state == 2 else 0
    shapes = union(*[s for s, _ in parts])
    icon = Canvas(S, S)
    icon.fill(minus(grown(shapes, 1.0), shapes), BG_DARK, alpha=0.85 if state != 3 else 0.4)
    for shape, colour in parts:
        icon.fill(shape, colour if state != 3 else SECONDARY, alpha=1.0 if state != 3 else 0.6)
    c.blit(icon, shift, shift)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, parts in ICONS.items():
        strip = Canvas(S, S * 4)
        for state in range(4):
            strip.blit(face(parts, state), 0, state * S)
        strip.save(os.path.join(OUT, name))
    mask = Canvas(S, S * 4)
    for state in range(4):
        mask.fill(moved(rounded_rect(0, 0, S, S, 3.5), 0, state * S), LIGHT)
    mask.save(os.path.join(OUT, "ShellBrowse_M.png"), mask=os.path.join(OUT, "ShellBrowse_M.png"))


if __name__ == "__main__":
    main()
