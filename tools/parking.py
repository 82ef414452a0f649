"""The parking scene: a car park of painted bays in rows between aisles,
kerbed islands with trees, lights and a hedge that closes the rows' ends,
a service lane with bays along its kerb, buildings round it; and ten challenges of rising difficulty, each a
start, the obstacles (parked cars, cones and barriers tagged "Hurdle", each
with the hop it makes when hit) and the bay to park in. Each challenge also
gets a console drive from its start into its bay that touches nothing.

Sizes follow our level notes: bays 2.7 m x 5.8 m (the longest car is
5.28 m), aisles 7.5 m, bays along the lane 2.4 m x 7 m, cones 0.7 m,
barriers 1 m. Python standard library only."""

import math

from citykit import audio, box_collider, cube, heading_of, label, obj, rect, renderer, vec
from cars import CARS
from levelrig import CAMERA_DISTANCE, PARKED_PAINT, Style, barrier_parts, cone_renderer, guide_object, manager_fields, parked_car_parts, scene_rig, view_components
from route import arc, reverse_s
from town import KERB, Town

BAY_W, BAY_D = 2.7, 5.8
AISLE = 7.5
LANE_BAY_W, LANE_BAY_L = 2.4, 7.0
BAYS_PER_ROW = 27
ROW_X = BAY_W * BAYS_PER_ROW / 2  # rows reach from -ROW_X to ROW_X
ISLAND = 1.6
WEST_LANE = (-45.0, -37.5)
EAST_LANE = (37.5, 47.1)  # its east 2.4 m are the bays along the kerb
LOT_Z = (-30.0, 30.5)
LINE = 0.1
# The hedge along each island, between the back-to-back rows: taller than
# any car's sill, so no car noses over the island into the bay behind.
ISLAND_HEDGE = (0.9, 0.75)  # width, height

MATERIALS = {
    "lot_asphalt": {"color": [0.27, 0.28, 0.3, 1]},
    "lot_line": {"color": [0.95, 0.95, 0.92, 1]},
    "lot_bay_line": {"color": [0.98, 0.82, 0.2, 1]},
    "lot_hedge": {"color": [0.24, 0.45, 0.22, 1]},
}

PARKING = Style(
    control_op="ChangeControl",
    controls_field="rccanvas",
    hud_extra=[
        obj(
            "Hits",
            # Under the level's name, clear of the top banner.
            components=[rect((0.5, 1), at=(0, -195), size=(260, 60))],
            children=[
                label("Title", "HITS", rect((0, 0), (0.5, 1), size=(0, 0)), font=28, colour=(1, 0.85, 0.5, 1), align="middle_right"),
                label("Count", "", rect((0.5, 0), (1, 1), at=(12, 0), size=(0, 0)), font=36, align="middle_left"),
            ],
        )
    ],
    # High over the car, behind it: above the trees and lights of the islands.
    finish=((-2.5, 8.5, -9.0), (-3.5, 11.5, -13.0)),
    waiting=(-120, -120),
)


# ---------------------------------------------------------------- the lot


class Row:
    """Bays side by side along x. `entrance` is the z of their open end;
    `way` is +1 when they reach from it towards +z, -1 towards -z."""

    def __init__(self, entrance, way):
        self.entrance, self.way = entrance, way

    def back(self):
        return self.entrance + self.way * BAY_D

    def bay(self, i):
        x = -ROW_X + BAY_W * (i + 0.5)
        return Bay((x, self.entrance + self.way * BAY_D / 2), 0.0 if self.way > 0 else 180.0, BAY_W, BAY_D)


class Bay:
    """A bay by its centre and its heading: the way a car parked nose first
    faces."""

    def __init__(self, centre, heading, width, length):
        self.centre, self.heading, self.width, self.length = centre, heading, width, length

    def axes(self):
        h = math.radians(self.heading)
        u = (math.sin(h), math.cos(h))
        return u, (u[1], -u[0])

    def moved(self, along):
        """The same bay, its centre `along` metres towards its end."""
        return Bay(self.point(along), self.heading, self.width, self.length)

    def point(self, along=0.0, across=0.0):
        """A point of the ground: `along` metres from the centre towards the
        bay's end, `across` to the right of a car parked nose first."""
        u, r = self.axes()
        return (self.centre[0] + u[0] * along + r[0] * across, self.centre[1] + u[1] * along + r[1] * across)


