"""A town on a street grid: the streets, junction markings, pavement blocks
with buildings, parks, trees and street lights, the ground around it, and
optionally a ring road through open ground. It makes the meshes (cut into
square chunks, so the camera's view test leaves the far ones out), the
solid colliders, the lane geometry the level routes are planned on, and
the streets' centre lines the game finds its lanes on. A fence closes the
town where it meets the open ground (and runs along both sides of a ring
road), so every street ends at a fence or runs on into another.

Sizes follow our level notes: lanes 3.5 m, pavements 3 m with a 0.15 m
kerb, junction corners of 6 m radius, lights every 28 m with trees between,
buildings 8 to 40 m tall behind the pavement."""

import math
import random

from citykit import Mesh, box_collider, obj, rounded_rect, vec

LANE = 3.5
ROAD_HALF = LANE  # two lanes
PAVEMENT = 3.0
KERB = 0.15
CORNER = 6.0
CORRIDOR_HALF = ROAD_HALF + PAVEMENT
LIGHT_SPACING = 28.0
MARK_Y = 0.012
# The fence: its line this far out from the asphalt or pavement it closes;
# a rail on posts, and a solid as tall as the wall at the world's edge.
FENCE_GAP = 0.6
POST_SPACING = 4.0
POST_TOP = 1.05
RAILS = [(0.45, 0.62), (0.85, 1.0)]
FENCE_SOLID = (0.4, 1.2)  # thickness, height
# A street that ends at the fence ends this far short of it for the lanes:
# room for a car set down there.
STREET_END_ROOM = 4.0

MATERIALS = [
    "city_asphalt",
    "city_marking",
    "city_pavement",
    "city_kerb",
    "city_grass",
    "city_facade_brick",
    "city_facade_plaster",
    "city_facade_office",
    "city_facade_white",
    "city_roof",
    "city_trunk",
    "city_leaves",
    "city_pole",
    "city_lamp",
]
FACADES = ["city_facade_brick", "city_facade_plaster", "city_facade_office", "city_facade_white"]
FACADE_TILE = (4.0, 3.5)  # one window bay, one floor


