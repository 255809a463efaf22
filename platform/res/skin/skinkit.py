"""Drawing kit of the suite's skin: anti-aliased shapes on an RGBA canvas,
PNG output with zlib and struct, and the palette every image uses.

Shapes are functions inside(x, y) -> bool in pixel coordinates (float);
a canvas fills one by testing ss x ss points per pixel (supersampling), so
edges come out smooth without any outside library (ss=1 tests each pixel's
centre only: crisp pixel shapes).  Images are written as an RGB PNG and,
where the controls need one, a "-M" twin whose brightness is the opacity;
program icons as a Windows .ico.

    from skinkit import *
    c = Canvas(32, 32)
    c.fill(circle(16, 16, 12), LIGHT, outline=True)
    c.save("IGNITA/Icon.png", mask="IGNITA/Icon-M.png")
"""

import math
import struct
import zlib


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# The palette of README.md; no other colour appears in an image (blends of
# two palette colours at anti-aliased edges excepted).
BG_DARK = hex_rgb("#1E2A3A")
PANEL = hex_rgb("#2B3A4F")
EDGE = hex_rgb("#3E5270")
ACCENT = hex_rgb("#F28C28")
ACCENT_LIGHT = hex_rgb("#FFB765")
SAFE = hex_rgb("#4CB572")
WARNING = hex_rgb("#E8C547")
DANGER = hex_rgb("#D9534F")
LIGHT = hex_rgb("#E8EEF5")
SECONDARY = hex_rgb("#8FA3B8")
PALETTE = [BG_DARK, PANEL, EDGE, ACCENT, ACCENT_LIGHT, SAFE, WARNING, DANGER, LIGHT, SECONDARY]


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---- shapes ---------------------------------------------------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def arc(cx, cy, r_out, r_in, start_deg, end_deg):
    """Part of a ring between two angles (degrees, 0 = right, clockwise on
    screen because y grows downwards)."""
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r_in * r_in <= d <= r_out * r_out):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        s, e = start_deg % 360, end_deg % 360
        return s <= a <= e if s <= e else (a >= s or a <= e)
    return inside


def polygon(points):
    """Even-odd fill of a closed polygon."""
    pts = list(points)

    def inside(x, y):
        result = False
        n = len(pts)
        for i in range(n):
            xa, ya = pts[i]
            xb, yb = pts[(i + 1) % n]
            if (ya > y) != (yb > y):
                xc = xa + (y - ya) * (xb - xa) / (yb - ya)
                if x < xc:
                    result = not result
        return result
    return inside