def rows():
    z = LOT_Z[0] + BAY_D
    out = [Row(z, -1)]
    z += AISLE
    out.append(Row(z, 1))
    z += 2 * BAY_D + ISLAND
    out.append(Row(z, -1))
    z += AISLE
    out.append(Row(z, 1))
    z += 2 * BAY_D + ISLAND
    out.append(Row(z, -1))
    z += AISLE
    out.append(Row(z, 1))
    return out


ROWS = rows()


def lane_bay(j):
    """Bay j along the service lane's kerb, south to north, facing north."""
    x = EAST_LANE[1] - LANE_BAY_W / 2
    z = LOT_Z[0] + 2 + LANE_BAY_L * (j + 0.5)
    return Bay((x, z), 0.0, LANE_BAY_W, LANE_BAY_L)


class Lot(Town):
    """The car park as static meshes and solids, in the town's chunks."""

    def __init__(self):
        super().__init__("lot", [0.0], outer_depth=0, ground_half=150, seed=5)

    def mesh_for(self, x, z):
        mesh = super().mesh_for(x, z)
        for name in MATERIALS:
            if name not in mesh.faces:
                mesh.materials.append(name)
                mesh.faces[name] = []
        return mesh

    def solid(self, name, lo, hi):
        """A collider tagged by what it is, so a hit on it is told from a hit
        on an obstacle."""
        super().solid(name, lo, hi)
        self.colliders[-1]["tag"] = name

    def build(self):
        g = self.ground_half
        x0, x1 = WEST_LANE[0], EAST_LANE[1]
        z0, z1 = LOT_Z
        self.grass_round(x0 - 1.5, z0 - 1.5, x1 + 3, z1 + 1.5)
        self.flat_tiles("lot_asphalt", x0, z0, x1, z1, 0.0)
        self.colliders.append(obj("Ground", position=(0, -1, 0), components=[box_collider((2 * g, 2, 2 * g))]))
        for row in ROWS:
            self.row_lines(row)
        for k in (1, 3):
            self.island(ROWS[k].back(), ROWS[k + 1].back())
        self.lane_bays()
        self.edges(x0, z0, x1, z1)
        self.surroundings(x0, z0, x1, z1)
        self.build_boundary()
        return self

    def flat_tiles(self, material, x0, z0, x1, z1, y):
        """A rectangle cut at the chunk lines, so each piece lands in its chunk."""
        xs = self.cuts(x0, x1)
        zs = self.cuts(z0, z1)
        for a, b in zip(xs, xs[1:]):
            for c, d in zip(zs, zs[1:]):
                self.mesh_for((a + b) / 2, (c + d) / 2).flat(material, a, c, b, d, y)

    def cuts(self, lo, hi):
        inner = [k * self.chunk for k in range(math.floor(lo / self.chunk) + 1, math.ceil(hi / self.chunk))]
        return [lo] + inner + [hi]

    def grass_round(self, x0, z0, x1, z1):
        g = self.ground_half
        for a, c, b, d in ((-g, -g, g, z0), (-g, z1, g, g), (-g, z0, x0, z1), (x1, z0, g, z1)):
            self.flat_tiles("city_grass", a, c, b, d, 0.0)
        # The strip between the lot's edge and its hedge.
        self.flat_tiles("city_pavement", x0, z0, x1, LOT_Z[0], 0.004)
        self.flat_tiles("city_pavement", x0, LOT_Z[1], x1, z1, 0.004)
        self.flat_tiles("city_pavement", x0, LOT_Z[0], WEST_LANE[0], LOT_Z[1], 0.004)
        self.flat_tiles("city_pavement", EAST_LANE[1], LOT_Z[0], x1, LOT_Z[1], 0.004)

    def row_lines(self, row):
        y = 0.012
        back = row.back()
        lo, hi = min(row.entrance, back), max(row.entrance, back)
        for i in range(BAYS_PER_ROW + 1):
            x = -ROW_X + BAY_W * i
            self.mesh_for(x, (lo + hi) / 2).flat("lot_line", x - LINE / 2, lo, x + LINE / 2, hi, y)
        self.flat_tiles("lot_line", -ROW_X, back - LINE / 2, ROW_X, back + LINE / 2, y)

    def island(self, za, zb):
        """A kerbed strip of grass between two rows' ends, with a hedge down
        its middle that closes the rows' ends, a light every six bays and a
        tree between two."""
        lo, hi = min(za, zb), max(za, zb)
        for a, b in zip(self.cuts(-ROW_X, ROW_X), self.cuts(-ROW_X, ROW_X)[1:]):
            self.mesh_for((a + b) / 2, lo).box("city_kerb", (a, 0, lo), (b, KERB, hi), top="city_grass")
        self.solid("Island", (-ROW_X, 0, lo), (ROW_X, KERB, hi))
        mid = (lo + hi) / 2
        width, height = ISLAND_HEDGE
        self.hedge("Hedge", (-ROW_X, KERB, mid - width / 2), (ROW_X, height, mid + width / 2))
        for i in range(0, BAYS_PER_ROW + 1, 6):
            x = -ROW_X + BAY_W * i
            self.street_light(x, mid, (0, 1))
            if i + 3 <= BAYS_PER_ROW:
                self.tree(x + BAY_W * 3, mid, KERB)

    def lane_bays(self):
        y = 0.012
        x_in = EAST_LANE[1] - LANE_BAY_W
        z = LOT_Z[0] + 2
        count = int((LOT_Z[1] - 2 - z) // LANE_BAY_L)
        for j in range(count + 1):
            zj = z + LANE_BAY_L * j
            self.mesh_for(x_in, zj).flat("lot_bay_line", x_in, zj - LINE / 2, EAST_LANE[1], zj + LINE / 2, y)
        self.flat_tiles("lot_bay_line", x_in - LINE / 2, z, x_in + LINE / 2, z + LANE_BAY_L * count, y)

    def edges(self, x0, z0, x1, z1):
        """A hedge round the lot, a kerb and pavement along the lane's bays."""
        h = 1.2
        for name, lo, hi in (
            ("Hedge", (x0 - 1.5, 0, z0 - 1.5), (x1 + 3, h, z0 - 0.6)),
            ("Hedge", (x0 - 1.5, 0, z1 + 0.6), (x1 + 3, h, z1 + 1.5)),
            ("Hedge", (x0 - 1.5, 0, z0 - 1.5), (x0 - 0.6, h, z1 + 1.5)),
        ):
            self.hedge(name, lo, hi)
        # East: the lane's kerb, a pavement and the hedge behind it.
        for a, b in zip(self.cuts(z0, z1), self.cuts(z0, z1)[1:]):
            self.mesh_for(x1 + 1, (a + b) / 2).box("city_kerb", (x1, 0, a), (x1 + 2.2, KERB, b), top="city_pavement")
        self.solid("Kerb", (x1, 0, z0), (x1 + 2.2, KERB, z1))
        self.hedge("Hedge", (x1 + 2.2, 0, z0 - 1.5), (x1 + 3, h, z1 + 1.5))

    def hedge(self, name, lo, hi):
        x0, _, z0 = lo
        x1, top, z1 = hi
        along_x = x1 - x0 > z1 - z0
        cuts = self.cuts(x0, x1) if along_x else self.cuts(z0, z1)
        for a, b in zip(cuts, cuts[1:]):
            if along_x:
                self.mesh_for((a + b) / 2, z0).box("lot_hedge", (a, 0, z0), (b, top, z1))
            else:
                self.mesh_for(x0, (a + b) / 2).box("lot_hedge", (x0, 0, a), (x1, top, b))
        self.solid(name, lo, hi)

    def surroundings(self, x0, z0, x1, z1):
        """Shops to the north, offices to the south, a warehouse to the
        west and a terrace to the east, set back behind a verge."""
        self.building(-60, z1 + 10, -10, z1 + 34, 12)
        self.building(-10, z1 + 10, 45, z1 + 30, 8)
        self.building(-55, z0 - 36, -15, z0 - 12, 22)
        self.building(-15, z0 - 30, 25, z0 - 12, 15)
        self.building(25, z0 - 34, 60, z0 - 12, 28)
        self.building(x0 - 40, -40, x0 - 14, 30, 10)
        for k in range(4):
            self.building(x1 + 14, -40 + 20 * k, x1 + 30, -22 + 20 * k, 9 + 4 * (k % 2))
        for k in range(9):
            self.tree(x0 - 6, z0 + 4 + 7 * k, 0.0)
            self.tree(-40 + 10 * k, z1 + 5, 0.0)


# ---------------------------------------------------------------- obstacles


def hurdle(path, name, position, heading, size, centre, parts, hop):
    """An obstacle: its collider, the tag the parking rule counts, and a
    tween, off until the obstacle is hit, that makes its model hop."""
    model = path + "/" + name + "/Model"
    tween = {"type": "Tween", "enabled": False, "fields": {"property": "position", "target": model, "from": vec(0, hop, 0), "to": vec(0, 0, 0), "duration": 0.7, "ease": "out_bounce"}}
    return obj(
        name,
        tag="Hurdle",
        position=position,
        rotation=(0, heading, 0),
        components=[box_collider(size, center=centre), tween],
        children=[obj("Model", children=parts)],
    )


class Obstacles:
    """The obstacles of one challenge, named in order under one object."""

    def __init__(self, path):
        self.path = path + "/Obstacles"
        self.items = []

    def add(self, kind, position, heading, size, centre, parts, hop):
        name = "%s%d" % (kind, len(self.items))
        self.items.append(hurdle(self.path, name, position, heading, size, centre, parts, hop))

    def car(self, bay, model, paint):
        car = CARS[model]
        sx, sy, sz = car["size"]
        x, z = bay.centre
        self.add("Car", (x, car["rest"], z), bay.heading, (sx, sy, sz), (0, car["centre_y"], 0), parked_car_parts(model, PARKED_PAINT[paint % 4]), 0.12)

    def cone(self, p):
        self.add("Cone", (p[0], 0, p[1]), 0, (0.34, 0.7, 0.34), (0, 0.35, 0), [obj("Mesh", components=[cone_renderer()])], 0.3)

    def barrier(self, p, heading):
        self.add("Barrier", (p[0], 0, p[1]), heading, (3.0, 1.0, 0.5), (0, 0.5, 0), barrier_parts(), 0.2)

    def root(self):
        return obj("Obstacles", children=self.items)


def park_zone(bay):
    """The challenge's bay: the zone, whose first child is the target (the
    whole bay, shown while the challenge runs) and whose next two are the
    success markers; the zone carries the success sound. The zone's box is
    the bay, armed by its ParkingBay only while the car stands within the
    bay's lines: a car half in, in the next bay or across the aisle has not
    entered it."""
    return obj(
        "Park",
        tag="park",
        position=(bay.centre[0], 1.5, bay.centre[1]),
        rotation=(0, bay.heading, 0),
        components=[box_collider((bay.width, 3, bay.length), trigger=True), {"type": "ParkingBay"}, audio("success")],
        children=[
            obj("Target", position=(0, -0.7, 0), scale=(bay.width - 0.2, 1.6, bay.length - 0.2), components=[renderer("cube", "bay_target")]),
            obj("Success", active=False, position=(0, 1.0, 0), scale=(bay.width, 5, bay.length), components=[renderer("cube", "bay_success")]),
            obj("Glow", active=False, position=(0, -1.48, 0), scale=(bay.width * 0.1, 1, bay.length * 0.1), components=[renderer("plane", "bay_success")]),
        ],
    )


# ---------------------------------------------------------------- challenges


class Challenge:
    """A start (point and heading), the bay and the obstacles; `moves`
    lists the console's drive from the start into the bay."""

    def __init__(self, index, title, bay, car):
        self.index, self.title = index, title
        self.bay, self.car = bay, car
        self.start, self.heading = None, None
        self.obstacles = Obstacles("/Levels/Level%d" % index)
        self.moves = []

    def begin(self, point, heading):
        # The driving camera behind the car must be over the lot, not in its hedge.
        h = math.radians(heading)
        behind = (point[0] - CAMERA_DISTANCE * math.sin(h), point[1] - CAMERA_DISTANCE * math.cos(h))
        inside = WEST_LANE[0] + 0.5 <= behind[0] <= EAST_LANE[1] - 0.5 and LOT_Z[0] + 0.5 <= behind[1] <= LOT_Z[1] - 0.5
        assert inside, "challenge %d starts too close to the lot's edge" % self.index
        self.start, self.heading = point, heading

    def to(self, p, kmh):
        self.moves.append("drive to %.2f %.2f %d" % (p[0], p[1], kmh))

    def brake(self, seconds=1.0):
        self.moves.append("drive brake %g" % seconds)

    def into_bay(self, kmh, reverse=False):
        """The last move: along the bay's axis, aiming past its end, so the
        car goes on until it stands in the bay and freezes."""
        self.to(self.bay.point(self.bay.length / 2 + 3.0), -kmh if reverse else kmh)

    def root(self):
        return obj("Level%d" % self.index, active=False, children=[self.obstacles.root(), park_zone(self.bay)])


def opposite(bay):
    """The bay across the aisle on the same axis, facing the other way."""
    return Bay(bay.point(-BAY_D - AISLE), (bay.heading + 180) % 360, bay.width, bay.length)


def straight_in(c, ahead=2.0, kmh=8):
    """From the bay across the aisle, straight over it into the bay. The
    car starts `ahead` metres on from the middle of that bay, so the
    driving camera behind it looks over the island's hedge, not into it."""
    start = c.bay.point(-BAY_D - AISLE + ahead)
    c.begin(start, c.bay.heading)
    c.into_bay(kmh)


# A turn off the aisle into a bay: along the aisle's far side, then a
# quarter circle onto the bay's axis ending this far into the bay.
TURN_END = 1.0
FAR_SIDE = 1.2  # metres of the aisle left on the far side


def turn_into(c, bay, side, run_up):
    """Sets the start and adds the moves up to the end of the turn into
    `bay`, coming along the aisle from its left (side -1) or right (+1)."""
    far = -(BAY_D / 2 + AISLE - FAR_SIDE)
    end = -BAY_D / 2 + TURN_END
    radius = end - far
    u, r = bay.axes()
    c.begin(bay.point(far, side * (radius + run_up)), heading_of(-side * r[0], -side * r[1]))
    c.to(bay.point(far, side * (radius + 1.0)), 12)
    # The centre of the turn is on the bay's entrance side of the aisle.
    for along, across in arc((end, side * radius), radius, 180, 180 + side * 90, 3):
        c.to(bay.point(along, across), 6)


def turn_in(c, side, run_up=20.0):
    """Along the aisle, then a turn into the bay."""
    turn_into(c, c.bay, side, run_up)
    c.into_bay(5)


def reverse_in(c, side, run_up=20.0):
    """Along the aisle, nose first into the empty bay across from the bay,
    then straight back over the aisle into it."""
    across = opposite(c.bay)
    turn_into(c, across, side, run_up)
    c.to(across.point(1.5), 4)
    c.brake()
    c.into_bay(5, reverse=True)


def parallel_in(c, run_up=18.0):
    """Up the lane past the gap, then back into it in an S of two arcs:
    the tail towards the kerb first, then straight along it."""
    bay = c.bay
    (stop, passing), s = reverse_s(bay.width)
    c.begin(bay.point(stop - run_up, passing), bay.heading)
    c.to(bay.point(stop, passing), 8)
    c.brake()
    for along, across in s:
        c.to(bay.point(along, across), -4)
    c.to(bay.point(-bay.length / 2 - 3.0, 0.0), -3)


def challenges():
    out = []
    # 0: across the aisle into the open bay straight ahead.
    row = ROWS[5]
    c = Challenge(0, "Straight in", row.bay(4), 0)
    straight_in(c)
    for off in (-2, 2):
        c.obstacles.car(row.bay(4 + off), off % 5, off)
    for side in (-1, 1):
        c.obstacles.cone(row.bay(4 + side).point(-BAY_D / 2 + 0.6))
    out.append(c)

    # 1: down the aisle and left into an open bay.
    row = ROWS[3]
    c = Challenge(1, "Turn in", row.bay(10), 1)
    turn_in(c, -1)
    for n, off in enumerate((-2, 2, 4)):
        c.obstacles.car(row.bay(10 + off), (n + 2) % 5, n)
    c.obstacles.car(ROWS[2].bay(6), 3, 1)
    out.append(c)

    # 2: right into a bay beside a parked car.
    row = ROWS[1]
    c = Challenge(2, "Beside a car", row.bay(18), 2)
    turn_in(c, 1, run_up=12.0)
    # The parked car is on the far side of the turn, clear of the corner cut.
    for n, off in enumerate((-1, 2, -3)):
        c.obstacles.car(row.bay(18 + off), (n + 3) % 5, n + 1)
    # Barriers close the aisle past the bay.
    for across in (-1.9, 1.9):
        c.obstacles.barrier(c.bay.point(-BAY_D / 2 - AISLE / 2 + across, -6.0), c.bay.heading + 90)
    out.append(c)

    # 3: down a lane of cones, then left into a bay beside a parked car.
    row = ROWS[4]
    c = Challenge(3, "Cone lane", row.bay(12), 3)
    turn_in(c, -1, run_up=30.0)
    x0, z_line = c.start[0], c.start[1]
    for k in range(6):
        x = x0 - 3.0 - 3.5 * k
        c.obstacles.cone((x, z_line - 2.2))
        c.obstacles.cone((x, z_line + 1.4))
    for n, off in enumerate((-1, 3)):
        c.obstacles.car(row.bay(12 + off), (n + 1) % 5, n + 3)
    out.append(c)

    # 4: back into an open bay.
    row = ROWS[0]
    c = Challenge(4, "Back in", row.bay(8), 4)
    reverse_in(c, -1, run_up=12.0)
    for n, off in enumerate((-2, 2)):
        c.obstacles.car(row.bay(8 + off), n, n + 2)
    out.append(c)

    # 5: straight in between two parked cars.
    row = ROWS[2]
    c = Challenge(5, "Between two", row.bay(20), 0)
    straight_in(c)
    for n, off in enumerate((-1, 1, 3, -4)):
        c.obstacles.car(row.bay(20 + off), (n + 1) % 5, n)
    across = ROWS[3]
    for off in (-1, 1):
        c.obstacles.cone(across.bay(20 + off).point(-BAY_D / 2 + 0.6))
    # A gate of barriers over the aisle, 1 m clear of the car each side.
    for side in (-1, 1):
        c.obstacles.barrier(c.bay.point(-BAY_D / 2 - AISLE / 2, side * 2.2), c.bay.heading + 90)
    out.append(c)

    # 6: back in between two parked cars.
    row = ROWS[5]
    c = Challenge(6, "Back between two", row.bay(14), 1)
    reverse_in(c, -1)
    for n, off in enumerate((-1, 1, -3, 2)):
        c.obstacles.car(row.bay(14 + off), (n + 2) % 5, n + 1)
    out.append(c)

    # 7: parallel into a gap along the lane's kerb, with room to spare.
    c = Challenge(7, "Along the kerb", lane_bay(2), 2)
    parallel_in(c)
    for n, j in enumerate((1, 4, 6)):
        c.obstacles.car(lane_bay(j), (n + 1) % 5, n)
    out.append(c)

    # 8: parallel close behind a parked car, past a line of cones that
    # narrows the lane.
    c = Challenge(8, "Close along the kerb", lane_bay(4), 3)
    parallel_in(c)
    # Moved up to its bay's line: 0.4 m behind the parked car's tail.
    c.obstacles.car(lane_bay(3).moved(LANE_BAY_L / 2 - CARS[1]["size"][2] / 2), 1, 1)
    for n, j in enumerate((6, 1)):
        c.obstacles.car(lane_bay(j), (0, 3)[n], n + 2)
    # Along the way up; where the car swings its nose out the lane is clear.
    for k in range(4):
        c.obstacles.cone(c.bay.point(-14 + 4.0 * k, -(c.bay.width / 2 + 3.1)))
    out.append(c)

    # 9: back into a tight bay: cars both sides and across the aisle, cones
    # along it.
    row = ROWS[2]
    c = Challenge(9, "Tight back in", row.bay(6), 4)
    reverse_in(c, -1, run_up=10.0)
    for n, off in enumerate((-1, 1, -2, 2, 4)):
        c.obstacles.car(row.bay(6 + off), (n + 4) % 5, n + 2)
    across = ROWS[3]
    for n, off in enumerate((-2, 2, 3)):
        c.obstacles.car(across.bay(6 + off), n % 5, n)
    for k in range(4):
        c.obstacles.cone(across.bay(6 - 4 - k).point(-BAY_D / 2 - 0.5))
    out.append(c)
    return out


# ---------------------------------------------------------------- scene and drives


def parking_scene(lot_objects, colliders, levels, starts):
    fields = manager_fields(len(levels), PARKING)
    for key in ("cps", "blackpanel"):
        fields.pop(key)
    fields.update({"hit": "hit", "hit2": "hit2", "collisionText": "/Canvas/HUD/Hits/Count#Text", "maxCollisions": 4})
    components = [{"type": "Parking_Manager", "fields": fields}, {"type": "AudioSource", "fields": {"play_on_awake": False}}]
    manager = obj("Manager", components=components + view_components())
    scene = scene_rig(manager, "Parking_Manager", starts, levels, lot_objects, colliders, PARKING)
    scene["objects"].insert(-1, guide_object(["/Levels/Level%d" % k for k in range(len(levels))]))
    return scene


def start_object(c):
    return obj("Start%d" % c.index, position=(c.start[0], 0.45, c.start[1]), rotation=(0, c.heading, 0))


def drive_script(tool, c):
    lines = [
        "# Made by %s: a console drive of parking challenge %d (%s) with car %d," % (tool, c.index, c.title, c.car),
        "# from its start into its bay without touching an obstacle.",
        "pref int UserMoney 1000",
        "pref int TotalScore 50",
        "pref int CurrentLevelParkingMode %d" % c.index,
        "pref int UnlockLevelParkingMode %d" % c.index,
        "set PlayerSelectionController::currentPlayer %d" % c.car,
        "load Parking",
        "expect obj(/Canvas/HUD/Hits/Count).component[Text].text == \"1/4\"",
        "run 1",
    ]
    lines += c.moves
    lines += [
        "expect Parking_Manager.collisionCount == 1",
        "expect obj(/Levels/Level%d/Park/Success).active == true" % c.index,
        "expect obj(/Levels/Level%d/Park/Target).active == false" % c.index,
        "expect RigidBody@/Cars/Car%d.frozen == true" % c.car,
        "run 11",
        "expect pref.int(UserMoney) == 1800",
        "expect pref.int(TotalScore) == 150",
        "expect pref.int(UnlockLevelParkingMode) == %d" % (c.index + 1),
        "expect obj(/Canvas/Complete).active == true",
        "expect obj(/Canvas/Fail).active == false",
        "expect obj(/Canvas/Complete/Next).active == %s" % ("false" if c.index == 9 else "true"),
    ]
    return "\n".join(lines) + "\n"


def build(out, tool, town_meshes):
    for name, fields in MATERIALS.items():
        out.json("content/materials/%s.json" % name, fields)
    lot = Lot().build()
    cs = challenges()
    scene = parking_scene(town_meshes(out, lot), lot.colliders, [c.root() for c in cs], [start_object(c) for c in cs])
    out.json("content/scenes/Parking.json", scene)
    for c in cs:
        out.text("tests/scenarios/parking_challenge%d_drive.qa" % c.index, drive_script(tool, c))
    return cs
