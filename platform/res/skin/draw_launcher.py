"""Draws the launcher's images into IGNITA/: its background, the task bar's
backgrounds and task icons, and the disc tool buttons (the settings button
is the one draw_replikon.py draws).  Run from this folder: python3 draw_launcher.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IGNITA")

# The launcher's client area, its button band and where its parts sit.
WIDTH, HEIGHT, BAND = 477, 490, 41
BAR = (18, 18, 158, 431)       # the task bar
PAGE = (176, 18, 459, 431)     # the task pages

# Task icons: four frames (normal, -, -, pointer over) of ICON_W by FRAME_H.
# The bar draws each frame merged onto its background 10 pixels right and
# down, so the picture sits in the frame's top-left ICON_W - 20 by
# FRAME_H - 20 and comes out centred.
ICON_W, FRAME_H = 72, 60


def out(name):
    return os.path.join(OUT, name)


def scaled(shape, s, dx, dy):
    return lambda x, y: shape((x - dx) / s, (y - dy) / s)


# ---- shapes in 32 by 32 units ----------------------------------------------

def disc(cx, cy, r):
    return ring(cx, cy, r, r * 0.24)


def sheet(x0, y0, x1, y1, fold=6):
    return polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])


def plus(cx, cy, size=4.5, width=3.2):
    return union(line(cx - size, cy, cx + size, cy, width), line(cx, cy - size, cx, cy + size, width))


def arrow_right(x0, cy, x1, width=2.6, head=4.5):
    return union(line(x0, cy, x1 - 1, cy, width),
                 polygon([(x1 - head, cy - head), (x1 + 1, cy), (x1 - head, cy + head)]))


def gear(cx, cy, r_out, r_in, teeth=8):
    import math
    body = circle(cx, cy, r_in)
    parts = [body]
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        ca, sa = math.cos(a), math.sin(a)
        w = 2.0
        pts = []
        for (u, v) in ((r_in - 1, -w), (r_out, -w * 0.8), (r_out, w * 0.8), (r_in - 1, w)):
            pts.append((cx + u * ca - v * sa, cy + u * sa + v * ca))
        parts.append(polygon(pts))
    return minus(union(*parts), circle(cx, cy, r_in * 0.42))


# Each task icon: (shape, role) in 32-unit coordinates; "main" is the light
# text colour (the accent's light tone while the pointer is over it),
# "accent" the flame orange, "cut" a gap in the bar's colour.
TASK_ICONS = [
    # 0 new project: a blank sheet with a plus
    [(sheet(6, 3, 22, 28), "main"), (polygon([(16, 3), (22, 9), (16, 9)]), "fold"),
     (circle(23.5, 23.5, 7.4), "cut"), (plus(23.5, 23.5), "accent")],
    # 1 existing disc: a disc with a plus, to add to it
    [(disc(14, 14, 12), "main"), (circle(23.5, 23.5, 7.4), "cut"), (plus(23.5, 23.5), "accent")],
    # 2 copy disc: a disc, an arrow, a disc
    [(disc(9, 10, 8), "main"), (disc(23, 22, 8), "main"), (grown(arrow_right(5, 25, 15, 2.6, 4), 1.4), "cut"),
     (arrow_right(5, 25, 15, 2.6, 4), "accent")],
    # 3 disc tools: a disc with a gear
    [(disc(14, 14, 12), "main"), (circle(23, 23, 8.4), "cut"), (gear(23, 23, 7.4, 5.2), "accent")],
]


def task_icon(index):
    c = Canvas(ICON_W, 4 * FRAME_H)
    s = (FRAME_H - 20) / 32.0
    dx = ((ICON_W - 20) - 32 * s) / 2
    for frame in range(4):
        oy = frame * FRAME_H
        box = (0, oy, ICON_W, oy + FRAME_H - 10)
        main = ACCENT_LIGHT if frame == 3 else LIGHT
        colours = {"main": main, "fold": SECONDARY, "accent": ACCENT}
        for shape, role in TASK_ICONS[index]:
            if role == "cut":
                continue
            c.fill(scaled(shape, s, dx, oy), colours[role], outline=True, box=box)
    c.save(out("StartBt%d.png" % index), mask=out("StartBt%d-M.png" % index), ground=PANEL)


def flat(name, colour):
    Canvas(ICON_W, 4 * FRAME_H, ss=1, ground=colour).save(out(name))


def background():
    c = Canvas(WIDTH, HEIGHT, ss=1, ground=BG_DARK)
    # The task bar's frame and the page card, each a little larger than
    # what stands on it.
    x0, y0, x1, y1 = BAR
    c.fill(rounded_rect(x0 - 8, y0 - 8, x1 + 8, y1 + 8, 8), PANEL)
    x0, y0, x1, y1 = PAGE
    c.fill(rounded_rect(x0 - 8, y0 - 8, x1 + 8, y1 + 8, 8), EDGE)
    c.fill(rounded_rect(x0 - 7, y0 - 7, x1 + 7, y1 + 7, 7), LIGHT)
    # The button band at the foot.
    for y in range(HEIGHT - BAND, HEIGHT):
        for x in range(WIDTH):
            c.px[y * WIDTH + x] = [float(v) for v in PANEL] + [1.0]
    for x in range(WIDTH):
        c.px[(HEIGHT - BAND) * WIDTH + x] = [float(v) for v in EDGE] + [1.0]
    c.save(out("BG.png"))


TOOL_ICONS = {
    # erase: a disc with an eraser
    "erase": [(disc(14, 14, 11.5), "main"), (grown(polygon([(14, 22), (22, 14), (29, 21), (21, 29)]), 1.8), "cut"),
              (polygon([(14, 22), (22, 14), (29, 21), (21, 29)]), "accent"),
              (polygon([(14, 22), (18, 18), (25, 25), (21, 29)]), "accent_light")],
    # format: a disc with a grid of tracks being laid down
    "format": [(disc(14, 14, 11.5), "main"), (circle(23, 23, 8), "cut"),
               (union(rect(17, 17, 20.4, 20.4), rect(21.6, 17, 25, 20.4), rect(17, 21.6, 20.4, 25),
                      rect(21.6, 21.6, 25, 25), rect(26.2, 21.6, 29.6, 25), rect(21.6, 26.2, 25, 29.6)), "accent")],
    # scan: a disc under a magnifier
    "scan": [(disc(13, 13, 11), "main"), (circle(21, 21, 8), "cut"),
             (union(ring(20, 20, 6, 3.6), line(24.2, 24.2, 29.5, 29.5, 3.4)), "accent")],
}


def tool_cells(names):
    """27 by 27 cells side by side: normal, pointer over, pressed, disabled."""
    c = Canvas(27 * len(names), 4 * 27)
    s = 27 / 32.0
    for col, name in enumerate(names):
        ox = col * 27
        for state in range(4):
            oy = state * 27
            box = (ox, oy, ox + 27, oy + 27)
            if state == 1:
                c.fill(moved(rounded_rect(0.5, 0.5, 26.5, 26.5, 4), ox, oy), EDGE, box=box)
            elif state == 2:
                c.fill(moved(rounded_rect(0.5, 0.5, 26.5, 26.5, 4), ox, oy), ACCENT, box=box)
                c.fill(moved(rounded_rect(1.5, 1.5, 25.5, 25.5, 3.4), ox, oy), BG_DARK, box=box)
            if state == 3:
                colours = {"main": SECONDARY, "accent": SECONDARY, "accent_light": SECONDARY}
            else:
                colours = {"main": LIGHT if state != 0 else PANEL, "accent": ACCENT, "accent_light": ACCENT_LIGHT}
            for shape, role in TOOL_ICONS[name]:
                if role == "cut":
                    continue
                c.fill(scaled(shape, s, ox, oy), colours[role], outline=state != 0 and state != 3, box=box)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    flat("OptionBg.png", PANEL)
    flat("ItemBg-S.png", EDGE)
    flat("ItemBg-O.png", BG_DARK)
    for i in range(4):
        task_icon(i)
    tools = tool_cells(["erase", "format"])
    tools.save(out("disctool.png"), mask=out("disctool-m.png"), ground=LIGHT)
    tool_cells(["scan"]).save(out("ScanSisc1.png"), mask=out("ScanSisc1-M.png"), ground=LIGHT)


if __name__ == "__main__":
    main()
