"""Routes through a town's street grid in the right-hand lane, and what a
level puts along one: the start, the checkpoint gates, the lane arrows
before each junction, roadworks, parked cars and the bay at the kerb of
the last street; and the waypoints of a console drive along it. Python
standard library only."""

import math

from citykit import audio, box_collider, cube, heading_of, obj, renderer
from levelrig import PARKED_PAINT, barrier, cone, parked_car
from town import LANE, ROAD_HALF

# Speeds of the scripted drives, km/h; a waypoint at STOP is a stop.
CRUISE, TURN_IN, TURNING, CREEP = 40, 24, 18, 10
STOP = 0
# The back into a bay between parked cars ends this far ahead of the bay's
# middle, so the car backs on through it, straight, and stands in the bay.
S_AHEAD = 0.5

# The bay at the kerb, between its lines' middles (the longest car is
# 5.28 m, the widest 2.02 m), and its middle's offset from the street's
# centre line: its kerb-side line just off the kerb.
BAY_W, BAY_L = 2.4, 7.0
BAY_AT = ROAD_HALF - 0.05 - BAY_W / 2


# ---------------------------------------------------------------- routes


def axis(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dz)
    return (dx / d, dz / d), d


def right_of(u):
    return (u[1], -u[0])


def arc(centre, radius, a0, a1, steps):
    """Points of a circle in a bay's frame (along, across), from angle a0 to
    a1 (degrees; 0 is the +along side of the centre), first point left out."""
    out = []
    for k in range(1, steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        out.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return out


def reverse_s(bay_width, radius=12.0):
    """A back into a bay along a kerb, in its frame (along, across): the
    point beside the gap where the car stops, its flank 0.7 m off the
    parked cars, and the S of two arcs from there, the tail towards the kerb
    first, that ends on the bay's line at its middle."""
    passing = -(bay_width / 2 + 0.7 + 1.0)
    turn = math.acos(1 + passing / (2 * radius))
    stop = 2 * radius * math.sin(turn)
    first = arc((stop, passing + radius), radius, 270, 270 - math.degrees(turn), 2)
    mid = first[-1]
    second = [(2 * mid[0] - a, 2 * mid[1] - b) for a, b in reversed([(stop, passing)] + first[:-1])]
    return (stop, passing), first + second


def along(p, u, d, r=None, s=0.0):
    r = r or right_of(u)
    return (p[0] + u[0] * d + r[0] * s, p[1] + u[1] * d + r[1] * s)


class Route:
    """A drive along the right-hand lane through grid nodes: the start on the
    first street, turns at the nodes, checkpoints on the streets, and the bay
    at the kerb of the last street."""

    def __init__(self, town, nodes, start_t, bay_t, checkpoints, works=(), parked=(), bay_between_cars=False):
        self.town = town
        self.points = [(town.lines[i], town.lines[j]) for i, j in nodes]
        self.start_t, self.bay_t = start_t, bay_t
        self.checkpoints = checkpoints  # (segment, fraction) in route order
        self.works = dict(works)  # segment -> (t0, t1): roadworks in the right lane
        self.parked = list(parked)  # (segment, fraction): a car parked at the kerb
        self.bay_between_cars = bay_between_cars

    def segment(self, k):
        a, b = self.points[k], self.points[k + 1]
        u, d = axis(a, b)
        return a, u, d

    def lane(self, k, t, offset=LANE / 2):
        a, u, d = self.segment(k)
        return along(a, u, d * t, s=offset)

    def start(self):
        a, u, d = self.segment(0)
        return along(a, u, d * self.start_t, s=LANE / 2), heading_of(*u)

    def bay(self):
        """Centre and heading of the bay at the kerb of the last street."""
        k = len(self.points) - 2
        a, u, d = self.segment(k)
        return along(a, u, d * self.bay_t, s=BAY_AT), heading_of(*u)

    def length(self):
        total = 0.0
        for k in range(len(self.points) - 1):
            _, _, d = self.segment(k)
            lo = self.start_t if k == 0 else 0.0
            hi = self.bay_t if k == len(self.points) - 2 else 1.0
            total += d * (hi - lo)
        return total

    # ------------------------------------------------------------ the drive

    def waypoints(self):
        """(x, z, km/h) for the console's `drive to`, start to bay."""
        return [p for leg in self.legs() for p in leg]

    def moves(self):
        """The console's drive lines along the waypoints."""
        return [drive_line(p) for p in self.waypoints()]

    def legs(self):
        """The waypoints street by street: each street's stretch, with the
        turn into the next street after it."""
        out = []
        last = len(self.points) - 2
        for k in range(last + 1):
            a, u, d = self.segment(k)
            lo = self.start_t if k == 0 else 14 / d
            hi = self.bay_t if k == last else 1 - 18 / d
            leg = self.straight(k, lo, hi, final=k == last)
            if k < last:
                leg += self.turn(k)
            out.append(leg)
        return out

    def turn_kind(self, k):
        """The way the route goes at the end of street k: ahead, left or right."""
        _, u, _ = self.segment(k)
        _, u2, _ = self.segment(k + 1)
        cross = u[0] * u2[1] - u[1] * u2[0]
        return "ahead" if abs(cross) < 0.5 else ("left" if cross > 0 else "right")

    def straight(self, k, lo, hi, final):
        """Waypoints along street k from fraction lo to hi: round each
        obstacle in the oncoming lane, then into the bay or on to the turn."""
        _, u, d = self.segment(k)
        marks = []  # (fraction, lane offset, km/h)
        for b0, b1 in self.blocked_spans(k):
            marks += [(b0 - 14 / d, LANE / 2, CRUISE * 0.7), (b0 - 2 / d, -LANE / 2, CRUISE * 0.6), (b1 + 3 / d, -LANE / 2, CRUISE * 0.6)]
            marks.append((b1 + 14 / d, LANE / 2, CRUISE * 0.7))
        tail = [(hi, LANE / 2, CRUISE)]
        if final:
            approach, tail = self.into_bay(d, hi)
            marks += approach
        marks = sorted(m for m in marks if lo < m[0] < hi) + tail
        return [self.lane(k, t, offset) + (kmh,) for t, offset, kmh in marks]

    def into_bay(self, d, hi):
        """The marks (fraction, lane offset, km/h) of the last street, of
        length d, into the bay at fraction hi: those on the way to it, and
        the last ones in order. Along the kerb into the bay, rolling on past
        its middle until the car stands within the lines and the bay parks
        it; or, between two parked cars, out beside them, on past the gap,
        a stop, and back into it in an S, then on back through the bay."""
        if not self.bay_between_cars:
            return [(hi - 25 / d, LANE / 2, TURN_IN), (hi - 10 / d, BAY_AT, CREEP)], [(hi + 1.5 / d, BAY_AT, CREEP)]
        (stop, passing), s = reverse_s(BAY_W)
        at = lambda along: hi + (along + S_AHEAD) / d  # noqa: E731
        approach = [(hi - 24 / d, LANE / 2, TURN_IN), (hi - 14 / d, BAY_AT + passing, CREEP + 2)]
        last = [(at(stop), BAY_AT + passing, 8), (at(stop), BAY_AT + passing, STOP)]
        last += [(at(along), BAY_AT + across, -4) for along, across in s]
        last.append((hi - (BAY_L / 2 + 3) / d, BAY_AT, -3))
        return approach, last

    def blocked_spans(self, k):
        spans = []
        if k in self.works:
            spans.append(self.works[k])
        _, _, d = self.segment(k)
        for seg, t in self.parked:
            if seg == k and not (self.bay_between_cars and k == len(self.points) - 2):
                spans.append((t - 3 / d, t + 3 / d))
        return sorted(spans)

    def turn(self, k):
        """The arc from street k into street k + 1, tangent to both lanes."""
        a, u1, d = self.segment(k)
        node = self.points[k + 1]
        _, u2, _ = self.segment(k + 1)
        if abs(u1[0] * u2[0] + u1[1] * u2[1]) > 0.99:
            return [along(node, u1, 0, s=LANE / 2) + (CRUISE,)]
        r1, r2 = right_of(u1), right_of(u2)
        corner = (node[0] + (r1[0] + r2[0]) * LANE / 2, node[1] + (r1[1] + r2[1]) * LANE / 2)
        right_turn = abs(u2[0] - r1[0]) + abs(u2[1] - r1[1]) < 0.01
        radius = 7.5 if right_turn else 10.0
        centre = (corner[0] + (u2[0] - u1[0]) * radius, corner[1] + (u2[1] - u1[1]) * radius)
        out = [along(corner, u1, -radius - 6) + (TURN_IN,)]
        start = (corner[0] - u1[0] * radius - centre[0], corner[1] - u1[1] * radius - centre[1])
        end = (corner[0] + u2[0] * radius - centre[0], corner[1] + u2[1] * radius - centre[1])
        a0, a1 = math.atan2(start[1], start[0]), math.atan2(end[1], end[0])
        if a1 - a0 > math.pi:
            a1 -= 2 * math.pi
        if a0 - a1 > math.pi:
            a1 += 2 * math.pi
        for s in (1 / 3, 2 / 3, 1.0):
            ang = a0 + (a1 - a0) * s
            out.append((centre[0] + radius * math.cos(ang), centre[1] + radius * math.sin(ang), TURNING))
        out.append(along(corner, u2, radius + 6) + (TURN_IN,))
        return out


def drive_line(point):
    """The console's line for a waypoint (x, z, km/h): a drive to it, or a
    stop there."""
    x, z, kmh = point
    return "drive brake 1" if kmh == STOP else "drive to %.2f %.2f %d" % (x, z, round(kmh))


# ---------------------------------------------------------------- level content


def gate(name, centre, heading):
    """A checkpoint zone across the carriageway with its arch; the arch is a
    child, so it goes when the zone is passed."""
    width = 2 * ROAD_HALF + 0.4
    posts = []
    for side in (-1, 1):
        posts.append(cube("Post%s" % ("L" if side < 0 else "R"), (side * (ROAD_HALF + 0.6), 2.5 - 2, 0), (0.35, 5, 0.35), "gate_post"))
    posts.append(cube("Banner", (0, 5.2 - 2, 0), (2 * ROAD_HALF + 1.6, 0.8, 0.3), "gate_banner"))
    posts.append(cube("Glow", (0, 0.5 - 2, 0), (width, 0.02, 3), "gate_glow"))
    return obj(
        name,
        tag="checkpoint",
        position=(centre[0], 2, centre[1]),
        rotation=(0, heading, 0),
        components=[box_collider((width, 4, 3), trigger=True)],
        children=[obj("Arch", children=posts)],
    )


def road_arrow(name, centre, heading, kind):
    """An arrow painted in the lane: ahead, or the way of the coming turn."""
    return obj(name, position=(centre[0], 0.02, centre[1]), rotation=(0, heading, 0), scale=(0.22, 1, 0.5), components=[renderer("plane", "road_arrow_" + kind)])


def roadworks(name, route, k, t0, t1):
    """Barriers across the right lane at both ends, cones along the line."""
    a, u, d = route.segment(k)
    h = heading_of(*u)
    parts = []
    for t in (t0, t1):
        p = route.lane(k, t)
        parts.append(obj("Barrier", position=(p[0], 0, p[1]), rotation=(0, h + 90, 0), children=barrier()))
    n = max(2, int((t1 - t0) * d / 2.5))
    for i in range(1, n):
        t = t0 + (t1 - t0) * i / n
        p = route.lane(k, t, 0.35)
        parts.append(cone("Cone", p))
    return obj(name, children=parts)


def park_zone(centre, heading):
    """The bay: painted lines, a target column while the level runs, and
    the zone, whose first child is the success marker and which carries the
    success sound. The zone's box is the bay, armed by its ParkingBay only
    while the car stands within the lines: a car half in, or over the kerb
    or the lane, has not entered it."""
    lines = []
    for side in (-1, 1):
        lines.append(cube("Line", (side * BAY_W / 2, 0.015, 0), (0.12, 0.01, BAY_L), "city_marking"))
    for end in (-1, 1):
        lines.append(cube("End", (0, 0.015, end * BAY_L / 2), (BAY_W + 0.1, 0.01, 0.12), "city_marking"))
    zone = obj(
        "Park",
        tag="park",
        position=(0, 1.5, 0),
        components=[box_collider((BAY_W, 3, BAY_L), trigger=True), {"type": "ParkingBay"}],
        children=[
            obj("Success", active=False, position=(0, 1.0, 0), scale=(BAY_W + 0.2, 5, BAY_L), components=[renderer("cube", "bay_success")]),
            obj("Sound", components=[audio("success")]),
            obj("Target", position=(0, -0.7, 0), scale=(BAY_W, 1.6, BAY_L - 0.2), components=[renderer("cube", "bay_target")]),
        ],
    )
    # Turned a quarter so the texture's width runs into the bay, the way it scrolls.
    chevrons = obj("Chevrons", position=(0, 0.02, 0), rotation=(0, -90, 0), scale=(0.55, 1, 0.2), components=[renderer("plane", "bay_chevrons"), {"type": "Animationtexture"}])
    return obj("Bay", position=(centre[0], 0, centre[1]), rotation=(0, heading, 0), children=lines + [chevrons, zone])


def level_root(index, route, parked_seed):
    children = []
    for n, (k, t) in enumerate(route.checkpoints):
        a, u, d = route.segment(k)
        children.append(gate("Checkpoint%d" % (n + 1), route.lane(k, t, 0), heading_of(*u)))
    centre, heading = route.bay()
    children.append(park_zone(centre, heading))
    arrows = []
    last = len(route.points) - 2
    for k in range(last):
        a, u, d = route.segment(k)
        kind = route.turn_kind(k)
        for back in (22, 40):
            p = route.lane(k, 1 - back / d)
            arrows.append(road_arrow("Arrow", p, heading_of(*u), kind))
    children.append(obj("Arrows", children=arrows))
    for k, (t0, t1) in sorted(route.works.items()):
        children.append(roadworks("Roadworks", route, k, t0, t1))
    cars = []
    for n, (k, t) in enumerate(route.parked):
        a, u, d = route.segment(k)
        p = route.lane(k, t, BAY_AT)
        cars.append(parked_car("Parked%d" % n, p, heading_of(*u), (n + parked_seed) % 5, PARKED_PAINT[(n + parked_seed) % 4]))
    if cars:
        children.append(obj("Parked Cars", children=cars))
    return obj("Level%d" % index, active=False, children=children)



def start_object(name, route):
    (x, z), heading = route.start()
    return obj(name, position=(x, 0.45, z), rotation=(0, heading, 0))
