#!/usr/bin/env python3
"""Makes the garage's art in content/textures: the body paint patterns, the
rim designs, the number plate backgrounds and the plain white body texture.

The paints are tiled over the car's body (one repeat per 2 m, see
tools/make_car_meshes.py) and shown untinted on a white body, so they carry
their own colours and wrap seamlessly: every shape that crosses an edge is
drawn again one tile over. The car is seen from a few metres away, so they
are bold shapes in few colours. The rims are grey metal that the rim colour
tints, the face of the rim filling the square's inscribed circle as the wheel
mesh maps it. Shapes, canvas and PNG writing are those of make_ui_art.py.

    python3 tools/make_car_art.py            write the PNGs, their hashes in tools/make_car_art.sha256
    python3 tools/make_car_art.py --check    exit 1 if a PNG or a script differs from them
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_ui_art import (  # noqa: E402
    Canvas,
    capsule,
    circle,
    intersect,
    make_pictures,
    rect,
    ring,
    rounded_rect,
    shade,
    star,
    subtract,
    union,
)

PAINT = 256
RIM = 128
PLATE_W, PLATE_H = 256, 64


# ---------------------------------------------------------------- shapes


def moved(shape, dx, dy):
    sd, (x0, y0, x1, y1) = shape
    return (lambda x, y: sd(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def grown(shape, by):
    """The shape's outline pushed out by `by` pixels (in, when negative)."""
    sd, (x0, y0, x1, y1) = shape
    return (lambda x, y: sd(x, y) - by, (x0 - by, y0 - by, x1 + by, y1 + by))


def fill_tiled(c, shape, paint):
    """Fills the shape and its copies one tile over in every direction, so
    the picture wraps without a seam."""
    x0, y0, x1, y1 = shape[1]
    for dy in (-c.height, 0, c.height):
        for dx in (-c.width, 0, c.width):
            if x1 + dx >= 0 and y1 + dy >= 0 and x0 + dx <= c.width and y0 + dy <= c.height:
                c.fill(moved(shape, dx, dy) if dx or dy else shape, paint)


def band_under(top, slope, bottom, width):
    """The region from the curve y = top(x) down to y = bottom, across
    [0, width]. `slope` bounds |top'|, which turns the vertical distance
    into one that never overstates the true distance."""
    scale = 1.0 / math.sqrt(1.0 + slope * slope)
    # Between two samples a pixel apart the curve rises by at most `slope`.
    lowest = min(top(x + 0.5) for x in range(width)) - slope

    def sd(x, y):
        return max((top(x) - y) * scale, y - bottom)

    return (sd, (0, lowest, width, bottom))


def around(cx, cy, count, one, reach, spread=0):
    """`count` copies of a shape turned about (cx, cy). `one` is the signed
    distance of a single copy in its own frame, pointing along +x from the
    centre. A pixel measures the copy of its own sector only: copies keep to
    their sectors beyond the hub, which covers the middle. Copies that lean
    into their neighbours' sectors give the `spread` of sectors they reach."""
    sector = 2 * math.pi / count

    def sd(x, y):
        dx, dy = x - cx, y - cy
        r, a = math.hypot(dx, dy), math.atan2(dy, dx)
        k = round(a / sector)
        best = math.inf
        for j in range(k - spread, k + spread + 1):
            t = a - j * sector
            best = min(best, one(r * math.cos(t), r * math.sin(t)))
        return best

    return (sd, (cx - reach, cy - reach, cx + reach, cy + reach))


def spoke(inner, outer, half_in, half_out, bend=0.0):
    """A spoke in its own frame (see `around`) from radius `inner` to `outer`,
    tapering from `half_in` to `half_out` across; its centre line turns by
    `bend` radians on the way out (a twisted spoke, a turbine blade)."""
    length = outer - inner
    taper = (half_out - half_in) / length
    # The across distance changes by at most this much per pixel; the centre
    # line's turn, bend * f^1.5 over f = 0..1, changes by 1.5 bend / length.
    steep = 1 + outer * 1.5 * abs(bend) / length + abs(taper)

    def sd(x, y):
        r = math.hypot(x, y)
        f = min(max((r - inner) / length, 0.0), 1.0)
        off = abs((math.atan2(y, x) - bend * f**1.5 + math.pi) % (2 * math.pi) - math.pi)
        across = r * math.sin(off) if off < math.pi / 2 else r
        return max((across - half_in - taper * (r - inner)) / steep, inner - r, r - outer)

    return (sd, (-outer, -outer, outer, outer))


def slanted(start, angle, length, half):
    """A straight bar leaving the point (start, 0) at `angle` to the radius."""
    ex, ey = start + length * math.cos(angle), length * math.sin(angle)
    return capsule(start, 0, ex, ey, half)