def line(x0, y0, x1, y1, width):
    """A stroke with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    half2 = (width / 2.0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half2
    return inside


def polyline(points, width):
    return union(*[line(*points[i], *points[i + 1], width) for i in range(len(points) - 1)])


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def intersect(*shapes):
    return lambda x, y: all(s(x, y) for s in shapes)


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def grown(shape, d=1.0, square=False):
    """The shape widened by d pixels (for outlines): a point is inside when
    the shape holds any of 16 points around it at distance d or, square, any
    of the 8 corners and edge middles of a square of half-side d (at one
    sample per pixel that is every pixel touching the shape, corners too)."""
    if square:
        offsets = [(d * i, d * j) for i in (-1, 0, 1) for j in (-1, 0, 1) if i or j]
    else:
        offsets = [(d * math.cos(k * math.pi / 8), d * math.sin(k * math.pi / 8)) for k in range(16)]
    return lambda x, y: shape(x, y) or any(shape(x + ox, y + oy) for ox, oy in offsets)


# ---- canvas ---------------------------------------------------------------

class Canvas:
    """RGBA pixels (straight colour, alpha 0..1) with shapes composited over
    them; ss x ss samples per pixel decide each pixel's coverage."""

    def __init__(self, width, height, ss=4, ground=None):
        self.width, self.height, self.ss = width, height, ss
        if ground is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        else:
            self.px = [[float(ground[0]), float(ground[1]), float(ground[2]), 1.0] for _ in range(width * height)]

    def put(self, x, y, colour, alpha):
        """Composites colour with opacity alpha over pixel (x, y)."""
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        out_a = alpha + p[3] * (1 - alpha)
        for i in range(3):
            p[i] = (colour[i] * alpha + p[i] * p[3] * (1 - alpha)) / out_a
        p[3] = out_a

    def fill(self, shape, colour, alpha=1.0, outline=False, box=None, outline_colour=BG_DARK):
        """Fills the shape; with outline a one-pixel ring of outline_colour
        goes round it first.  box (x0, y0, x1, y1) limits the pixels tried."""
        if outline:
            self.fill(minus(grown(shape, 1.0), shape), outline_colour, alpha, box=box)
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        ss = self.ss
        step = 1.0 / ss
        n = ss * ss
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for j in range(ss):
                    sy = y + (j + 0.5) * step
                    for i in range(ss):
                        if shape(x + (i + 0.5) * step, sy):
                            hits += 1
                if hits:
                    self.put(x, y, colour, alpha * hits / n)

    def paint(self, layers, box=None):
        """Hard-edged drawing of parts that lie side by side: each sample
        belongs to the first layer (shape, colour) that holds it; a pixel
        takes the colour of the layer with most of its samples, so even edges
        keep pure palette colours, and the share of samples on coloured
        layers as its opacity.  A tie goes to the later layer: listed from
        the inside out, a part then never bulges over its outline.  A layer
        whose colour is None is a hole: its samples draw nothing."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        ss = self.ss
        step = 1.0 / ss
        n = ss * ss
        coloured = [k for k, (_, colour) in enumerate(layers) if colour is not None]
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                counts = [0] * len(layers)
                for j in range(ss):
                    sy = y + (j + 0.5) * step
                    for i in range(ss):
                        sx = x + (i + 0.5) * step
                        for k, (shape, _) in enumerate(layers):
                            if shape(sx, sy):
                                counts[k] += 1
                                break
                drawn = sum(counts[k] for k in coloured)
                if drawn:
                    best = max(reversed(coloured), key=lambda k: counts[k])
                    self.put(x, y, layers[best][1], drawn / n)

    def gradient(self, x0, y0, x1, y1, top, bottom):
        """Opaque vertical gradient over the rectangle."""
        for y in range(y0, y1):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            c = mix(top, bottom, t)
            for x in range(x0, x1):
                self.px[y * self.width + x] = [float(c[0]), float(c[1]), float(c[2]), 1.0]

    def blit(self, other, dx, dy, alpha=1.0):
        """Composites another canvas at (dx, dy)."""
        for y in range(other.height):
            for x in range(other.width):
                p = other.px[y * other.width + x]
                self.put(x + dx, y + dy, p, p[3] * alpha)

    def rgb(self, ground=None, straight=False):
        """Rows of RGB bytes; transparent parts show ground (or black), partly
        covered ones a blend with it or, straight, their own colour (for a
        mask that does the blending)."""
        ground = ground or (0, 0, 0)
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                p = self.px[y * self.width + x]
                a = 1.0 if straight and p[3] > 0 else p[3]
                row += bytes(max(0, min(255, round(p[i] * a + ground[i] * (1 - a)))) for i in range(3))
            rows.append(bytes(row))
        return rows

    def alpha_rows(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                v = max(0, min(255, round(self.px[y * self.width + x][3] * 255)))
                row += bytes((v, v, v))
            rows.append(bytes(row))
        return rows

    def save(self, path, mask=None, ground=None, straight=False):
        """Writes the image (colour where opaque, ground elsewhere: the mask
        hides it) and, when mask names a file, the opacity as its brightness."""
        write_png(path, self.width, self.height, self.rgb(ground or PANEL, straight))
        if mask:
            write_png(mask, self.width, self.height, self.alpha_rows())


def write_png(path, width, height, rows):
    """An 8-bit RGB PNG from rows of width * 3 bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def write_ico(path, canvases):
    """A Windows icon with one 32-bit image per canvas (square, in the order
    given): straight colour with its alpha, and the AND mask set where a
    pixel is fully transparent."""
    images = []
    for c in canvases:
        size = c.width
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = bytearray()
        mask_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(size)):
            row = bytearray(mask_row)
            for x in range(size):
                p = c.px[y * size + x]
                a = max(0, min(255, round(p[3] * 255)))
                r, g, b = (max(0, min(255, round(p[i]))) if a else 0 for i in range(3))
                pixels.extend((b, g, r, a))
                if a == 0:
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
