#!/usr/bin/env python3
"""Makes the city driving, free-roam and parking scenes: the towns' meshes
and colliders, the five city levels (routes through the streets with their
checkpoint gates, road arrows, roadworks, parked cars and parking bay), the
quick-play city drive, the free-roam map, the car park and its ten
challenges (parking.py), the cars, cameras, sounds, the on-screen controls
and panels (levelrig.py), and one console drive per level that takes a car
from its start through every checkpoint into its bay.

    tools/make_levels.py            write everything
    tools/make_levels.py --check    report files that are out of date

Python standard library only; run from anywhere."""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from citykit import Mesh, audio, box_collider, cube, heading_of, obj, renderer  # noqa: E402
import parking  # noqa: E402
from levelrig import PARKED_PAINT, Output, barrier, cone, guide_object, manager_fields, parked_car, scene_rig, view_components  # noqa: E402
from town import LANE, ROAD_HALF, Town  # noqa: E402

TOOL = "tools/make_levels.py"

# Speeds of the scripted drives, km/h.
CRUISE, TURN_IN, TURNING, CREEP = 40, 24, 18, 10

MATERIALS = {
    "city_asphalt": {"color": [0.23, 0.24, 0.26, 1]},
    "city_marking": {"color": [0.93, 0.93, 0.9, 1]},
    "city_pavement": {"color": [0.66, 0.65, 0.62, 1]},
    "city_kerb": {"color": [0.8, 0.79, 0.76, 1]},
    "city_grass": {"color": [0.36, 0.56, 0.28, 1]},
    "city_facade_brick": {"color": [0.78, 0.45, 0.36, 1], "main_texture": "facade"},
    "city_facade_plaster": {"color": [0.93, 0.84, 0.66, 1], "main_texture": "facade"},
    "city_facade_office": {"color": [0.62, 0.72, 0.82, 1], "main_texture": "facade"},
    "city_facade_white": {"color": [0.95, 0.95, 0.93, 1], "main_texture": "facade"},
    "city_roof": {"color": [0.42, 0.42, 0.45, 1]},
    "city_trunk": {"color": [0.42, 0.3, 0.2, 1]},
    "city_leaves": {"color": [0.3, 0.55, 0.25, 1]},
    "city_pole": {"color": [0.35, 0.37, 0.4, 1]},
    "city_lamp": {"color": [1.0, 0.95, 0.75, 1]},
    "gate_post": {"color": [0.95, 0.95, 0.95, 1]},
    "gate_banner": {"color": [1.0, 0.55, 0.1, 1]},
    "gate_glow": {"color": [1.0, 0.7, 0.2, 0.35]},
    "bay_target": {"color": [0.2, 0.6, 1.0, 0.35]},
    "bay_success": {"color": [0.3, 1.0, 0.45, 0.45]},
    "bay_chevrons": {"color": [1.0, 0.85, 0.2, 0.8], "main_texture": "bay_chevrons", "texture_tiling": [3, 1]},
    "guide_arrow": {"color": [1.0, 0.85, 0.15, 1]},
    "cone": {"color": [1.0, 0.45, 0.08, 1]},
    "cone_band": {"color": [0.95, 0.95, 0.95, 1]},
    "barrier_red": {"color": [0.85, 0.12, 0.1, 1]},
    "barrier_white": {"color": [0.95, 0.95, 0.95, 1]},
    "parked_red": {"color": [0.7, 0.12, 0.12, 1]},
    "parked_blue": {"color": [0.15, 0.3, 0.65, 1]},
    "parked_silver": {"color": [0.72, 0.74, 0.76, 1]},
    "parked_green": {"color": [0.2, 0.45, 0.3, 1]},
    "parked_windows": {"color": [0.12, 0.16, 0.2, 1]},
}


# ---------------------------------------------------------------- routes


def axis(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dz)
    return (dx / d, dz / d), d