# ---------------------------------------------------------------- paints

WHITE = (0.96, 0.96, 0.96, 1.0)
BLACK = (0.08, 0.08, 0.09, 1.0)


def paint_canvas(colour):
    return Canvas(PAINT, PAINT, colour)


def paint_stripes():
    """Two white racing stripes on blue. The stripes run along u, so they run
    along the car; they sit either side of v = 0 (the tile's top and bottom
    edge), which the bonnet and roof put on the car's centre line."""
    c = paint_canvas((0.10, 0.30, 0.78, 1.0))
    gap, width = 6.4, 25.6  # 0.05 m off the centre line, 0.2 m wide
    c.fill(rect(0, gap, PAINT, gap + width), WHITE)
    c.fill(rect(0, PAINT - gap - width, PAINT, PAINT - gap), WHITE)
    return c


def blob(rng, cx, cy, radius, stretch):
    """A rounded, lumpy patch, `stretch` times wider than tall (camouflage
    along the car): a circle whose radius swells and dips with the angle."""
    a2, a3, a5 = rng.uniform(0.12, 0.24), rng.uniform(0.06, 0.14), 0.05
    p2, p3, p5 = (rng.uniform(0, 2 * math.pi) for _ in range(3))
    low, high = radius * (1 - a2 - a3 - a5), radius * (1 + a2 + a3 + a5)
    # How fast the edge's radius turns with the angle bounds how fast the
    # distance estimate changes: outside the patch (never nearer the centre
    # than `low`) and inside beyond low / 2; nearer, a point is deep inside.
    turn = radius * (2 * a2 + 3 * a3 + 5 * a5)
    steep_out = math.sqrt(1 + (turn / low) ** 2)
    steep_in = math.sqrt(1 + (2 * turn / low) ** 2)

    def sd(x, y):
        dx, dy = (x - cx) / stretch, y - cy
        r = math.hypot(dx, dy)
        if r < low / 2:
            return r - low
        t = math.atan2(dy, dx)
        d = r - radius * (1 + a2 * math.sin(2 * t + p2) + a3 * math.sin(3 * t + p3) + a5 * math.sin(5 * t + p5))
        return d / (steep_out if d > 0 else steep_in)

    return (sd, (cx - high * stretch, cy - high, cx + high * stretch, cy + high))


def paint_camo():
    """Woodland camouflage: brown, green and near-black patches on khaki."""
    c = paint_canvas((0.64, 0.60, 0.44, 1.0))
    rng = random.Random(11)
    layers = [
        ((0.44, 0.32, 0.20, 1.0), 7, (30, 40)),
        ((0.30, 0.38, 0.20, 1.0), 7, (28, 38)),
        ((0.13, 0.14, 0.11, 1.0), 6, (14, 20)),
    ]
    for colour, count, (small, large) in layers:
        # Patches on a jittered grid, so they spread over the tile without
        # piling up in one place.
        for i in range(count):
            cx = (i + rng.uniform(0.1, 0.9)) * PAINT / count
            cy = rng.uniform(0, PAINT)
            shape = blob(rng, cx, cy, rng.uniform(small, large), rng.uniform(1.2, 1.6))
            fill_tiled(c, shape, colour)
    return c


def flame_top(tongues, scale):
    """The top edge of a row of flame tongues, wrapping round the tile: each
    (centre, half width, height, lean) is pointed, its sides curving in, its
    tip pushed sideways by `lean` (a share of the half width). `scale`
    shrinks the tongues for the hotter flames inside them."""
    narrow = math.sqrt(scale)
    tongues = [(centre, half * narrow, height * scale, lean) for centre, half, height, lean in tongues]

    def top(x):
        highest = 0.0
        for centre, half, height, lean in tongues:
            d = (x - centre + PAINT / 2) % PAINT - PAINT / 2 - lean * half
            d /= half * (1 + lean) if d < 0 else half * (1 - lean)
            if abs(d) < 1:
                highest = max(highest, height * (1 - abs(d)) ** 1.4)
        return PAINT - highest

    slope = max(1.4 * height / (half * (1 - abs(lean))) for _, half, height, lean in tongues)
    return top, slope


def paint_flames():
    """Flames rising from the bottom of the body: red, orange and yellow
    tongues on black. They rise up, leaning either way in turn, so they read
    the same on both sides of the car, where the pattern runs opposite ways."""
    c = paint_canvas(BLACK)
    tongues = [
        (20, 46, 150, 0.3), (76, 30, 96, -0.35), (122, 44, 136, -0.25),
        (172, 32, 104, 0.35), (220, 42, 142, 0.2),
    ]
    # The base runs on past the tile's bottom and so reappears at its top.
    base = PAINT + 10
    for colour, scale in (
        ((0.84, 0.13, 0.08, 1.0), 1.0),
        ((0.98, 0.48, 0.08, 1.0), 0.7),
        ((1.0, 0.84, 0.24, 1.0), 0.42),
    ):
        top, slope = flame_top(tongues, scale)
        fill_tiled(c, band_under(top, slope, base, PAINT), colour)
    return c