class Town:
    def __init__(self, name, lines, outer_depth, ground_half, seed, parks=(), ring=None):
        """`lines`: street centre lines (the same across x and z); the
        outermost ones close the grid. `outer_depth`: metres of buildings
        beyond the outer streets. `ring`: half size of a ring road through the
        open ground round the town, joined to the grid by the middle streets."""
        self.name = name
        self.lines = list(lines)
        self.outer_depth = outer_depth
        self.ground_half = ground_half
        self.rng = random.Random(seed)
        self.parks = set(parks)
        self.ring = ring
        self.chunk = 120.0
        self.meshes = {}
        self.colliders = []
        self.streets = []  # ((x, z), (x, z)) centre lines, end to end

    # ------------------------------------------------------------ layout

    def extent(self):
        """Half the size of the asphalt square: out to the outer streets' far kerbs."""
        return self.lines[-1] + ROAD_HALF

    def town_half(self):
        """Half the size of the town, its outer row of buildings included."""
        return self.extent() + self.outer_depth

    def exits(self):
        """The streets that run on out of the town, to the ring road."""
        return self.middle_streets() if self.ring is not None else []

    def blocks(self):
        """(x0, z0, x1, z1, kind) of each block inside and round the grid."""
        # Blocks reach from kerb to kerb; their outer 3 m are the pavement.
        e = self.extent()
        spans = [(-e - self.outer_depth, -e)]
        spans += [(a + ROAD_HALF, b - ROAD_HALF) for a, b in zip(self.lines, self.lines[1:])]
        spans.append((e, e + self.outer_depth))
        out = []
        last = len(spans) - 1
        for i, (x0, x1) in enumerate(spans):
            for j, (z0, z1) in enumerate(spans):
                outer = i in (0, last) or j in (0, last)
                if x1 - x0 < 1 or z1 - z0 < 1:
                    continue
                if (i, j) in self.parks:
                    kind = "park"
                elif outer:
                    kind = "outer"
                else:
                    kind = "city"
                out.append((x0, z0, x1, z1, kind, (i, j)))
        return out

    def mesh_for(self, x, z):
        key = (math.floor(x / self.chunk), math.floor(z / self.chunk))
        if key not in self.meshes:
            self.meshes[key] = Mesh(MATERIALS)
        return self.meshes[key]

    def solid(self, name, lo, hi):
        size = (hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2])
        centre = ((hi[0] + lo[0]) / 2, (hi[1] + lo[1]) / 2, (hi[2] + lo[2]) / 2)
        self.colliders.append(obj(name, position=centre, components=[box_collider(size)]))

    # ------------------------------------------------------------ build

    def build(self):
        self.build_ground()
        self.build_roads()
        for x0, z0, x1, z1, kind, _ in self.blocks():
            self.build_block(x0, z0, x1, z1, kind)
        self.build_street_ends()
        if self.ring is not None:
            self.build_ring()
        self.build_town_edge()
        self.build_boundary()
        self.build_streets()
        return self

    def build_ground(self):
        """Grass round the town in chunk-sized tiles; inside it, asphalt only
        where the streets are. Nothing is drawn under the blocks, whose own
        tops and buildings cover them: each hidden layer would cost a
        software rasteriser its pixels again."""
        g = self.ground_half
        town = self.extent() + self.outer_depth
        step = self.chunk
        coords = sorted(set([-g, g, -town, town] + [k * step for k in range(int(-g // step), int(g // step) + 1)]))
        coords = [c for c in coords if -g <= c <= g]
        for x0, x1 in zip(coords, coords[1:]):
            for z0, z1 in zip(coords, coords[1:]):
                if -town <= x0 and x1 <= town and -town <= z0 and z1 <= town:
                    continue
                self.mesh_for((x0 + x1) / 2, (z0 + z1) / 2).flat("city_grass", x0, z0, x1, z1, 0.0)
        e = self.extent()
        for c in self.lines:
            self.road_strip(c, -e, e, along_z=True, y=0.0)
            self.road_strip(c, -e, e, along_z=False, y=0.0)
        # Each junction's square reaches into the blocks' rounded corners,
        # and no further than the town's edge.
        reach = ROAD_HALF + CORNER
        t = self.town_half()
        for x in self.lines:
            for z in self.lines:
                x0, z0 = (max(-t, v - reach) for v in (x, z))
                x1, z1 = (min(t, v + reach) for v in (x, z))
                self.mesh_for(x, z).flat("city_asphalt", x0, z0, x1, z1, 0.002)
        self.colliders.append(obj("Ground", position=(0, -1, 0), components=[box_collider((2 * g, 2, 2 * g))]))

    def build_roads(self):
        lo, hi = self.lines[0], self.lines[-1]
        for c in self.lines:
            for a, b in zip(self.lines, self.lines[1:]):
                self.street_markings(c, a, b, along_z=True)
                self.street_markings(c, a, b, along_z=False)
        for x in self.lines:
            for z in self.lines:
                inner = lo < x < hi and lo < z < hi
                if inner:
                    self.crossings(x, z)

    def street_markings(self, c, a, b, along_z):
        """Dashed centre line (3 m dash, 6 m gap) between junctions a and b on street c."""
        start, end = a + ROAD_HALF + CORNER + 3.5, b - ROAD_HALF - CORNER - 3.5
        length = end - start
        count = max(1, int((length + 6) // 9))
        used = count * 9 - 6
        s = start + (length - used) / 2
        for k in range(count):
            d0, d1 = s + 9 * k, s + 9 * k + 3
            if along_z:
                self.mesh_for(c, d0).flat("city_marking", c - 0.08, d0, c + 0.08, d1, MARK_Y)
            else:
                self.mesh_for(d0, c).flat("city_marking", d0, c - 0.08, d1, c + 0.08, MARK_Y)

    def crossings(self, x, z):
        """Zebra crossings and stop lines on the four arms of a junction."""
        m = self.mesh_for(x, z)
        near = ROAD_HALF + 1.0
        for sx, sz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            for k in range(6):
                off = -ROAD_HALF + 0.35 + k * 1.2
                if sx:
                    d = x + sx * near
                    m.flat("city_marking", min(d, d + sx * 3), z + off, max(d, d + sx * 3), z + off + 0.6, MARK_Y)
                else:
                    d = z + sz * near
                    m.flat("city_marking", x + off, min(d, d + sz * 3), x + off + 0.6, max(d, d + sz * 3), MARK_Y)
            # The stop line across the lane that comes in towards the junction.
            stop = near + 3.8
            # Coming in along -sx (or -sz), the driver's right is +sx in z (or -sz in x).
            if sx:
                d = x + sx * stop
                za, zb = (z, z + ROAD_HALF) if sx > 0 else (z - ROAD_HALF, z)
                m.flat("city_marking", min(d, d + sx * 0.3), za, max(d, d + sx * 0.3), zb, MARK_Y)
            else:
                d = z + sz * stop
                xa, xb = (x - ROAD_HALF, x) if sz > 0 else (x, x + ROAD_HALF)
                m.flat("city_marking", xa, min(d, d + sz * 0.3), xb, max(d, d + sz * 0.3), MARK_Y)

    # ------------------------------------------------------------ blocks

    def build_block(self, x0, z0, x1, z1, kind):
        m = self.mesh_for((x0 + x1) / 2, (z0 + z1) / 2)
        shape = rounded_rect(x0, z0, x1, z1, CORNER)
        top = "city_grass" if kind == "park" else "city_pavement"
        m.prism("city_kerb", shape, 0.0, KERB, top=None, cap=False)
        inset = PAVEMENT + 0.5
        if kind == "park":
            inner = rounded_rect(x0 + PAVEMENT, z0 + PAVEMENT, x1 - PAVEMENT, z1 - PAVEMENT, 0.0)
            m.prism("city_kerb", inner, KERB, KERB + 0.02, top=top)
            m.ring("city_pavement", shape, (x0 + PAVEMENT, z0 + PAVEMENT, x1 - PAVEMENT, z1 - PAVEMENT), KERB)
        else:
            # Only the pavement: the buildings stand edge to edge behind it.
            m.ring("city_pavement", shape, (x0 + inset, z0 + inset, x1 - inset, z1 - inset), KERB)
        # The kerb as the wheels feel it: the block less its corner squares.
        self.solid("Block", (x0 + CORNER, -0.5, z0), (x1 - CORNER, KERB, z1))
        self.solid("Block", (x0, -0.5, z0 + CORNER), (x0 + CORNER, KERB, z1 - CORNER))
        self.solid("Block", (x1 - CORNER, -0.5, z0 + CORNER), (x1, KERB, z1 - CORNER))
        self.street_furniture(x0, z0, x1, z1)
        if kind == "park":
            self.park(x0, z0, x1, z1)
        else:
            self.buildings(x0 + PAVEMENT + 0.5, z0 + PAVEMENT + 0.5, x1 - PAVEMENT - 0.5, z1 - PAVEMENT - 0.5, kind)

    def street_furniture(self, x0, z0, x1, z1):
        """Lights every 28 m along each kerb, a tree halfway between two."""
        inset = 0.7
        sides = [
            ((x0 + CORNER, z0 + inset), (x1 - CORNER, z0 + inset), (0, -1)),
            ((x1 - inset, z0 + CORNER), (x1 - inset, z1 - CORNER), (1, 0)),
            ((x1 - CORNER, z1 - inset), (x0 + CORNER, z1 - inset), (0, 1)),
            ((x0 + inset, z1 - CORNER), (x0 + inset, z0 + CORNER), (-1, 0)),
        ]
        for (ax, az), (bx, bz), facing in sides:
            length = math.dist((ax, az), (bx, bz))
            count = int(length // LIGHT_SPACING)
            if count < 1:
                continue
            pad = (length - (count - 1) * LIGHT_SPACING) / 2
            for k in range(count):
                t = (pad + k * LIGHT_SPACING) / length
                self.street_light(ax + (bx - ax) * t, az + (bz - az) * t, facing)
                if k + 1 < count:
                    t2 = (pad + (k + 0.5) * LIGHT_SPACING) / length
                    tx = ax + (bx - ax) * t2 - facing[0] * 0.6
                    tz = az + (bz - az) * t2 - facing[1] * 0.6
                    self.tree(tx, tz, KERB)

    def street_light(self, x, z, facing):
        m = self.mesh_for(x, z)
        m.box("city_pole", (x - 0.09, KERB, z - 0.09), (x + 0.09, 6.2, z + 0.09))
        ax, az = x + facing[0] * 1.4, z + facing[1] * 1.4
        m.box("city_pole", (min(x, ax) - 0.06, 6.05, min(z, az) - 0.06), (max(x, ax) + 0.06, 6.2, max(z, az) + 0.06))
        m.box("city_lamp", (ax - 0.25, 5.9, az - 0.25), (ax + 0.25, 6.05, az + 0.25), top="city_pole")
        self.solid("Light", (x - 0.12, KERB, z - 0.12), (x + 0.12, 6.2, z + 0.12))

    def tree(self, x, z, ground, size=1.0):
        m = self.mesh_for(x, z)
        s = size * self.rng.uniform(0.85, 1.2)
        m.box("city_trunk", (x - 0.14 * s, ground, z - 0.14 * s), (x + 0.14 * s, ground + 2.2 * s, z + 0.14 * s))
        m.crown("city_leaves", x, z, ground + 1.6 * s, ground + 5.6 * s, 1.7 * s)
        self.solid("Tree", (x - 0.2, ground, z - 0.2), (x + 0.2, ground + 2.2, z + 0.2))

    def buildings(self, x0, z0, x1, z1, kind):
        """Buildings round the block's edge, wall to wall, facing the streets;
        the yard they close in is never seen from the street."""
        w, d = x1 - x0, z1 - z0
        cols = max(1, round(w / 24))
        rows = max(1, round(d / 24))
        for i in range(cols):
            for j in range(rows):
                edge = i in (0, cols - 1) or j in (0, rows - 1)
                if not edge:
                    continue
                bx0 = x0 + w * i / cols
                bx1 = x0 + w * (i + 1) / cols
                bz0 = z0 + d * j / rows
                bz1 = z0 + d * (j + 1) / rows
                low, high = (8, 22) if kind == "outer" else (10, 40)
                self.building(bx0, bz0, bx1, bz1, self.rng.uniform(low, high))

    def building(self, x0, z0, x1, z1, height):
        floors = max(2, round(height / FACADE_TILE[1]))
        top = floors * FACADE_TILE[1]
        m = self.mesh_for((x0 + x1) / 2, (z0 + z1) / 2)
        facade = self.rng.choice(FACADES)
        m.box(facade, (x0, KERB, z0), (x1, top, z1), top="city_roof", wall_tile=FACADE_TILE)
        # A rooftop plant room on the larger roofs.
        if (x1 - x0) > 12 and (z1 - z0) > 12:
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            m.box("city_roof", (cx - 3, top, cz - 2.5), (cx + 3, top + 2.4, cz + 2.5))
        self.solid("Building", (x0, 0, z0), (x1, top, z1))

    def park(self, x0, z0, x1, z1):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        m = self.mesh_for(cx, cz)
        y = KERB + 0.02
        # Two paths across the lawn.
        m.flat("city_pavement", x0 + PAVEMENT, cz - 1.5, x1 - PAVEMENT, cz + 1.5, y + 0.01)
        m.flat("city_pavement", cx - 1.5, z0 + PAVEMENT, cx + 1.5, z1 - PAVEMENT, y + 0.01)
        for k in range(18):
            tx = self.rng.uniform(x0 + PAVEMENT + 3, x1 - PAVEMENT - 3)
            tz = self.rng.uniform(z0 + PAVEMENT + 3, z1 - PAVEMENT - 3)
            if abs(tx - cx) < 4 or abs(tz - cz) < 4:
                continue
            self.tree(tx, tz, y, size=1.3)

    # ------------------------------------------------------------ ring and edge

    def build_ring(self):
        """A ring road through open ground round the town; the grid's middle
        streets run out to it, and trees stand in the fields between. Both
        roads are fenced on both sides: the fields are to look at."""
        r = self.ring
        for side in (-1, 1):
            self.road_strip(side * r, -r - ROAD_HALF, r + ROAD_HALF, along_z=True)
            self.road_strip(side * r, -r - ROAD_HALF, r + ROAD_HALF, along_z=False)
        town = self.extent() + self.outer_depth
        for c in self.middle_streets():
            for side in (-1, 1):
                a, b = sorted((side * town, side * (r - ROAD_HALF)))
                self.road_strip(c, a, b, along_z=True)
                self.road_strip(c, a, b, along_z=False)
        for _ in range(90):
            x = self.rng.uniform(-r + 12, r - 12)
            z = self.rng.uniform(-r + 12, r - 12)
            near_road = min(abs(v - c) for v in (x, z) for c in self.middle_streets()) < 9
            if max(abs(x), abs(z)) < town + 8 or near_road:
                continue
            self.tree(x, z, 0.0, size=1.4)
        self.fence_ring()

    def fence_ring(self):
        """Fences along both sides of the ring road and of the roads out to it."""
        r = self.ring
        outer, inner = r + ROAD_HALF + FENCE_GAP, r - ROAD_HALF - FENCE_GAP
        town_line = self.town_half() + FENCE_GAP
        for side in (-1, 1):
            for along_x in (True, False):
                self.fence_round(side * outer, outer, along_x, [])
                self.fence_round(side * inner, inner, along_x, self.exits())
        for c in self.exits():
            for verge in (-1, 1):
                at = c + verge * (ROAD_HALF + FENCE_GAP)
                for side in (-1, 1):
                    a, b = sorted((side * town_line, side * inner))
                    # The road out runs along z on x = c and along x on z = c.
                    self.fence(at, a, b, along_x=False)
                    self.fence(at, a, b, along_x=True)

    def build_street_ends(self):
        """The streets run on across the outer row of buildings."""
        e = self.extent()
        for c in self.lines:
            for side in (-1, 1):
                a, b = sorted((side * e, side * (e + self.outer_depth)))
                self.road_strip(c, a, b, along_z=True)
                self.road_strip(c, a, b, along_z=False)

    def pieces(self, a, b):
        """The stretch from a to b cut at the chunk lines."""
        s = a
        while s < b:
            t = min(b, (math.floor(s / self.chunk) + 1) * self.chunk)
            yield s, t
            s = t

    def road_strip(self, c, a, b, along_z, y=0.006):
        """Asphalt for a road on centre line c from a to b, in pieces per chunk."""
        for s, t in self.pieces(a, b):
            if along_z:
                self.mesh_for(c, (s + t) / 2).flat("city_asphalt", c - ROAD_HALF, s, c + ROAD_HALF, t, y)
            else:
                self.mesh_for((s + t) / 2, c).flat("city_asphalt", s, c - ROAD_HALF, t, c + ROAD_HALF, y)

    def middle_streets(self):
        mid = len(self.lines) // 2
        return [self.lines[mid - 1], self.lines[mid]] if len(self.lines) % 2 == 0 else [self.lines[mid]]

    def build_town_edge(self):
        """The fence where the town meets the open ground, open only where a
        road runs on to the ring."""
        line = self.town_half() + FENCE_GAP
        for side in (-1, 1):
            for along_x in (True, False):
                self.fence_round(side * line, line, along_x, self.exits())

    def fence_round(self, at, half, along_x, openings):
        """One side of a fenced square: from -half to half on the line `at`,
        open for the roads on the centre lines `openings`."""
        gaps = sorted((c - ROAD_HALF - FENCE_GAP, c + ROAD_HALF + FENCE_GAP) for c in openings)
        ends = [-half] + [v for gap in gaps for v in gap] + [half]
        for a, b in zip(ends[::2], ends[1::2]):
            self.fence(at, a, b, along_x)

    def fence(self, at, a, b, along_x):
        """A rail on posts from a to b on the line `at` (z = at when it runs
        along x, x = at when along z), with one solid."""

        def corners(s, t, y0, y1, half):
            """A box from s to t along the line, y0 to y1 up, `half` either side."""
            if along_x:
                return (s, y0, at - half), (t, y1, at + half)
            return (at - half, y0, s), (at + half, y1, t)

        def draw(material, lo, hi):
            self.mesh_for((lo[0] + hi[0]) / 2, (lo[2] + hi[2]) / 2).box(material, lo, hi)

        count = max(1, round((b - a) / POST_SPACING))
        for k in range(count + 1):
            s = a + (b - a) * k / count
            draw("city_pole", *corners(s - 0.07, s + 0.07, 0, POST_TOP, 0.07))
        for s, t in self.pieces(a, b):
            for y0, y1 in RAILS:
                draw("city_kerb", *corners(s, t, y0, y1, 0.05))
        self.solid("Fence", *corners(a, b, 0, FENCE_SOLID[1], FENCE_SOLID[0] / 2))

    def build_streets(self):
        """The streets' centre lines for the game's lanes: each grid line
        across the town, ending short of the fence where it ends there, or
        out to the ring road where it runs on; and the ring's four sides."""
        end = max(self.lines[-1], self.town_half() - STREET_END_ROOM)
        for c in self.lines:
            reach = self.ring if c in self.exits() else end
            self.streets += [((c, -reach), (c, reach)), ((-reach, c), (reach, c))]
        if self.ring is not None:
            r = self.ring
            corners = [(-r, -r), (r, -r), (r, r), (-r, r)]
            self.streets += list(zip(corners, corners[1:] + corners[:1]))

    def road_network(self):
        """The fields of the game's RoadNetwork: the streets' centre lines on
        the road, a lane's middle half a lane right of one, and the roads
        with their pavements either side."""
        streets = [{"from": vec(a[0], 0, a[1]), "to": vec(b[0], 0, b[1])} for a, b in self.streets]
        return {"streets": streets, "lane_offset": LANE / 2, "half_width": CORRIDOR_HALF}

    def build_boundary(self):
        """A low wall round the ground's edge, so no car drives off the world."""
        g = self.ground_half
        walls = [((-g, -g - 1), (g, -g)), ((-g, g), (g, g + 1)), ((-g - 1, -g), (-g, g)), ((g, -g), (g + 1, g))]
        for (x0, z0), (x1, z1) in walls:
            self.solid("Edge", (x0, 0, z0), (x1, 1.2, z1))
            pieces = max(1, int(max(x1 - x0, z1 - z0) // self.chunk))
            for k in range(pieces):
                if x1 - x0 > z1 - z0:
                    a, b = x0 + (x1 - x0) * k / pieces, x0 + (x1 - x0) * (k + 1) / pieces
                    self.mesh_for((a + b) / 2, z0).box("city_kerb", (a, 0, z0), (b, 1.2, z1))
                else:
                    a, b = z0 + (z1 - z0) * k / pieces, z0 + (z1 - z0) * (k + 1) / pieces
                    self.mesh_for(x0, (a + b) / 2).box("city_kerb", (x0, 0, a), (x1, 1.2, b))
