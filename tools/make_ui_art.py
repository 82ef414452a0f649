#!/usr/bin/env python3
"""Makes the menu art in content/textures: backgrounds, mode cards, icons and
the white button and panel shapes that the UI tints with each Image's colour.

Standard library only. Shapes are signed distance functions (negative inside);
a pixel well inside or outside a shape is filled or skipped whole, and a pixel
on an edge is supersampled, which gives anti-aliased edges at little cost.
Gradients are drawn in flat bands: it is the look of the game and it keeps the
files small. The output is repeatable: run it again and the files are the same.

    python3 tools/make_ui_art.py            write the PNGs, their hashes in tools/make_ui_art.sha256
    python3 tools/make_ui_art.py --check    exit 1 if a PNG or a script differs from them
"""

import argparse
import hashlib
import math
import os
import struct
import sys
import zlib

# Distance (in pixels) past which a pixel centre is surely fully in or out.
EDGE = 0.75
# Samples per axis on edge pixels.
SUPERSAMPLE = 4
# Transparent pixels kept around shapes: a sampler that wraps reads these at
# the opposite edge instead of the far side of the shape.
MARGIN = 2


# ---------------------------------------------------------------- shapes
# A shape is (sd, bbox): sd(x, y) is the signed distance to its outline, or a
# bound that never overstates it, and bbox is (x0, y0, x1, y1).


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sd(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return (sd, (x0, y0, x1, y1))


def rect(x0, y0, x1, y1):
    return rounded_rect(x0, y0, x1, y1, 0)


def polygon(points):
    pts = [(float(x), float(y)) for x, y in points]
    edges = []
    for i, (vx, vy) in enumerate(pts):
        jx, jy = pts[i - 1]
        ex, ey = jx - vx, jy - vy
        edges.append((vx, vy, jx, jy, ex, ey, ex * ex + ey * ey))

    def sd(x, y):
        best = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        sign = 1.0
        for vx, vy, jx, jy, ex, ey, ee in edges:
            wx, wy = x - vx, y - vy
            t = min(max((wx * ex + wy * ey) / ee, 0.0), 1.0)
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1, c2, c3 = y >= vy, y < jy, ex * wy > ey * wx
            if (c1 and c2 and c3) or not (c1 or c2 or c3):
                sign = -sign
        return sign * math.sqrt(best)

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (sd, (min(xs), min(ys), max(xs), max(ys)))


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    dd = dx * dx + dy * dy or 1.0

    def sd(x, y):
        t = min(max(((x - ax) * dx + (y - ay) * dy) / dd, 0.0), 1.0)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return (sd, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def union(*shapes):
    fns = [s[0] for s in shapes]
    box = (
        min(s[1][0] for s in shapes),
        min(s[1][1] for s in shapes),
        max(s[1][2] for s in shapes),
        max(s[1][3] for s in shapes),
    )
    return (lambda x, y: min(f(x, y) for f in fns), box)


def intersect(a, b):
    fa, fb = a[0], b[0]
    box = (
        max(a[1][0], b[1][0]),
        max(a[1][1], b[1][1]),
        min(a[1][2], b[1][2]),
        min(a[1][3], b[1][3]),
    )
    return (lambda x, y: max(fa(x, y), fb(x, y)), box)


def subtract(a, b):
    fa, fb = a[0], b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y)), a[1])


def ring(cx, cy, outer, inner):
    return subtract(circle(cx, cy, outer), circle(cx, cy, inner))