def paint_checker():
    """A chequered flag: 8 x 8 squares, a quarter of a metre each."""
    c = paint_canvas(WHITE)
    side = PAINT // 8
    for j in range(8):
        for i in range(j % 2, 8, 2):
            c.fill(rect(i * side, j * side, (i + 1) * side, (j + 1) * side), BLACK)
    return c


def paint_carbon():
    """Carbon fibre, drawn large: a 2/2 twill of tows, each two cells long,
    shaded in flat bands across its width."""
    c = paint_canvas((0.06, 0.06, 0.07, 1.0))
    cell, cells = PAINT // 8, 8
    tones = (0.30, 0.23, 0.16)
    inset = 1.5
    half = cell / 2 - inset

    def across(axis, middle):
        """Lightest along the tow's middle line, darker towards its sides."""
        return lambda *p: shade(tones[min(int(abs(p[axis] - middle) / half * 3), 2)])

    for j in range(cells):
        for i in range(cells):
            x, y = i * cell, j * cell
            if (i + j) % 4 == 0:  # over two cells to the right
                tow = rounded_rect(x + inset, y + inset, x + 2 * cell - inset, y + cell - inset, 4)
                fill_tiled(c, tow, across(1, y + cell / 2))
            elif (i + j) % 4 == 2:  # over two cells down
                tow = rounded_rect(x + inset, y + inset, x + cell - inset, y + 2 * cell - inset, 4)
                fill_tiled(c, tow, across(0, x + cell / 2))
    return c


def paint_dots():
    """White polka dots on red, in staggered rows."""
    c = paint_canvas((0.84, 0.14, 0.18, 1.0))
    for j in range(8):
        for i in range(4):
            fill_tiled(c, circle(64 * i + 32 * (j % 2), 16 + 32 * j, 15), WHITE)
    return c


# ---------------------------------------------------------------- rims

RIM_C = RIM / 2
LIP = 56  # the lip's inner radius; the spokes run into it
METAL = shade(0.94)
METAL_EDGE = shade(0.76)
GAP = shade(0.14)
BARREL = shade(0.24)


def spokes(count, one, spread=0):
    return around(RIM_C, RIM_C, count, one[0], LIP + 2, spread)


def rim(metal, lugs=5, lug_phase=0.0):
    """A rim face: the dark barrel seen between the spokes, the metal shape
    given (bevelled by a darker edge), the lip round it and a hub with its
    lug nuts in the middle."""
    c = Canvas(RIM, RIM, (0.84, 0.84, 0.84, 1.0))
    c.fill(circle(RIM_C, RIM_C, LIP + 1), GAP)
    c.fill(ring(RIM_C, RIM_C, LIP + 1, LIP - 5), BARREL)
    c.fill(metal, METAL_EDGE)
    c.fill(grown(metal, -1.5), METAL)
    c.fill(ring(RIM_C, RIM_C, RIM_C + 2, LIP), shade(0.84))
    c.fill(ring(RIM_C, RIM_C, RIM_C - 3, RIM_C - 4.5), shade(0.97))
    c.fill(ring(RIM_C, RIM_C, LIP + 0.8, LIP), shade(0.62))
    c.fill(circle(RIM_C, RIM_C, 15), METAL_EDGE)
    c.fill(circle(RIM_C, RIM_C, 13.5), shade(0.9))
    for k in range(lugs):
        a = lug_phase + 2 * math.pi * (k + 0.5) / lugs
        c.fill(circle(RIM_C + 9 * math.cos(a), RIM_C + 9 * math.sin(a), 2.3), shade(0.34))
    c.fill(circle(RIM_C, RIM_C, 4.5), shade(0.98))
    return c


def rim_design_0():
    """The classic five spokes, widening towards the lip."""
    return rim(spokes(5, spoke(0, LIP + 2, 6.5, 10.5)))


def rim_design_1():
    """Three wide spokes."""
    return rim(spokes(3, spoke(0, LIP + 2, 10, 19)), lugs=3)


def rim_design_2():
    """Four spokes that flare out where they meet the lip."""
    flare = union(spoke(0, LIP + 2, 6, 6), spoke(36, LIP + 2, 6, 17))
    return rim(spokes(4, flare), lugs=4)


