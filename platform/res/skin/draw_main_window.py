"""Draws the images of Pyrelle's main window into IGNITA/: the tool panel's
buttons, separator, background and logo, and the capacity meter's pieces.
Run from this folder: python3 draw_main_window.py (--meter redraws only the
meter pieces)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skinkit import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IGNITA")
CELL = 32


def out(name):
    return os.path.join(OUT, name)


# ---- icon parts (32 by 32 coordinates) ------------------------------------

def disc(cx=15, cy=15, r=11):
    return ring(cx, cy, r, 2.6)


def disc_shine(cx=15, cy=15, r=11):
    return arc(cx, cy, r - 2.5, r - 4.0, 200, 250)


def sheet(x0, y0, x1, y1, fold=6):
    return polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])


def folder(x0, y0, x1, y1):
    tab = polygon([(x0, y0 + 2), (x0 + 2, y0), (x0 + 9, y0), (x0 + 11, y0 + 3), (x0, y0 + 3)])
    return union(tab, rounded_rect(x0, y0 + 3, x1, y1, 1.5))


def plus(cx, cy, size=5, width=3.0):
    return union(line(cx - size, cy, cx + size, cy, width), line(cx, cy - size, cx, cy + size, width))


def badge_plus(cx=24, cy=24):
    return plus(cx, cy, 4.5, 3.2)


def note(x, y, scale=1.0):
    """A beamed pair of eighth notes with its top-left at (x, y)."""
    s = scale
    heads = union(circle(x + 3 * s, y + 13 * s, 3 * s), circle(x + 12 * s, y + 11 * s, 3 * s))
    stems = union(rect(x + 5 * s, y + 2 * s, x + 6.6 * s, y + 13 * s), rect(x + 14 * s, y, x + 15.6 * s, y + 11 * s))
    beam = polygon([(x + 5 * s, y + 2 * s), (x + 15.6 * s, y), (x + 15.6 * s, y + 3.2 * s), (x + 5 * s, y + 5.2 * s)])
    return union(heads, stems, beam)


def flame(cx, base, h):
    """A flame of height h standing on base, centred on cx."""
    w = h * 0.62
    outer = polygon([(cx - w / 2, base - h * 0.32), (cx - w * 0.32, base - h * 0.62), (cx - w * 0.05, base - h * 0.78),
                     (cx + w * 0.05, base - h), (cx + w * 0.28, base - h * 0.72), (cx + w * 0.46, base - h * 0.52),
                     (cx + w / 2, base - h * 0.3)])
    body = union(outer, circle(cx, base - h * 0.3, w / 2))
    inner = union(circle(cx + w * 0.04, base - h * 0.24, w * 0.26),
                  polygon([(cx - w * 0.22, base - h * 0.28), (cx + w * 0.06, base - h * 0.62), (cx + w * 0.3, base - h * 0.26)]))
    return body, inner


def arrow_right(x0, cy, x1, width=2.6, head=4.5):
    return union(line(x0, cy, x1 - 1, cy, width), polygon([(x1 - head, cy - head), (x1 + 1, cy), (x1 - head, cy + head)]))


def arrow_down(cx, y0, y1, width=2.6, head=4.5):
    return union(line(cx, y0, cx, y1 - 1, width), polygon([(cx - head, y1 - head), (cx, y1 + 1), (cx + head, y1 - head)]))


# Each icon: a list of (shape, role); role "main" draws in the light text
# colour, "accent" in the flame orange, "cut" in the panel colour (a gap
# that separates an accent from the shape under it).
ICONS = [
    # 0 new project: a blank sheet and a plus
    [(sheet(6, 3, 22, 27), "main"), (polygon([(16, 3), (22, 9), (16, 9)]), "fold"),
     (circle(23.5, 23.5, 7.2), "cut"), (badge_plus(23.5, 23.5), "accent")],
    # 1 add files: two sheets and a plus
    [(sheet(9, 2, 23, 22, 5), "main2"), (sheet(4, 7, 18, 27, 5), "main"), (polygon([(13, 7), (18, 12), (13, 12)]), "fold"),
     (circle(23.5, 23.5, 7.2), "cut"), (badge_plus(23.5, 23.5), "accent")],
    # 2 add folder: a folder and a plus
    [(folder(3, 6, 25, 25), "main"), (rect(4, 12, 24, 13.4), "fold"),
     (circle(23.5, 23.5, 7.2), "cut"), (badge_plus(23.5, 23.5), "accent")],
    # 3 source browser: a window with a tree pane, and a magnifier
    [(minus(rounded_rect(3, 4, 27, 25, 2), rect(5, 9, 25, 23)), "main"), (rect(5, 9, 11, 23), "main2"),
     (rect(12.5, 10.5, 17, 14), "main2"), (rect(18.5, 10.5, 23, 14), "main2"), (rect(12.5, 15.5, 17, 19), "main2"),
     (circle(22, 21, 7.6), "cut"), (union(ring(21, 20, 5, 2.8), line(24.6, 23.6, 28.5, 27.5, 3.2)), "accent")],
    # 4 burn: a disc with a flame
    [(disc(14, 14, 11.5), "main"), (disc_shine(14, 14, 11.5), "fold"),
     (grown(flame(23, 29, 16)[0], 1.6), "cut"), (flame(23, 29, 16)[0], "accent"), (flame(23, 29, 16)[1], "accent_light")],
    # 5 erase disc: a disc with an eraser
    [(disc(14, 14, 11.5), "main"), (disc_shine(14, 14, 11.5), "fold"),
     (grown(polygon([(14, 22), (22, 14), (29, 21), (21, 29)]), 1.8), "cut"),
     (polygon([(14, 22), (22, 14), (29, 21), (21, 29)]), "accent"),
     (polygon([(14, 22), (18, 18), (25, 25), (21, 29)]), "accent_light")],
    # 6 delete: a waste bin with a cross
    [(union(rounded_rect(6, 6, 24, 8.6, 1), rect(12, 3, 18, 6.5)), "main"), (minus(polygon([(7.5, 10), (22.5, 10), (21, 27), (9, 27)]),
     rect(10.8, 12.5, 12.6, 24.5), rect(14.1, 12.5, 15.9, 24.5), rect(17.4, 12.5, 19.2, 24.5)), "main"),
     (circle(23.5, 23.5, 7.2), "cut"),
     (union(line(20.3, 20.3, 26.7, 26.7, 3.2), line(26.7, 20.3, 20.3, 26.7, 3.2)), "accent")],
    # 7 disc information: a disc with an "i" badge
    [(disc(14, 14, 11.5), "main"), (disc_shine(14, 14, 11.5), "fold"), (circle(23, 23, 8), "cut"),
     (circle(23, 23, 6.6), "accent"), (union(circle(23, 19.4, 1.4), rect(22, 21.6, 24, 27.2)), "cut_light")],
    # 8 help: a question mark in a ring
    [(ring(16, 16, 13, 10.6), "main"),
     (union(arc(16, 12.5, 6, 3.2, 180, 90), polygon([(14.5, 15.7), (17.6, 13.6), (17.6, 20), (14.5, 20)])), "accent"),
     (circle(16.05, 23.5, 2.0), "accent")],
    # 9 convert audio: a note, an arrow and a note wave
    [(note(2, 4, 1.0), "main"), (arrow_right(15, 24, 24, 2.8, 4.6), "accent"),
     (union(arc(22, 24, 8, 6.2, 290, 70)), "main2")],
    # 10 rip audio: a disc, an arrow down, a note
    [(disc(12, 12, 10), "main"), (disc_shine(12, 12, 10), "fold"),
     (grown(arrow_down(24, 4, 18, 3.0, 5.0), 1.5), "cut"), (arrow_down(24, 4, 18, 3.0, 5.0), "accent"),
     (note(10, 17, 0.72), "main")],
]

ROLE = {"main": LIGHT, "main2": SECONDARY, "fold": SECONDARY, "accent": ACCENT, "accent_light": ACCENT_LIGHT,
        "cut_light": LIGHT}


def draw_icon(canvas, ox, oy, parts, state):
    """One icon at (ox, oy) in a look: 0 normal, 1 pointer over, 2 pressed
    or checked, 3 disabled."""
    box = (ox, oy, ox + CELL, oy + CELL)
    if state == 1:
        canvas.fill(moved(rounded_rect(0.5, 0.5, 31.5, 31.5, 5), ox, oy), EDGE, box=box)
    elif state == 2:
        canvas.fill(moved(rounded_rect(0.5, 0.5, 31.5, 31.5, 5), ox, oy), ACCENT, box=box)
        canvas.fill(moved(rounded_rect(1.5, 1.5, 30.5, 30.5, 4.2), ox, oy), BG_DARK, box=box)
    shift = 1 if state == 2 else 0
    drawn = []
    for shape, role in parts:
        if role in ("cut", "cut_light"):
            continue
        drawn.append(shape)
    # The dark outline goes round everything the icon shows.
    everything = union(*drawn)
    icon = Canvas(CELL, CELL, canvas.ss)
    icon.fill(minus(grown(everything, 1.0), everything), BG_DARK, alpha=0.85 if state != 3 else 0.4)
    for shape, role in parts:
        if role == "cut":
            # clears what lies under the accent badge, then the ring keeps it apart
            icon.fill(shape, BG_DARK, alpha=0.9 if state != 3 else 0.4)
            continue
        colour = ROLE[role]
        if state == 3:
            colour = SECONDARY if role not in ("fold", "main2") else EDGE
        icon.fill(shape, colour, alpha=1.0 if state != 3 else 0.75)
    canvas.blit(icon, ox + shift, oy + shift)


def toolbar():
    width = CELL * len(ICONS)
    c = Canvas(width, CELL * 4)
    for state in range(4):
        for i, parts in enumerate(ICONS):
            draw_icon(c, i * CELL, state * CELL, parts, state)
    c.save(out("Toolbar.png"), mask=out("Toolbar-M.png"))


def separator():
    c = Canvas(2, 32)
    c.fill(rect(0, 2, 1, 30), BG_DARK, alpha=0.9)
    c.fill(rect(1, 2, 2, 30), EDGE)
    c.save(out("Separator.png"), mask=out("Separator-M.png"))


TOOL_H = 42


def tool_background(width):
    """The tool panel's ground: the panel colour, lighter at the top, a
    light edge above and the flame accent under it."""
    c = Canvas(width, TOOL_H, ground=PANEL)
    c.gradient(0, 0, width, TOOL_H - 2, mix(PANEL, EDGE, 0.55), PANEL)
    c.fill(rect(0, 0, width, 1), EDGE)
    c.fill(rect(0, TOOL_H - 2, width, TOOL_H), ACCENT)
    return c


# Letters of the word mark as strokes on a 10 by 14 grid.
LETTERS = {
    "I": [[(1, 0), (1, 14)]],
    "G": None,
    "N": [[(0, 14), (0, 0), (9, 14), (9, 0)]],
    "T": [[(0, 0), (10, 0)], [(5, 0), (5, 14)]],
    "A": [[(0, 14), (5, 0), (10, 14)], [(2.2, 9), (7.8, 9)]],
}
ADVANCE = {"I": 6, "G": 14, "N": 13.5, "T": 13, "A": 14}


def word_mark(x, y, text, stroke=2.3, scale=1.0):
    shapes = []
    for ch in text:
        if ch == "G":
            cx, cy, r = x + 6.5 * scale, y + 7 * scale, 7 * scale
            shapes.append(arc(cx, cy, r, r - stroke, 40, 325))
            shapes.append(line(cx + 1, cy + 0.6, cx + r - stroke / 2, cy + 0.6, stroke))
            shapes.append(line(cx + r - stroke / 2, cy + 0.6, cx + r - stroke / 2, cy + r * 0.75, stroke))
        else:
            for path in LETTERS[ch]:
                pts = [(x + px * scale, y + py * scale) for px, py in path]
                shapes.append(polyline(pts, stroke))
        x += ADVANCE[ch] * scale
    return union(*shapes), x


def logo():
    """The flame and the word IGNITA, on the tool panel's ground where the
    panel paints it (top 14 of the panel)."""
    w, h = 112, 24
    ground = tool_background(w)
    c = Canvas(w, h, ground=PANEL)
    for y in range(h):
        for x in range(w):
            c.px[y * w + x] = list(ground.px[(y + 14) * w + x])
    body, inner = flame(9, 22, 21)
    c.fill(grown(body, 1.0), BG_DARK, alpha=0.7)
    c.fill(body, ACCENT)
    c.fill(inner, ACCENT_LIGHT)
    mark, _ = word_mark(23, 4, "IGNITA", 2.3, 1.0)
    c.fill(mark, LIGHT)
    c.save(out("Logo.png"))


# ---- the capacity meter -----------------------------------------------------

TRACK_H = 14


def meter():
    bar = Canvas(8, 56, ground=BG_DARK)
    bar.gradient(0, 0, 8, 56, PANEL, BG_DARK)
    bar.fill(rect(0, 0, 8, 1), EDGE)
    bar.save(out("Bar-2.png"))

    def track_piece(width, shape):
        c = Canvas(width, TRACK_H, ground=PANEL)
        c.gradient(0, 0, width, TRACK_H, mix(PANEL, BG_DARK, 0.5), PANEL)
        c.fill(shape, BG_DARK)
        return c

    # the groove: dark inside with a light rim
    left = Canvas(6, TRACK_H, ground=PANEL)
    left.fill(rounded_rect(0, 0, 12, TRACK_H, 5), EDGE)
    left.fill(rounded_rect(1, 1, 12, TRACK_H - 1, 4), BG_DARK)
    left.save(out("Meter_Bkgnd_Left.png"))
    right = Canvas(6, TRACK_H, ground=PANEL)
    right.fill(rounded_rect(-6, 0, 6, TRACK_H, 5), EDGE)
    right.fill(rounded_rect(-6, 1, 5, TRACK_H - 1, 4), BG_DARK)
    right.save(out("Meter_Bkgnd_Right.png"))
    tick = Canvas(4, TRACK_H, ground=BG_DARK)
    tick.fill(rect(0, 0, 4, 1), EDGE)
    tick.fill(rect(0, TRACK_H - 1, 4, TRACK_H), EDGE)
    tick.save(out("Meter_Bkgnd_Tick.png"))

    fill_h = TRACK_H - 1  # the spans run from track top to bottom - 1

    def fill(colour, name):
        light = mix(colour, LIGHT, 0.35)
        dark = mix(colour, BG_DARK, 0.3)
        t = Canvas(4, fill_h, ground=colour)
        t.gradient(0, 0, 4, fill_h, light, dark)
        t.fill(rect(0, 0, 4, 1), BG_DARK)
        t.save(out("Meter_%s_Tick.png" % name))
        e = Canvas(6, fill_h, ground=BG_DARK)
        shape = rounded_rect(-6, 1, 5, fill_h, 3.5)
        g = Canvas(6, fill_h, ground=colour)
        g.gradient(0, 0, 6, fill_h, light, dark)
        for y in range(fill_h):
            for x in range(6):
                cov = sum(1 for j in range(4) for i in range(4) if shape(x + (i + .5) / 4, y + (j + .5) / 4)) / 16
                e.put(x, y, g.px[y * 6 + x], cov)
        e.save(out("Meter_%s_End.png" % name))

    fill(SAFE, "Safe")
    fill(WARNING, "Danger")
    fill(ACCENT, "DLSafe")
    fill(DANGER, "Exceed")

    def marker(colour, name):
        """A limit line across the track: the colour between dark edges."""
        c = Canvas(5, TRACK_H, ground=BG_DARK)
        c.fill(rect(1, 0, 4, TRACK_H), colour)
        c.fill(rect(2, 1, 3, TRACK_H - 1), mix(colour, LIGHT, 0.5))
        c.save(out("Meter_%s_Limit.png" % name), mask=out("Meter_%s_Limit-M.png" % name))

    marker(WARNING, "Safe")
    marker(ACCENT_LIGHT, "DLSafe")
    marker(DANGER, "Danger")


def main():
    os.makedirs(OUT, exist_ok=True)
    if "--meter" in sys.argv:
        meter()
        return
    toolbar()
    separator()
    tool_background(60).save(out("ToolBg.png"))
    logo()
    meter()


if __name__ == "__main__":
    main()