def right_of(u):
    return (u[1], -u[0])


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
        return along(a, u, d * self.bay_t, s=ROAD_HALF - 1.15), heading_of(*u)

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
        out = []
        last = len(self.points) - 2
        for k in range(last + 1):
            a, u, d = self.segment(k)
            lo = self.start_t if k == 0 else 14 / d
            hi = self.bay_t if k == last else 1 - 18 / d
            out += self.straight(k, lo, hi, final=k == last)
            if k < last:
                out += self.turn(k)
        return out

    def straight(self, k, lo, hi, final):
        """Waypoints along street k from fraction lo to hi: round each
        obstacle in the oncoming lane, then into the bay or on to the turn."""
        _, u, d = self.segment(k)
        marks = []  # (fraction, lane offset, km/h)
        for b0, b1 in self.blocked_spans(k):
            marks += [(b0 - 14 / d, LANE / 2, CRUISE * 0.7), (b0 - 2 / d, -LANE / 2, CRUISE * 0.6), (b1 + 3 / d, -LANE / 2, CRUISE * 0.6)]
            marks.append((b1 + 14 / d, LANE / 2, CRUISE * 0.7))
        if final:
            if self.bay_between_cars:
                # In from the oncoming lane, nose towards the kerb.
                marks += [(hi - 22 / d, -LANE / 2, CREEP + 6), (hi - 9 / d, -0.6, CREEP)]
            else:
                marks += [(hi - 25 / d, LANE / 2, TURN_IN), (hi - 10 / d, ROAD_HALF - 1.15, CREEP)]
        marks = sorted(m for m in marks if lo < m[0] < hi)
        if final:
            # Aim past the bay's middle, so the car's body is over it on arrival.
            marks.append((hi + 1.5 / d, ROAD_HALF - 1.15, CREEP))
        else:
            marks.append((hi, LANE / 2, CRUISE))
        return [self.lane(k, t, offset) + (kmh,) for t, offset, kmh in marks]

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
    success sound. The zone is a small box at the bay's middle: only a car
    standing in the bay reaches it."""
    lines = []
    for side in (-1, 1):
        lines.append(cube("Line", (side * 1.1, 0.015, 0), (0.12, 0.01, 6.0), "city_marking"))
    for end in (-1, 1):
        lines.append(cube("End", (0, 0.015, end * 3.0), (2.3, 0.01, 0.12), "city_marking"))
    zone = obj(
        "Park",
        tag="park",
        position=(0, 1.5, 0),
        components=[box_collider((1.2, 3, 1.2), trigger=True)],
        children=[
            obj("Success", active=False, position=(0, 1.0, 0), scale=(2.4, 5, 6), components=[renderer("cube", "bay_success")]),
            obj("Sound", components=[audio("success")]),
            obj("Target", position=(0, -0.7, 0), scale=(2.2, 1.6, 5.8), components=[renderer("cube", "bay_target")]),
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
        _, u2, _ = route.segment(k + 1)
        cross = u[0] * u2[1] - u[1] * u2[0]
        kind = "ahead" if abs(cross) < 0.5 else ("left" if cross > 0 else "right")
        for back in (22, 40):
            p = route.lane(k, 1 - back / d)
            arrows.append(road_arrow("Arrow", p, heading_of(*u), kind))
    children.append(obj("Arrows", children=arrows))
    for k, (t0, t1) in sorted(route.works.items()):
        children.append(roadworks("Roadworks", route, k, t0, t1))
    cars = []
    for n, (k, t) in enumerate(route.parked):
        a, u, d = route.segment(k)
        p = route.lane(k, t, ROAD_HALF - 1.15)
        cars.append(parked_car("Parked%d" % n, p, heading_of(*u), (n + parked_seed) % 5, PARKED_PAINT[(n + parked_seed) % 4]))
    if cars:
        children.append(obj("Parked Cars", children=cars))
    return obj("Level%d" % index, active=False, children=children)



def driving_city():
    return Town("city", [-135, -45, 45, 135], outer_depth=36, ground_half=420, seed=7, parks={(2, 2)}).build()


def driving_routes(town):
    return [
        Route(town, [(1, 0), (1, 1), (1, 2), (2, 2)], 0.2, 0.55, [(0, 0.75), (1, 0.5)]),
        Route(town, [(2, 0), (2, 1), (1, 1), (1, 2), (1, 3)], 0.2, 0.6, [(0, 0.7), (1, 0.5), (2, 0.5)], parked=[(3, 0.3)]),
        Route(
            town,
            [(3, 0), (3, 1), (2, 1), (2, 2), (2, 3), (1, 3)],
            0.15,
            0.55,
            [(0, 0.7), (1, 0.5), (2, 0.8), (3, 0.5)],
            works={2: (0.35, 0.55)},
            parked=[(4, 0.3)],
        ),
        Route(
            town,
            [(0, 1), (1, 1), (1, 0), (2, 0), (2, 1), (3, 1), (3, 2)],
            0.2,
            0.6,
            [(0, 0.7), (1, 0.5), (2, 0.5), (3, 0.8), (4, 0.5)],
            works={1: (0.3, 0.45), 3: (0.35, 0.55)},
            parked=[(2, 0.35), (4, 0.4), (5, 0.4)],
        ),
        Route(
            town,
            [(3, 3), (2, 3), (2, 2), (1, 2), (1, 1), (0, 1), (0, 2), (0, 3), (1, 3)],
            0.15,
            0.6,
            [(0, 0.7), (1, 0.5), (2, 0.8), (3, 0.5), (4, 0.5), (6, 0.5)],
            works={2: (0.35, 0.55), 5: (0.4, 0.6)},
            parked=[(1, 0.45), (3, 0.4), (7, 0.6 - 7.4 / 90), (7, 0.6 + 7.4 / 90)],
            bay_between_cars=True,
        ),
    ]


def city_drive_route(town):
    return Route(town, [(1, 1), (2, 1), (2, 2), (1, 2), (1, 1)], 0.2, 0.6, [(0, 0.7), (1, 0.5), (2, 0.5)], parked=[(3, 0.35)])


def start_object(name, route):
    (x, z), heading = route.start()
    return obj(name, position=(x, 0.45, z), rotation=(0, heading, 0))


def level_scene(town, routes, town_objects):
    levels = [level_root(k, r, k) for k, r in enumerate(routes)]
    starts = [start_object("Start%d" % k, r) for k, r in enumerate(routes)]
    manager = obj("Manager", components=[{"type": "Car_driving", "fields": manager_fields(len(routes))}] + view_components())
    scene = scene_rig(manager, "Car_driving", starts, levels, town_objects, town.colliders)
    scene["objects"].insert(-1, guide_object(["/Levels/Level%d" % k for k in range(len(routes))]))
    return scene


def city_scene(town, route, town_objects):
    """The quick-play drive: one level of the city mode, named by every stored
    level index, so whichever city level the store holds this drive plays."""
    level = level_root(0, route, 2)
    level["name"] = "Drive"
    start = start_object("Start", route)
    fields = manager_fields(5)
    fields["levels"] = ["/Levels/Drive"] * 5
    fields["starting_positions"] = ["/Starts/Start"] * 5
    manager = obj("Manager", components=[{"type": "Car_driving", "fields": fields}] + view_components())
    scene = scene_rig(manager, "Car_driving", [start], [level], town_objects, town.colliders)
    scene["objects"].insert(-1, guide_object(["/Levels/Drive"]))
    return scene


def free_town():
    return Town("free", [-150, -75, 0, 75, 150], outer_depth=0, ground_half=380, seed=11, parks={(1, 2), (3, 1)}, ring=290).build()


def free_scene(town, town_objects):
    start = obj("Start", position=(LANE / 2, 0.45, -120), rotation=(0, 0, 0))
    fields = manager_fields(0)
    fields["starting_positions"] = ["/Starts/Start"]
    manager = obj("Manager", components=[{"type": "freemode_manager", "fields": fields}] + view_components())
    return scene_rig(manager, "freemode_manager", [start], [], town_objects, town.colliders)


# ---------------------------------------------------------------- props


def prop_meshes():
    cone_mesh = Mesh(["cone", "cone_band"])
    sides = 8
    ring = lambda r, y: [(r * math.cos(2 * math.pi * k / sides), y, r * math.sin(2 * math.pi * k / sides)) for k in range(sides)]  # noqa: E731
    cone_mesh.box("cone", (-0.19, 0, -0.19), (0.19, 0.04, 0.19))
    bands = [(0.04, 0.16, "cone"), (0.3, 0.12, "cone_band"), (0.4, 0.09, "cone"), (0.7, 0.02, "cone")]
    for (y0, r0, mat), (y1, r1, _) in zip(bands, bands[1:]):
        lo, hi = ring(r0, y0), ring(r1, y1)
        for a in range(sides):
            b = (a + 1) % sides
            mid = ((lo[a][0] + lo[b][0]) / 2, 0, (lo[a][2] + lo[b][2]) / 2)
            cone_mesh.quad(mat, [lo[a], lo[b], hi[b], hi[a]], [(0, 0)] * 4, mid)
    arrow = Mesh(["guide_arrow"])
    outline = [(-0.25, -0.9), (0.25, -0.9), (0.25, 0.1), (0.6, 0.1), (0.0, 0.9), (-0.6, 0.1), (-0.25, 0.1)]
    # Two convex pieces: the shaft and the head.
    arrow.prism("guide_arrow", [(x, z) for x, z in outline[:3]] + [(-0.25, 0.1)], -0.12, 0.12, bottom=True)
    arrow.prism("guide_arrow", [(0.6, 0.1), (0.0, 0.9), (-0.6, 0.1)], -0.12, 0.12, bottom=True)
    # Nose up, so the driving camera, a little below it, sees its face.
    return {"prop_cone": cone_mesh, "guide_arrow": arrow.tilted(30)}


# ---------------------------------------------------------------- drives


def drive_script(scene, level, route, car):
    lines = [
        "# Made by %s: a console drive of %s level %d (%.0f m) from its start" % (TOOL, scene, level, route.length()),
        "# through its %d checkpoints into its parking bay, with car %d." % (len(route.checkpoints), car),
        "pref int UserMoney 1000",
        "pref int CurrentLevelDriving_car %d" % level,
        "pref int UnlockLevel_Driving_car %d" % level,
        "set PlayerSelectionController::currentPlayer %d" % car,
        "load %s" % scene,
        "run 1",
    ]
    for x, z, kmh in route.waypoints():
        lines.append("drive to %.2f %.2f %d" % (x, z, round(kmh)))
    for n in range(len(route.checkpoints)):
        lines.append("expect obj(/Levels/Level%d/Checkpoint%d).active == false" % (level, n + 1))
    lines += [
        "expect obj(/Levels/Level%d/Bay/Park/Success).active == true" % level,
        "expect RigidBody@/Cars/Car%d.frozen == true" % car,
        "run 11",
        "expect pref.int(UserMoney) == 1800",
        "expect pref.int(UnlockLevel_Driving_car) == %d" % (level + 1),
        "expect obj(/Canvas/Complete).active == true",
        "expect obj(/Canvas/Complete/Next).active == %s" % ("false" if level == 4 else "true"),
    ]
    return "\n".join(lines) + "\n"


def town_meshes(out, town):
    objects = []
    for (i, j), mesh in sorted(town.meshes.items()):
        used = mesh.used_materials()
        name = "%s_%d_%d" % (town.name, i + 50, j + 50)
        out.mesh("content/meshes/%s.obj" % name, mesh)
        objects.append(obj(name, components=[renderer(name, *used)]))
    return objects


def main():
    parser = argparse.ArgumentParser(description="Make the city, free-roam and parking scenes.")
    parser.add_argument("--check", action="store_true", help="only report files that are out of date")
    args = parser.parse_args()
    out = Output(args.check, TOOL)

    for name, fields in MATERIALS.items():
        out.json("content/materials/%s.json" % name, fields)
    for kind, flip in (("ahead", None), ("right", None), ("left", [-1, 1])):
        fields = {"color": [1, 1, 1, 0.9], "main_texture": "road_arrow_%s" % ("ahead" if kind == "ahead" else "turn")}
        if flip:
            fields["texture_tiling"] = flip
        out.json("content/materials/road_arrow_%s.json" % kind, fields)
    for name, mesh in prop_meshes().items():
        out.mesh("content/meshes/%s.obj" % name, mesh)

    city = driving_city()
    city_objects = town_meshes(out, city)
    routes = driving_routes(city)
    out.json("content/scenes/Driving.json", level_scene(city, routes, city_objects))
    out.json("content/scenes/City.json", city_scene(city, city_drive_route(city), city_objects))
    for k, route in enumerate(routes):
        out.text("tests/scenarios/driving_level%d_drive.qa" % k, drive_script("Driving", k, route, k))

    free = free_town()
    out.json("content/scenes/Free.json", free_scene(free, town_meshes(out, free)))

    challenges = parking.build(out, TOOL, town_meshes)

    out.leftovers("content/meshes", ("city_", "free_", "lot_"))
    if out.stale:
        print("out of date (run %s): %s" % (TOOL, ", ".join(out.stale)), file=sys.stderr)
        return 1
    if not args.check:
        for k, route in enumerate(routes):
            print("Driving level %d: %.0f m, %d checkpoints" % (k, route.length(), len(route.checkpoints)))
        for c in challenges:
            print("Parking challenge %d: %s, car %d, %d obstacles" % (c.index, c.title, c.car, len(c.obstacles.items)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