def rim_design_3():
    """Six straight spokes."""
    return rim(spokes(6, spoke(0, LIP + 2, 6.5, 6.5)), lugs=6)


def rim_design_4():
    """A disc with seven round-ended windows: seven spokes between them."""
    window = union(circle(42, 0, 10), spoke(22, 42, 3, 10))
    holes = spokes(7, window)
    return rim(subtract(circle(RIM_C, RIM_C, LIP + 2), holes), lugs=5)


def rim_design_5():
    """Eight spokes tied by a ring halfway out."""
    return rim(union(spokes(8, spoke(0, LIP + 2, 4, 5)), ring(RIM_C, RIM_C, 37, 32)), lugs=4)


def rim_design_6():
    """Nine spokes, turning a little as they run out."""
    return rim(spokes(9, spoke(0, LIP + 2, 5, 7, bend=0.25), spread=1))


def rim_design_7():
    """Ten thin spokes."""
    return rim(spokes(10, spoke(0, LIP + 2, 4, 4)))


def rim_design_8():
    """Five spokes, each splitting in two on its way out."""
    split = union(
        spoke(0, 28, 7, 6),
        capsule(24, -2, LIP + 2, -12, 4),
        capsule(24, 2, LIP + 2, 12, 4),
    )
    return rim(spokes(5, split))


def rim_design_9():
    """Six pairs of parallel spokes."""
    bar = spoke(0, LIP + 2, 3.2, 3.2)
    twin = union(moved(bar, 0, -5.5), moved(bar, 0, 5.5))
    return rim(spokes(6, twin, spread=1), lugs=6)


def rim_design_10():
    """A mesh: two rows of slim bars leaving the hub at opposite slants and
    crossing into diamonds."""
    length = LIP + 2 - 8
    lean = math.radians(48)
    bars = union(
        spokes(10, slanted(14, lean, length, 1.9), spread=1),
        spokes(10, slanted(14, -lean, length, 1.9), spread=1),
    )
    return rim(union(bars, ring(RIM_C, RIM_C, 19, 12)))


def rim_design_11():
    """A dish: a solid face with eight round holes near the lip and a
    pressed ring."""
    dish = subtract(circle(RIM_C, RIM_C, LIP + 2), spokes(8, circle(43, 0, 6.5)))
    c = rim(dish, lugs=4)
    c.fill(ring(RIM_C, RIM_C, 30, 27.5), shade(0.8))
    return c


def rim_design_12():
    """A five-pointed star whose points run into the lip."""
    return rim(star(RIM_C, RIM_C, LIP + 3, 22), lug_phase=-math.pi / 2)


def rim_design_13():
    """A turbine: fourteen curved blades."""
    return rim(spokes(14, spoke(14, LIP + 2, 1.5, 4.5, bend=0.75), spread=2), lugs=5)


# ---------------------------------------------------------------- plates


def plate(colour, border):
    """A plate's background inside a thin border; the letters come on top."""
    c = Canvas(PLATE_W, PLATE_H, colour)
    outer = rounded_rect(3, 3, PLATE_W - 3, PLATE_H - 3, 7)
    c.fill(subtract(outer, grown(outer, -2.5)), border)
    return c


def plate_white():
    c = plate((0.97, 0.97, 0.95, 1.0), (0.12, 0.12, 0.14, 1.0))
    band = intersect(rect(0, 0, 30, PLATE_H), rounded_rect(5, 5, PLATE_W - 5, PLATE_H - 5, 5))
    c.fill(band, (0.10, 0.26, 0.70, 1.0))
    return c


def plate_yellow():
    return plate((0.99, 0.80, 0.10, 1.0), (0.12, 0.12, 0.14, 1.0))


def new_texture():
    """The body texture of a car without a pattern: plain white, so the body
    shows its paint colour alone."""
    return Canvas(16, 16, (1.0, 1.0, 1.0, 1.0))


ART = {
    "NewTexture": new_texture,
    "paint_stripes": paint_stripes,
    "paint_camo": paint_camo,
    "paint_flames": paint_flames,
    "paint_checker": paint_checker,
    "paint_carbon": paint_carbon,
    "paint_dots": paint_dots,
    "plate_white": plate_white,
    "plate_yellow": plate_yellow,
}
RIMS = [
    rim_design_0, rim_design_1, rim_design_2, rim_design_3, rim_design_4, rim_design_5,
    rim_design_6, rim_design_7, rim_design_8, rim_design_9, rim_design_10, rim_design_11,
    rim_design_12, rim_design_13,
]
ART.update({"rim_design_%d" % n: design for n, design in enumerate(RIMS)})


if __name__ == "__main__":
    sys.exit(make_pictures(ART, "Make the garage's car art PNGs.", "tools/make_car_art.py"))