def star(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * i / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def rotated_rect(cx, cy, length, width, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    corners = [
        (-length / 2, -width / 2),
        (length / 2, -width / 2),
        (length / 2, width / 2),
        (-length / 2, width / 2),
    ]
    return polygon([(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in corners])


# ---------------------------------------------------------------- paints


def shade(grey, alpha=1.0):
    return (grey, grey, grey, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def bands(y0, y1, top, bottom, count):
    """A vertical gradient from `top` at y0 to `bottom` at y1 in flat bands."""

    def paint(_x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        step = min(int(t * count), count - 1)
        return mix(top, bottom, step / (count - 1))

    return paint


# ---------------------------------------------------------------- canvas


class Canvas:
    def __init__(self, width, height, clear=(1.0, 1.0, 1.0, 0.0)):
        # Transparent pixels keep the colour of the art, so filtering at an
        # edge never bleeds a dark fringe into a tinted shape.
        self.width, self.height = width, height
        self.px = list(clear) * (width * height)

    def _runs(self, shape):
        """Yields (x, y, count, coverage) for the pixels the shape touches."""
        sd, (bx0, by0, bx1, by1) = shape
        x0, y0 = max(0, int(math.floor(bx0)) - 1), max(0, int(math.floor(by0)) - 1)
        x1, y1 = min(self.width - 1, int(math.ceil(bx1)) + 1), min(
            self.height - 1,
            int(math.ceil(by1)) + 1,
        )
        offsets = [(i + 0.5) / SUPERSAMPLE for i in range(SUPERSAMPLE)]
        samples = float(SUPERSAMPLE * SUPERSAMPLE)
        for py in range(y0, y1 + 1):
            cy = py + 0.5
            px = x0
            while px <= x1:
                d = sd(px + 0.5, cy)
                if d >= EDGE:
                    # Distances change by at most a pixel per pixel: skip
                    # every pixel that is surely outside.
                    px += int(d - EDGE) + 1
                    continue
                if d <= -EDGE:
                    n = min(int(-d - EDGE) + 1, x1 - px + 1)
                    yield px, py, n, 1.0
                    px += n
                    continue
                hits = sum(1 for oy in offsets for ox in offsets if sd(px + ox, py + oy) <= 0)
                if hits:
                    yield px, py, 1, hits / samples
                px += 1

    def fill(self, shape, paint):
        constant = not callable(paint)
        for px, py, n, cov in self._runs(shape):
            base = (py * self.width + px) * 4
            if constant and cov >= 1.0 and paint[3] >= 1.0:
                self.px[base : base + 4 * n] = list(paint) * n
                continue
            for k in range(n):
                colour = paint if constant else paint(px + k + 0.5, py + 0.5)
                self._blend(base + 4 * k, colour, cov)

    def _blend(self, i, colour, cov):
        sa = colour[3] * cov
        if sa <= 0.0:
            return
        p = self.px
        da = p[i + 3]
        out_a = sa + da * (1.0 - sa)
        keep = da * (1.0 - sa)
        for c in range(3):
            p[i + c] = (colour[c] * sa + p[i + c] * keep) / out_a
        p[i + 3] = out_a

    def clip(self, shape):
        """Keeps only what lies inside the shape (an alpha mask)."""
        inside = [0.0] * (self.width * self.height)
        for px, py, n, cov in self._runs(shape):
            base = py * self.width + px
            inside[base : base + n] = [cov] * n
        for i, cov in enumerate(inside):
            self.px[i * 4 + 3] *= cov

    def rgba_rows(self):
        w = self.width
        for y in range(self.height):
            row = self.px[y * w * 4 : (y + 1) * w * 4]
            yield bytes(255 if v >= 1.0 else 0 if v <= 0.0 else int(v * 255 + 0.5) for v in row)


# ---------------------------------------------------------------- PNG


# A filtered byte's cost: its distance from zero as a signed byte.
_FILTER_COST = bytes(b if b < 128 else 256 - b for b in range(256))


def _filtered_rows(canvas):
    """The scanlines with, per row, the cheapest of the None/Sub/Up filters."""
    out = bytearray()
    previous = bytes(canvas.width * 4)
    for row in canvas.rgba_rows():
        sub = bytes((a - b) & 0xFF for a, b in zip(row, bytes(4) + row[:-4]))
        up = bytes((a - b) & 0xFF for a, b in zip(row, previous))
        candidates = [(0, row), (1, sub), (2, up)]
        kind, data = min(candidates, key=lambda c: sum(c[1].translate(_FILTER_COST)))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I",
        zlib.crc32(kind + data) & 0xFFFFFFFF,
    )


def _header(canvas):
    return struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)


def png_bytes(canvas):
    return (
        b"\x89PNG\r\n\x1a\n"
        + _chunk(b"IHDR", _header(canvas))
        + _chunk(b"IDAT", zlib.compress(_filtered_rows(canvas), 9))
        + _chunk(b"IEND", b"")
    )


# ---------------------------------------------------------------- palette

WHITE = (1.0, 1.0, 1.0, 1.0)
NAVY = (0.10, 0.13, 0.22, 1.0)
ORANGE = (0.96, 0.58, 0.12, 1.0)
YELLOW = (1.0, 0.85, 0.25, 1.0)
ASPHALT = (0.28, 0.31, 0.37, 1.0)
RED = (0.90, 0.22, 0.20, 1.0)
GRASS = (0.47, 0.78, 0.35, 1.0)
GRASS_DARK = (0.36, 0.66, 0.30, 1.0)
HILL_FAR = (0.56, 0.80, 0.64, 1.0)
HILL_NEAR = (0.42, 0.72, 0.44, 1.0)


def darker(colour, amount):
    return (colour[0] * amount, colour[1] * amount, colour[2] * amount, colour[3])


# ---------------------------------------------------------------- scenery


def sky(c, top, horizon_colour, horizon_y, count=9):
    c.fill(rect(0, 0, c.width, horizon_y + 1), bands(0, horizon_y, top, horizon_colour, count))


def cloud(c, x, y, size, alpha=0.92):
    c.fill(
        union(
            circle(x, y, size * 0.55),
            circle(x + size * 0.6, y + size * 0.12, size * 0.42),
            circle(x - size * 0.6, y + size * 0.18, size * 0.36),
            rounded_rect(x - size * 0.95, y + size * 0.05, x + size, y + size * 0.55, size * 0.25),
        ),
        shade(1.0, alpha),
    )


def low_poly_hills(c, ridge, base_y, colour):
    """A hill range through the ridge points, each facet a slightly
    different shade, which reads as low-poly."""
    c.fill(polygon(ridge + [(ridge[-1][0], base_y), (ridge[0][0], base_y)]), colour)
    for i in range(len(ridge) - 1):
        (ax, ay), (bx, by) = ridge[i], ridge[i + 1]
        if ay < by:  # the slope that faces away from the sun is shaded
            continue
        c.fill(polygon([(ax, ay), (bx, by), ((ax + bx) / 2, base_y)]), darker(colour, 0.9))


def perspective_road(c, vanish_x, horizon_y, bottom_half_width, colour=ASPHALT, dashes=True):
    h = c.height
    c.fill(
        polygon(
            [
                (vanish_x - 6, horizon_y),
                (vanish_x + 6, horizon_y),
                (vanish_x + bottom_half_width, h),
                (vanish_x - bottom_half_width, h),
            ]
        ),
        colour,
    )
    for side in (-1, 1):
        c.fill(
            polygon(
                [
                    (vanish_x + side * 5, horizon_y),
                    (vanish_x + side * 6, horizon_y),
                    (vanish_x + side * bottom_half_width * 0.985, h),
                    (vanish_x + side * bottom_half_width * 0.94, h),
                ]
            ),
            shade(0.96),
        )
    if not dashes:
        return
    # Dashes of equal length on the road shrink with distance as 1/depth.
    depth = 1.0
    while depth < 14:
        near, far = 1.0 / depth, 1.0 / (depth + 0.55)
        y_near, y_far = horizon_y + (h - horizon_y) * near, horizon_y + (h - horizon_y) * far
        w_near, w_far = 0.035 * bottom_half_width * near, 0.035 * bottom_half_width * far
        c.fill(
            polygon([
                (vanish_x - w_far, y_far),
                (vanish_x + w_far, y_far),
                (vanish_x + w_near, y_near),
                (vanish_x - w_near, y_near),
            ]),
            YELLOW,
        )
        depth += 1.2


TREE_DAY = ((0.22, 0.58, 0.32, 1.0), (0.18, 0.50, 0.28, 1.0))
TREE_DUSK = ((0.14, 0.36, 0.34, 1.0), (0.11, 0.30, 0.30, 1.0))


def tree(c, x, ground_y, size, leaves=TREE_DAY):
    c.fill(
        rect(x - size * 0.07, ground_y - size * 0.35, x + size * 0.07, ground_y),
        (0.52, 0.36, 0.22, 1.0),
    )
    top, base = (x, ground_y - size * 1.2), ground_y - size * 0.3
    c.fill(polygon([top, (x + size * 0.38, base), (x - size * 0.38, base)]), leaves[0])
    c.fill(polygon([top, (x + size * 0.38, base), (x, base)]), leaves[1])


def ribbon(path, half_widths):
    """The two edges of a band along `path`, of the given half width at each
    point: a road that can bend and narrow."""
    left, right = [], []
    for i, (x, y) in enumerate(path):
        ax, ay = path[max(i - 1, 0)]
        bx, by = path[min(i + 1, len(path) - 1)]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * half_widths[i], dx / length * half_widths[i]
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return left, right


def car_rear(c, cx, bottom, width, colour=NAVY):
    """A car seen from behind, as a silhouette with its tail lights."""
    w, h = width, width * 0.5
    top = bottom - h
    c.fill(
        rounded_rect(cx - w * 0.56, bottom - h * 0.08, cx + w * 0.56, bottom + h * 0.1, h * 0.09),
        shade(0.0, 0.22),
    )
    for side in (-1, 1):
        c.fill(
            rounded_rect(
                cx + side * w * 0.36 - w * 0.1,
                bottom - h * 0.2,
                cx + side * w * 0.36 + w * 0.1,
                bottom + h * 0.04,
                h * 0.06,
            ),
            (0.05, 0.06, 0.09, 1.0),
        )
    c.fill(
        polygon([
            (cx - w * 0.34, top + h * 0.42),
            (cx + w * 0.34, top + h * 0.42),
            (cx + w * 0.25, top),
            (cx - w * 0.25, top),
        ]),
        colour,
    )
    c.fill(
        polygon([
            (cx - w * 0.28, top + h * 0.38),
            (cx + w * 0.28, top + h * 0.38),
            (cx + w * 0.21, top + h * 0.07),
            (cx - w * 0.21, top + h * 0.07),
        ]),
        (0.36, 0.50, 0.66, 1.0),
    )
    c.fill(rounded_rect(cx - w / 2, top + h * 0.36, cx + w / 2, bottom - h * 0.1, h * 0.14), colour)
    for side in (-1, 1):
        lx = cx + side * w * 0.36
        c.fill(
            rounded_rect(lx - w * 0.1, top + h * 0.48, lx + w * 0.1, top + h * 0.62, h * 0.05),
            RED,
        )
    c.fill(
        rounded_rect(cx - w * 0.12, top + h * 0.66, cx + w * 0.12, top + h * 0.78, h * 0.02),
        shade(0.92),
    )


def car_top(c, cx, cy, length, colour, angle=0.0):
    """A car seen from above, nose up, turned by `angle` radians."""
    w = length * 0.5
    ca, sa = math.cos(angle), math.sin(angle)

    def at(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    def box(x0, y0, x1, y1):
        return polygon([at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)])

    c.fill(box(-w / 2 - 2, -length / 2 + 4, w / 2 + 2, length / 2 - 4), shade(0.0, 0.2))
    c.fill(box(-w / 2, -length / 2 + 6, w / 2, length / 2 - 6), colour)
    c.fill(box(-w * 0.38, -length * 0.24, w * 0.38, -length * 0.08), (0.20, 0.26, 0.36, 1.0))
    c.fill(box(-w * 0.38, length * 0.18, w * 0.38, length * 0.3), (0.20, 0.26, 0.36, 1.0))
    c.fill(box(-w * 0.42, -length * 0.08, w * 0.42, length * 0.18), darker(colour, 0.9))


def game_emblem(c, cx, cy, r):
    """The game's emblem: a road running into a round orange badge."""
    c.fill(circle(cx, cy, r + 4), shade(0.0, 0.18))
    c.fill(circle(cx, cy, r), WHITE)
    inner = circle(cx, cy, r * 0.86)
    c.fill(inner, ORANGE)
    road = polygon([
        (cx - r * 0.06, cy - r * 0.62),
        (cx + r * 0.06, cy - r * 0.62),
        (cx + r * 0.7, cy + r),
        (cx - r * 0.7, cy + r),
    ])
    c.fill(intersect(road, inner), NAVY)
    for top, bottom in ((-0.5, -0.32), (-0.18, 0.08), (0.26, 0.7)):
        dash = polygon(
            [
                (cx - r * (0.02 + 0.02 * (top + 1)), cy + r * top),
                (cx + r * (0.02 + 0.02 * (top + 1)), cy + r * top),
                (cx + r * (0.02 + 0.02 * (bottom + 1)), cy + r * bottom),
                (cx - r * (0.02 + 0.02 * (bottom + 1)), cy + r * bottom),
            ]
        )
        c.fill(intersect(dash, inner), YELLOW)
    c.fill(star(cx, cy - r * 0.66, r * 0.14, r * 0.06), WHITE)


# ---------------------------------------------------------------- the art


def splash_background():
    c = Canvas(1024, 576, (0.2, 0.45, 0.8, 0.0))
    horizon = 318
    sky(c, (0.15, 0.40, 0.80, 1.0), (0.50, 0.77, 0.97, 1.0), horizon)
    c.fill(circle(820, 262, 96), (1.0, 0.90, 0.55, 0.35))
    c.fill(circle(820, 262, 66), (1.0, 0.87, 0.45, 1.0))
    cloud(c, 170, 120, 56)
    cloud(c, 880, 92, 40)
    cloud(c, 640, 250, 30, 0.8)
    low_poly_hills(
        c,
        [
            (0, 262),
            (120, 238),
            (230, 276),
            (360, 230),
            (470, 290),
            (600, 268),
            (720, 300),
            (860, 244),
            (1024, 272),
        ],
        horizon + 2,
        HILL_FAR,
    )
    low_poly_hills(
        c,
        [
            (0, 292),
            (90, 270),
            (200, 306),
            (300, 284),
            (420, 318),
            (640, 318),
            (760, 288),
            (900, 300),
            (1024, 280),
        ],
        horizon + 2,
        HILL_NEAR,
    )
    c.fill(rect(0, horizon, 1024, 576), bands(horizon, 576, GRASS, GRASS_DARK, 4))
    perspective_road(c, 512, horizon, 400)
    for x, y, s in (
        (120, 400, 70),
        (210, 356, 44),
        (880, 420, 80),
        (810, 360, 46),
        (300, 334, 26),
        (720, 334, 26),
    ):
        tree(c, x, y, s)
    car_rear(c, 600, 562, 150)
    game_emblem(c, 512, 78, 56)
    return c


def loading_background():
    # Evening colours: the loading texts are white and sit on this picture.
    c = Canvas(1024, 576, (0.2, 0.2, 0.45, 0.0))
    horizon = 232
    sky(c, (0.16, 0.18, 0.42, 1.0), (0.98, 0.60, 0.42, 1.0), horizon)
    c.fill(circle(512, horizon, 74), (1.0, 0.80, 0.52, 0.4))
    c.fill(circle(512, horizon, 50), (1.0, 0.82, 0.50, 1.0))
    cloud(c, 230, 80, 46, 0.35)
    cloud(c, 800, 120, 58, 0.35)
    low_poly_hills(
        c,
        [
            (0, 180),
            (140, 150),
            (260, 196),
            (380, 170),
            (470, 214),
            (560, 214),
            (660, 168),
            (800, 200),
            (920, 146),
            (1024, 176),
        ],
        horizon + 2,
        (0.56, 0.42, 0.66, 1.0),
    )
    low_poly_hills(
        c,
        [
            (0, 214),
            (110, 196),
            (250, 226),
            (420, 232),
            (600, 232),
            (760, 222),
            (880, 196),
            (1024, 210),
        ],
        horizon + 2,
        (0.36, 0.32, 0.56, 1.0),
    )
    c.fill(
        rect(0, horizon, 1024, 576),
        bands(horizon, 576, (0.20, 0.42, 0.40, 1.0), (0.13, 0.30, 0.30, 1.0), 5),
    )
    perspective_road(c, 512, horizon, 470, (0.20, 0.21, 0.28, 1.0))
    for x, y, s in (
        (90, 470, 110),
        (230, 330, 56),
        (330, 270, 28),
        (940, 500, 120),
        (800, 330, 56),
        (700, 270, 28),
    ):
        tree(c, x, y, s, TREE_DUSK)
    return c


CARD_W, CARD_H, CARD_R = 496, 320, 26


def card_canvas(top, bottom):
    c = Canvas(CARD_W, CARD_H, (top[0], top[1], top[2], 0.0))
    c.fill(rect(0, 0, CARD_W, CARD_H), bands(0, CARD_H * 0.75, top, bottom, 6))
    return c


def finish_card(c):
    c.clip(rounded_rect(MARGIN, MARGIN, CARD_W - MARGIN, CARD_H - MARGIN, CARD_R))
    return c


def card_driving_school():
    c = card_canvas((0.16, 0.55, 0.78, 1.0), (0.50, 0.82, 0.92, 1.0))
    cloud(c, 120, 36, 22)
    c.fill(rect(0, 246, CARD_W, CARD_H), GRASS)
    c.fill(rect(0, 262, CARD_W, 306), ASPHALT)
    for x in range(10, CARD_W, 64):
        c.fill(rect(x, 281, x + 34, 287), WHITE)
    # Traffic light, green lit.
    c.fill(rect(37, 150, 47, 264), shade(0.35))
    c.fill(rounded_rect(16, 60, 68, 164, 13), (0.14, 0.16, 0.21, 1.0))
    for y, lit in (
        (82, (0.45, 0.16, 0.16, 1.0)),
        (112, (0.50, 0.42, 0.14, 1.0)),
        (142, (0.30, 0.95, 0.45, 1.0)),
    ):
        c.fill(circle(42, y, 11), lit)
    c.fill(circle(42, 142, 16), (0.30, 0.95, 0.45, 0.25))
    # No-entry sign.
    c.fill(rect(449, 140, 459, 264), shade(0.35))
    c.fill(circle(454, 114, 34), WHITE)
    c.fill(circle(454, 114, 29), RED)
    c.fill(rounded_rect(436, 108, 472, 120, 3), WHITE)
    return finish_card(c)


def parking_sign(c, x, y, size):
    c.fill(rounded_rect(x, y, x + size, y + size, size * 0.18), (0.14, 0.40, 0.86, 1.0))
    c.fill(
        rounded_rect(
            x + size * 0.06,
            y + size * 0.06,
            x + size * 0.94,
            y + size * 0.94,
            size * 0.13,
        ),
        WHITE,
    )
    c.fill(
        rounded_rect(x + size * 0.1, y + size * 0.1, x + size * 0.9, y + size * 0.9, size * 0.1),
        (0.14, 0.40, 0.86, 1.0),
    )
    stroke = size * 0.13
    stem = rect(x + size * 0.3, y + size * 0.2, x + size * 0.3 + stroke, y + size * 0.8)
    bowl_outer = rounded_rect(
        x + size * 0.3,
        y + size * 0.2,
        x + size * 0.72,
        y + size * 0.58,
        size * 0.19,
    )
    bowl_inner = rounded_rect(
        x + size * 0.3 + stroke,
        y + size * 0.2 + stroke,
        x + size * 0.72 - stroke,
        y + size * 0.58 - stroke,
        size * 0.06,
    )
    c.fill(union(stem, subtract(bowl_outer, bowl_inner)), WHITE)


def card_parking():
    c = card_canvas((0.34, 0.36, 0.82, 1.0), (0.60, 0.64, 0.95, 1.0))
    c.fill(rect(0, 200, CARD_W, CARD_H), (0.33, 0.36, 0.42, 1.0))
    c.fill(rect(0, 200, CARD_W, 206), shade(0.85))
    for x in range(250, CARD_W + 60, 76):
        c.fill(polygon([(x, 214), (x + 5, 214), (x - 20, 312), (x - 25, 312)]), WHITE)
    c.fill(polygon([(326, 216), (402, 216), (377, 310), (301, 310)]), (1.0, 0.85, 0.25, 0.35))
    car_top(c, 282, 262, 86, (0.25, 0.62, 0.92, 1.0), -0.25)
    car_top(c, 358, 262, 86, ORANGE, -0.25)
    c.fill(rect(44, 120, 54, 300), shade(0.35))
    parking_sign(c, 14, 60, 70)
    return finish_card(c)


def card_city():
    c = card_canvas((0.20, 0.30, 0.66, 1.0), (0.52, 0.66, 0.94, 1.0))
    c.fill(circle(250, 34, 18), (1.0, 0.93, 0.72, 1.0))
    back = [
        (0, 150, 60),
        (50, 110, 56),
        (100, 170, 50),
        (350, 120, 54),
        (400, 90, 48),
        (444, 140, 52),
    ]
    for x, top, w in back:
        c.fill(rect(x, top, x + w, 270), (0.42, 0.50, 0.74, 1.0))
    front = [
        (-6, 130, 70, (0.96, 0.52, 0.40, 1.0)),
        (64, 176, 62, (1.0, 0.80, 0.30, 1.0)),
        (126, 210, 56, (0.30, 0.74, 0.70, 1.0)),
        (320, 200, 60, (0.30, 0.74, 0.70, 1.0)),
        (380, 172, 66, (0.96, 0.52, 0.40, 1.0)),
        (446, 118, 56, (1.0, 0.80, 0.30, 1.0)),
    ]
    for x, top, w, colour in front:
        c.fill(rect(x, top, x + w, 270), colour)
        c.fill(rect(x, top, x + w, top + 6), darker(colour, 0.85))
        for wy in range(top + 18, 252, 24):
            for wx in range(x + 10, x + w - 12, 18):
                c.fill(rect(wx, wy, wx + 9, wy + 12), (1.0, 0.97, 0.80, 0.9))
    c.fill(rect(0, 266, CARD_W, CARD_H), ASPHALT)
    c.fill(rect(0, 266, CARD_W, 272), shade(0.8))
    for x in range(14, CARD_W, 70):
        c.fill(rect(x, 292, x + 38, 298), YELLOW)
    return finish_card(c)


def card_free_roam():
    c = card_canvas((0.92, 0.45, 0.30, 1.0), (0.99, 0.78, 0.50, 1.0))
    c.fill(circle(446, 112, 34), (1.0, 0.95, 0.70, 1.0))
    low_poly_hills(
        c,
        [(0, 170), (80, 136), (170, 184), (260, 150), (350, 196), (430, 150), (496, 176)],
        330,
        (0.55, 0.74, 0.50, 1.0),
    )
    low_poly_hills(c, [(0, 226), (110, 200), (230, 232), (350, 206), (496, 236)], 330, HILL_NEAR)
    c.fill(rect(0, 262, CARD_W, CARD_H), GRASS)
    # A road winding from the front to the far hills, narrowing with distance.
    steps = [i / 23 for i in range(24)]
    path = [
        (248 + 220 * u * (1 - u) * math.sin(u * 6.0), 214 + 140 * (1 - u) ** 1.7) for u in steps
    ]
    half_widths = [3 + 56 * (1 - u) ** 1.7 for u in steps]
    left, right = ribbon(path, half_widths)
    # One shape made of every step, so steps show no seams and a tight bend
    # folds without a hole.
    steps_of_road = [
        polygon([left[i], left[i + 1], right[i + 1], right[i]]) for i in range(len(path) - 1)
    ]
    c.fill(union(*steps_of_road), ASPHALT)
    centre = ribbon(path, [w * 0.07 for w in half_widths])
    for i in range(0, len(path) - 1, 2):
        c.fill(polygon([centre[0][i], centre[0][i + 1], centre[1][i + 1], centre[1][i]]), YELLOW)
    tree(c, 70, 296, 70)
    tree(c, 440, 300, 80)
    return finish_card(c)


def icon_coin():
    c = Canvas(128, 128, (1.0, 0.80, 0.20, 0.0))
    c.fill(circle(64, 66, 60), (0.86, 0.52, 0.08, 1.0))
    c.fill(circle(64, 62, 58), (0.96, 0.66, 0.12, 1.0))
    c.fill(circle(64, 62, 50), (1.0, 0.80, 0.22, 1.0))
    c.fill(ring(64, 62, 42, 37), (0.94, 0.64, 0.12, 1.0))
    c.fill(star(64, 64, 25, 11), (1.0, 0.93, 0.55, 1.0))
    c.fill(capsule(36, 40, 46, 30, 4), (1.0, 0.95, 0.75, 0.8))
    return c


def icon_star():
    """A white star the Image tints: gold for a star earned, dim for one not."""
    c = Canvas(64, 64, (1.0, 1.0, 1.0, 0.0))
    c.fill(star(32, 34, 30, 12.5), WHITE)
    return c


def icon_token():
    """The shop's own currency: a blue-violet cut gem, so it never reads as
    the gold coin. Facets lit from the top left, as the coin's shine is."""
    c = Canvas(64, 64, (0.45, 0.40, 0.95, 0.0))
    girdle, table, point = 21, 8, (32, 56)
    left, right = (4, girdle), (60, girdle)
    table_left, table_right = (18, table), (46, table)
    c.fill(polygon([left, table_left, table_right, right, (32, 59)]), (0.22, 0.16, 0.52, 1.0))
    c.fill(polygon([left, table_left, table_right, right, point]), (0.36, 0.30, 0.84, 1.0))
    facets = [
        ([left, table_left, (24, girdle)], (0.54, 0.50, 0.98, 1.0)),
        ([table_left, table_right, (40, girdle), (24, girdle)], (0.72, 0.70, 1.0, 1.0)),
        ([table_right, right, (40, girdle)], (0.44, 0.38, 0.92, 1.0)),
        ([left, (24, girdle), point], (0.42, 0.36, 0.90, 1.0)),
        ([(24, girdle), (40, girdle), point], (0.52, 0.47, 0.97, 1.0)),
        ([(40, girdle), right, point], (0.30, 0.24, 0.72, 1.0)),
    ]
    for corners, colour in facets:
        c.fill(polygon(corners), colour)
    c.fill(capsule(22, 14, 30, 12, 2), (1.0, 1.0, 1.0, 0.75))
    c.fill(star(47, 27, 7, 1.8, 4), (1.0, 1.0, 1.0, 0.95))
    return c


def swatch():
    """A colour sample: white, for the UI to tint, with a rim that darkens
    in soft steps towards the edge so a pale colour still shows its outline."""
    c = Canvas(64, 64)
    for step, grey in enumerate((0.74, 0.82, 0.89, 0.95, 1.0)):
        inset = MARGIN + step * 1.25
        c.fill(rounded_rect(inset, inset, 64 - inset, 64 - inset, 12 - step * 1.25), shade(grey))
    return c


def contact_shadow():
    """The soft dark patch under a car, for renderers without shadow maps:
    white, its alpha fading out over the outer quarter (the material tints it)."""
    c = Canvas(64, 128)
    sd, _ = rounded_rect(4, 4, 60, 124, 14)
    fade = 16.0
    for y in range(c.height):
        for x in range(c.width):
            inside = min(max(-sd(x + 0.5, y + 0.5) / fade, 0.0), 1.0)
            c.px[(y * c.width + x) * 4 + 3] = inside * inside * (3 - 2 * inside)
    return c


def facade():
    """One window bay of one floor, tiled over the buildings' walls: white
    plaster (the material tints it) round a dark glazed window with a sill."""
    c = Canvas(64, 64, clear=(0.97, 0.97, 0.97, 1.0))
    c.fill(rect(0, 58, 64, 64), (0.86, 0.86, 0.86, 1.0))
    c.fill(rect(12, 12, 52, 50), (0.78, 0.78, 0.8, 1.0))
    glass = bands(14, 48, (0.34, 0.44, 0.56, 1.0), (0.16, 0.21, 0.28, 1.0), 5)
    c.fill(rect(14, 14, 50, 48), glass)
    c.fill(rect(31, 14, 33, 48), (0.78, 0.78, 0.8, 1.0))
    c.fill(rect(10, 48, 54, 52), (0.9, 0.9, 0.9, 1.0))
    return c


def road_arrow_ahead():
    """A lane arrow painted on the road, pointing along the lane."""
    c = Canvas(64, 128)
    c.fill(rect(24, 44, 40, 124), (1, 1, 1, 1))
    c.fill(polygon([(8, 48), (32, 4), (56, 48)]), (1, 1, 1, 1))
    return c


def road_arrow_turn():
    """A lane arrow that bends to the right: the coming turn."""
    c = Canvas(64, 128)
    c.fill(rect(14, 56, 30, 124), (1, 1, 1, 1))
    c.fill(rect(14, 40, 40, 56), (1, 1, 1, 1))
    c.fill(polygon([(38, 22), (62, 48), (38, 74)]), (1, 1, 1, 1))
    return c


def bay_chevrons():
    """Chevrons pointing along the picture's width (the scroller moves them
    that way), drawn into the parking bay so it leads the driver in."""
    c = Canvas(64, 64)
    c.fill(polygon([(8, 6), (30, 6), (56, 32), (30, 58), (8, 58), (34, 32)]), (1, 1, 1, 1))
    return c


# Segments of a seven-segment figure in a box of width 1 and height 2 (y
# down): a top, b top right, c bottom right, d bottom, e bottom left, f top
# left, g middle.
SEGMENTS = {
    "a": ((0, 0), (1, 0)),
    "b": ((1, 0), (1, 1)),
    "c": ((1, 1), (1, 2)),
    "d": ((0, 2), (1, 2)),
    "e": ((0, 1), (0, 2)),
    "f": ((0, 0), (0, 1)),
    "g": ((0, 1), (1, 1)),
}
GLYPHS = {"3": "abcdg", "0": "abcdef", "S": "afgcd", "O": "abcdef", "P": "abefg"}


def glyph(char, x, y, width, stroke):
    """A letter or figure drawn with round-ended strokes, `width` wide and
    twice as tall, its top left at (x, y)."""
    if char == "T":
        lines = [((0, 0), (1, 0)), ((0.5, 0), (0.5, 2))]
    else:
        lines = [SEGMENTS[s] for s in GLYPHS[char]]
    return union(*[capsule(x + ax * width, y + ay * width, x + bx * width, y + by * width, stroke / 2) for (ax, ay), (bx, by) in lines])


def sign_limit():
    """The round speed-limit sign with an empty face: the HUD writes the
    lesson's limit on it."""
    c = Canvas(128, 128)
    c.fill(circle(64, 64, 64 - MARGIN), RED)
    c.fill(circle(64, 64, 48), WHITE)
    return c


def sign_limit_30():
    """The round speed-limit sign: a red ring round a white face with 30."""
    c = sign_limit()
    figures = union(glyph("3", 30, 40, 24, 9), glyph("0", 74, 40, 24, 9))
    c.fill(figures, (0.08, 0.08, 0.08, 1.0))
    return c


def hud_arrow():
    """An indicator arrow of the dashboard, pointing left; the right one is
    the same turned round. White, to take the lit or dim colour."""
    c = Canvas(64, 64)
    c.fill(union(polygon([(4, 32), (32, 6), (32, 58)]), rect(30, 22, 60, 42)), WHITE)
    return c


def sign_stop():
    """The stop sign: a red octagon in a white rim with STOP across it."""
    c = Canvas(128, 128)
    octagon = [(64 + 62 * math.cos(math.radians(22.5 + 45 * k)), 64 + 62 * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)]
    inner = [(64 + 54 * math.cos(math.radians(22.5 + 45 * k)), 64 + 54 * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)]
    c.fill(polygon(octagon), WHITE)
    c.fill(polygon(inner), RED)
    letters = union(*[glyph(ch, 17 + 25 * k, 50, 17, 6) for k, ch in enumerate("STOP")])
    c.fill(letters, WHITE)
    return c


def icon_lock():
    """A level tile with a lock pressed into it; the tile is white to take the
    level button's colour, the lock a darker shade of it."""
    c = Canvas(128, 128)
    c.fill(rounded_rect(MARGIN, MARGIN, 128 - MARGIN, 128 - MARGIN, 26), WHITE)
    c.fill(
        subtract(rounded_rect(42, 22, 86, 76, 22), rounded_rect(52, 32, 76, 76, 12)),
        shade(0.78),
    )
    c.fill(rounded_rect(32, 56, 96, 106, 10), shade(0.78))
    c.fill(union(circle(64, 76, 7), rounded_rect(60, 76, 68, 94, 3)), WHITE)
    return c


def raised(width, height, radius, lip):
    """A white rounded shape with a darker lip along its bottom: the flat
    raised look of the game's buttons."""
    c = Canvas(width, height)
    c.fill(rounded_rect(MARGIN, MARGIN, width - MARGIN, height - MARGIN, radius), shade(0.8))
    c.fill(rounded_rect(MARGIN, MARGIN, width - MARGIN, height - MARGIN - lip, radius), WHITE)
    return c


GLYPH = shade(0.7)


def button():
    return raised(288, 72, 22, 6)


def button_square():
    return raised(128, 128, 28, 8)


def button_play():
    c = raised(360, 90, 28, 7)
    c.fill(circle(50, 41, 24), shade(0.86))
    c.fill(polygon([(42, 27), (42, 55), (64, 41)]), GLYPH)
    return c


def button_back():
    c = raised(360, 128, 44, 10)
    cy = 59
    c.fill(
        union(
            polygon([(34, cy), (66, cy - 30), (66, cy + 30)]),
            rounded_rect(58, cy - 11, 108, cy + 11, 5),
        ),
        GLYPH,
    )
    return c


def button_settings():
    c = raised(420, 108, 32, 8)
    cx, cy = 58, 50
    teeth = [rotated_rect(cx, cy, 64, 13, math.pi * i / 4) for i in range(4)]
    gear = subtract(union(circle(cx, cy, 24), *teeth), circle(cx, cy, 10))
    c.fill(gear, GLYPH)
    return c


def panel():
    c = Canvas(512, 288)
    c.fill(rounded_rect(MARGIN, MARGIN, 512 - MARGIN, 288 - MARGIN, 24), WHITE)
    return c


def pill():
    c = Canvas(256, 64)
    c.fill(rounded_rect(MARGIN, MARGIN, 256 - MARGIN, 64 - MARGIN, 30), WHITE)
    return c


def bar():
    c = Canvas(512, 32)
    c.fill(rounded_rect(MARGIN, MARGIN, 512 - MARGIN, 32 - MARGIN, 14), WHITE)
    return c


def steering_wheel():
    """The on-screen steering wheel, seen from the driver's seat: a dark
    grip round three spokes and a hub, with an orange band at the top of
    the rim so its turn shows at a glance."""
    size, c = 256, Canvas(256, 256)
    mid, outer, inner = size / 2, size / 2 - MARGIN, size / 2 - 30
    rim = ring(mid, mid, outer, inner)
    c.fill(rim, (0.16, 0.17, 0.2, 1.0))
    c.fill(ring(mid, mid, outer - 4, inner + 4), (0.24, 0.25, 0.29, 1.0))
    band = intersect(rim, rotated_rect(mid, MARGIN + 14, 26, 40, 0))
    c.fill(band, ORANGE)
    spoke = (0.62, 0.64, 0.68, 1.0)
    for end_x, end_y in ((mid - inner - 6, mid + 6), (mid + inner + 6, mid + 6), (mid, mid + inner + 6)):
        c.fill(capsule(mid, mid + 6, end_x, end_y, 13), spoke)
    c.fill(circle(mid, mid + 6, 40), (0.3, 0.31, 0.35, 1.0))
    c.fill(circle(mid, mid + 6, 30), (0.42, 0.44, 0.49, 1.0))
    c.fill(star(mid, mid + 6, 13, 6), ORANGE)
    return c


def tilt_phone():
    """A phone on its side, as the player holds it to steer by tilting, with
    a road on its screen: the tilt scheme's gauge leans it with the device."""
    c = Canvas(256, 128)
    c.fill(rounded_rect(MARGIN, MARGIN + 8, 256 - MARGIN, 120 - MARGIN, 22), (0.14, 0.15, 0.18, 1.0))
    screen = rounded_rect(30, 20, 226, 106, 8)
    c.fill(screen, GRASS)
    c.fill(intersect(screen, rect(30, 20, 226, 62)), (0.55, 0.76, 0.95, 1.0))
    c.fill(intersect(screen, polygon([(122, 62), (134, 62), (196, 106), (60, 106)])), ASPHALT)
    for top, bottom in ((66, 74), (82, 96)):
        c.fill(rect(127, top, 129, bottom), WHITE)
    c.fill(circle(16, 63, 5), (0.45, 0.47, 0.52, 1.0))
    return c


def badge():
    c = Canvas(128, 128)
    c.fill(circle(64, 64, 64 - MARGIN), WHITE)
    c.fill(ring(64, 64, 55, 51), shade(0.82))
    return c


ART = {
    "splash_background": splash_background,
    "loading_background": loading_background,
    "card_driving_school": card_driving_school,
    "card_parking": card_parking,
    "card_city": card_city,
    "card_free_roam": card_free_roam,
    "icon_coin": icon_coin,
    "icon_lock": icon_lock,
    "icon_token": icon_token,
    "icon_star": icon_star,
    "swatch": swatch,
    "contact_shadow": contact_shadow,
    "facade": facade,
    "bay_chevrons": bay_chevrons,
    "road_arrow_ahead": road_arrow_ahead,
    "road_arrow_turn": road_arrow_turn,
    "sign_limit": sign_limit,
    "sign_limit_30": sign_limit_30,
    "hud_arrow": hud_arrow,
    "sign_stop": sign_stop,
    "button": button,
    "button_square": button_square,
    "button_play": button_play,
    "button_back": button_back,
    "button_settings": button_settings,
    "panel": panel,
    "pill": pill,
    "bar": bar,
    "badge": badge,
    "steering_wheel": steering_wheel,
    "tilt_phone": tilt_phone,
}


def _sha256(path):
    try:
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()
    except OSError:
        return None


def _tool_sources(root):
    """The scripts of ours this run has loaded (the tool and the art modules it
    imports): what the pictures are made from."""
    tools = os.path.join(root, "tools")
    files = {
        os.path.realpath(m.__file__)
        for m in list(sys.modules.values())
        if getattr(m, "__file__", None)
    }
    return sorted(os.path.relpath(f, root) for f in files if os.path.dirname(f) == tools)


def _read_manifest(path):
    """The manifest's {path: hash}; empty if it is missing or unreadable."""
    entries = {}
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                digest, sep, name = line.rstrip("\n").partition("  ")
                if sep:
                    entries[name] = digest
    except OSError:
        pass
    return entries


def _manifest_lines(root, files):
    return "".join(f"{_sha256(os.path.join(root, f))}  {f}\n" for f in files)


def make_pictures(art, description, tool, out="content/textures"):
    """The command line of an art tool: writes the pictures of `art` (name ->
    function returning a Canvas) into the folder `out` (from the repository's
    root), or with --check only reports those that are missing or stale.
    Returns the exit status.

    Drawing every picture takes seconds, too slow for every test run, so a
    full run also writes tools/<tool>.sha256 (sha256sum's format): the hashes
    of the scripts the pictures are made from and of the pictures written.
    --check compares those hashes only: a script edited without running the
    tool again, or a picture edited by hand, is stale."""
    root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    out = os.path.join(root, out)
    manifest = os.path.join(root, os.path.splitext(tool)[0] + ".sha256")
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument(
        "--out",
        default=out,
        help="folder to write (elsewhere than the default, no manifest is written)",
    )
    parser.add_argument(
        "--check",
        action="store_true",
        help="only report PNGs that are missing or stale",
    )
    parser.add_argument("names", nargs="*", help="only these pictures (default: all)")
    args = parser.parse_args()

    unknown = [n for n in args.names if n not in art]
    if unknown:
        known = ", ".join(sorted(art))
        parser.error("unknown picture: " + ", ".join(unknown) + " (known: " + known + ")")
    committed = os.path.realpath(args.out) == os.path.realpath(out)
    if args.check and not committed:
        parser.error("--check compares the committed pictures: leave out --out")
    names = args.names or sorted(art)
    pictures = [os.path.relpath(os.path.join(out, n + ".png"), root) for n in names]
    if args.check:
        recorded = _read_manifest(manifest)
        stale = [
            f
            for f in _tool_sources(root) + pictures
            if f not in recorded or _sha256(os.path.join(root, f)) != recorded[f]
        ]
        if stale:
            print("out of date (run " + tool + "): " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        data = png_bytes(art[name]())
        path = os.path.join(args.out, name + ".png")
        with open(path, "wb") as f:
            f.write(data)
        print(f"{path}: {len(data)} bytes")
    if committed and not args.names:
        with open(manifest, "w", encoding="utf-8") as f:
            f.write(_manifest_lines(root, _tool_sources(root) + pictures))
        print(f"{manifest}: the hashes of the scripts and pictures")
    elif committed:
        print(f"{manifest} is left as it was: a run of every picture rewrites it")
    return 0


if __name__ == "__main__":
    sys.exit(make_pictures(ART, "Make the menu art PNGs.", "tools/make_ui_art.py"))
