#!/usr/bin/env python3
"""Makes the city driving and free-roam scenes: the towns' meshes and
colliders, the five city levels (routes through the streets with their
checkpoint gates, road arrows, roadworks, parked cars and parking bay), the
quick-play city drive, the free-roam map, the cars, cameras, sounds, the
on-screen controls and panels, and one console drive per level that takes a
car from its start through every checkpoint into its bay.

    tools/make_levels.py            write everything
    tools/make_levels.py --check    report files that are out of date

Python standard library only; run from anywhere."""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from citykit import Mesh, audio, binding, box_collider, button, cube, heading_of, label, obj, panel, rect, renderer, vec  # noqa: E402
from town import LANE, ROAD_HALF, Town  # noqa: E402

TOOL = "tools/make_levels.py"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The five cars as the prefabs build them: collider size, height of the
# origin above the road at rest, wheel positions and radius.
CARS = [
    {"size": (1.82, 1.125, 3.78), "centre_y": 0.7125, "rest": 0.233, "wheels": (0.78, 1.2, -1.2), "radius": 0.33},
    {"size": (1.9, 1.055, 4.68), "centre_y": 0.6725, "rest": 0.243, "wheels": (0.82, 1.45, -1.45), "radius": 0.34},
    {"size": (2.02, 1.5, 4.68), "centre_y": 0.95, "rest": 0.323, "wheels": (0.88, 1.45, -1.45), "radius": 0.42},
    {"size": (1.98, 0.825, 4.38), "centre_y": 0.5375, "rest": 0.233, "wheels": (0.86, 1.4, -1.35), "radius": 0.33},
    {"size": (1.98, 1.375, 5.28), "centre_y": 0.8875, "rest": 0.303, "wheels": (0.86, 1.75, -1.55), "radius": 0.4},
]
SWITCHERS = ["cameraswitcher", "cameraswitcher1", "cameraswitcher2", "cameraswitcher3", "cameraswitcher4"]
MANAGER = "/Manager"
CANVAS = "/Canvas"
CONTROLS = "/Canvas/Controls"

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
PARKED_PAINT = ["parked_red", "parked_blue", "parked_silver", "parked_green"]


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


def parked_car(name, centre, heading, model, paint):
    car = CARS[model]
    wx, wf, wr = car["wheels"]
    wheels = []
    for wname, x, z in (("FL", -wx, wf), ("FR", wx, wf), ("RL", -wx, wr), ("RR", wx, wr)):
        d = car["radius"] * 2
        wheels.append(obj(wname, position=(x, car["radius"] - car["rest"], z), scale=(0.254, d, d), components=[renderer("wheel", "tyre", "car%d_rims" % model)]))
    sx, sy, sz = car["size"]
    body = obj("Body", components=[renderer("car%d" % model, paint, "parked_windows", "car_lights", "car_trim"), box_collider((sx, sy, sz), center=(0, car["centre_y"], 0))])
    return obj(name, position=(centre[0], car["rest"], centre[1]), rotation=(0, heading, 0), children=[body] + wheels)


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


def barrier():
    out = []
    for i in range(4):
        x = -1.5 + 0.375 + i * 0.75
        out.append(cube("Stripe", (x, 0.8, 0), (0.75, 0.3, 0.12), "barrier_red" if i % 2 == 0 else "barrier_white"))
    out.append(cube("LegL", (-1.3, 0.4, 0), (0.1, 0.8, 0.5), "barrier_white"))
    out.append(cube("LegR", (1.3, 0.4, 0), (0.1, 0.8, 0.5), "barrier_white"))
    out.append(obj("Solid", position=(0, 0.5, 0), components=[box_collider((3.0, 1.0, 0.5))]))
    return out


def cone(name, p):
    return obj(name, position=(p[0], 0, p[1]), components=[renderer("prop_cone", "cone", "cone_band"), box_collider((0.34, 0.7, 0.34), center=(0, 0.35, 0))])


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


# ---------------------------------------------------------------- the rig


def look_rotation(offset, look_y=0.8):
    """Euler angles of a camera at `offset` from a point at look_y looking at it."""
    dx, dy, dz = -offset[0], look_y - offset[1], -offset[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


# The view ends where the fog does: what lies beyond would still cost a
# software rasteriser its depth tests.
FAR = 210


def camera(name, position, rotation, depth, active=False, fov=60, far=FAR):
    return obj(name, active=active, position=position, rotation=rotation, components=[{"type": "Camera", "fields": {"field_of_view": fov, "depth": depth, "near": 0.2, "far": far}}])


def car_instance(index, park_position):
    """A car of the showroom, parked out of sight until the manager places
    it; its finishing camera and four extra views ride with it."""
    views = [
        camera("Bonnet", (0, 1.25, 0.6), (4, 0, 0), 1),
        camera("Wheel", (1.3, 0.5, -2.4), (2, -12, 0), 1),
        camera("Side", (-6.5, 2.0, 0.5), look_rotation((-6.5, 2.0, 0.5)), 1),
        camera("Top", (0, 14, -6), look_rotation((0, 14, -6)), 1),
    ]
    # Over the road beside the car (the bays are at the right-hand kerb),
    # clear of the light poles at the far kerb.
    finish = (-4.5, 3.8, 8.5)
    finish_cam = camera("Finish Camera", finish, look_rotation(finish), 2)
    finish_cam["components"].append(
        {"type": "Tween", "fields": {"property": "position", "from": vec(-5.6, 4.8, 11), "to": vec(*finish), "duration": 6, "ease": "out_quad"}}
    )
    return {
        "prefab": "car%d" % index,
        "name": "Car%d" % index,
        "active": False,
        "position": vec(park_position[0], CARS[index]["rest"], park_position[1]),
        "children": [obj("Views", children=views), finish_cam],
    }


def sound_objects(music):
    comps = [{"type": "SoundController", "fields": {"click": "/Sound/Click#AudioSource", "BGMusic": "/Sound/Music#AudioSource"}}]
    return obj(
        "Sound",
        components=comps,
        children=[
            obj("Music", components=[audio(music, 0.5, loop=True)]),
            obj("Click", components=[audio("click")]),
            obj("Checkpoint", components=[audio("checkpoint")]),
            obj("Failed", components=[audio("fail")]),
        ],
    )


# ---------------------------------------------------------------- UI


def controls():
    """The three control schemes; the vehicle package shows the chosen one."""
    c = CONTROLS + "#VehicleControlCanvas"

    def hold(name, text, at, size, press, release, colour=(1, 1, 1, 0.85), anchor=(0, 0), arg_press=None, arg_release=None):
        return button(
            name,
            text,
            rect(anchor, at=at, size=size),
            colour=colour,
            sprite="button_square",
            font=34,
            on_press=[binding(c, press, arg_press)],
            on_release=[binding(c, release, arg_release)],
        )

    pedal_colour = (0.2, 0.75, 0.35, 0.9)
    brake_colour = (0.85, 0.25, 0.2, 0.9)
    pedals = [
        hold("Throttle", "GO", (-110, 120), (150, 190), "press_throttle", "release_throttle", pedal_colour, anchor=(1, 0)),
        hold("Brake", "BRAKE", (-280, 100), (150, 150), "press_brake", "release_brake", brake_colour, anchor=(1, 0)),
    ]
    touch = obj(
        "Buttons",
        components=[rect((0, 0), (1, 1), size=(0, 0))],
        children=[
            hold("Left", "<", (110, 110), (150, 150), "press_steer_left", "release_steer_left"),
            hold("Right", ">", (280, 110), (150, 150), "press_steer_right", "release_steer_right"),
            hold("Handbrake", "HAND", (-200, 290), (130, 90), "press_handbrake", "release_handbrake", (0.95, 0.7, 0.2, 0.9), anchor=(1, 0)),
        ]
        + pedals,
    )
    tilt = obj(
        "Tilt",
        active=False,
        components=[rect((0, 0), (1, 1), size=(0, 0))],
        children=[label("Hint", "TILT TO STEER", rect((0, 0), at=(200, 60), size=(360, 50)), font=26)] + pedals,
    )
    wheel = obj(
        "Wheel",
        active=False,
        components=[rect((0, 0), (1, 1), size=(0, 0))],
        children=[
            hold("WheelLeft", "(", (100, 130), (170, 200), "set_steering", "set_steering", arg_press=-100, arg_release=0),
            hold("WheelRight", ")", (280, 130), (170, 200), "set_steering", "set_steering", arg_press=100, arg_release=0),
        ]
        + pedals,
    )
    indicators = obj(
        "Indicators",
        components=[rect((0.5, 0), at=(0, 50), size=(300, 70))],
        children=[
            button("IndicatorLeft", "<<", rect((0.5, 0.5), at=(-80, 0), size=(110, 64)), colour=(0.2, 0.3, 0.4, 0.85), on_click=[binding(c, "indicator_left")]),
            button("IndicatorRight", ">>", rect((0.5, 0.5), at=(80, 0), size=(110, 64)), colour=(0.2, 0.3, 0.4, 0.85), on_click=[binding(c, "indicator_right")]),
        ],
    )
    return obj(
        "Controls",
        components=[
            rect((0, 0), (1, 1), size=(0, 0)),
            {"type": "VehicleControlCanvas", "fields": {"touch_buttons": CONTROLS + "/Buttons", "tilt": CONTROLS + "/Tilt", "steering_wheel": CONTROLS + "/Wheel"}},
        ],
        children=[touch, tilt, wheel, indicators],
    )


def hud(manager_type, levels):
    m = MANAGER + "#" + manager_type
    view = MANAGER + "#cameraas"
    drag = MANAGER + "#draghandler"
    top_left = (0, 1)
    cams = []
    for k in range(5):
        cams.append(
            {
                "prefab": "ui_button",
                "name": "Camera%d" % k,
                "active": False,
                "components": [
                    rect(top_left, at=(250, -60), size=(150, 64)),
                    {"type": "Image", "fields": {"color": [0.2, 0.3, 0.45, 0.85]}},
                    {"type": SWITCHERS[k], "fields": {"cam1": "/Driving Camera", "cam2": "/Cars/Car%d/Views/Bonnet" % k, "cam3": "/Cars/Car%d/Views/Wheel" % k, "cam4": "/Cars/Car%d/Views/Side" % k, "cam5": "/Cars/Car%d/Views/Top" % k}},
                    {"type": "Button", "fields": {"on_click": [binding(CANVAS + "/HUD/Camera%d#%s" % (k, SWITCHERS[k]), "cam_car1")]}},
                ],
                "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "CAMERA", "font_size": 24}}]}],
            }
        )
    items = [
        button("Pause", "II", rect(top_left, at=(70, -60), size=(90, 64)), colour=(0.1, 0.12, 0.2, 0.85), on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, "PauseGame")]),
        button("Near", "NEAR", rect(top_left, at=(410, -60), size=(130, 64)), colour=(0.2, 0.3, 0.45, 0.85), font=24, on_click=[binding(view, "Gare")]),
        button("Far", "FAR", rect(top_left, at=(550, -60), size=(110, 64)), colour=(0.2, 0.3, 0.45, 0.85), font=24, on_click=[binding(view, "revrr")]),
        button(
            "AirBrake",
            "AIR BRAKE",
            rect((1, 1), at=(-140, -60), size=(220, 64)),
            colour=(0.45, 0.3, 0.55, 0.85),
            font=24,
            on_press=[binding(drag, "ondd")],
            on_release=[binding(drag, "onupp")],
        ),
    ]
    if levels:
        items.append(label("Level", "", rect((0.5, 1), at=(0, -50), size=(400, 50)), font=30))
    return obj("HUD", components=[rect((0, 0), (1, 1), size=(0, 0))], children=cams + items)


def pause_panel(m, with_levels):
    buttons = [
        # Named Back, so the phone's back button (Esc) resumes.
        ("Back", "RESUME", "ResumeGame", (0.2, 0.7, 0.35, 1)),
        ("Restart", "RESTART", "Restart", None),
        ("Controls", "CONTROLS", "chnage_rcc_control", (0.25, 0.45, 0.7, 1)),
        ("Home", "HOME", "Home", (0.55, 0.18, 0.18, 1)),
    ]
    children = [label("Title", "PAUSED", rect(at=(0, 200), size=(600, 80)), font=56)]
    for n, (name, text, op, colour) in enumerate(buttons):
        children.append(button(name, text, rect(at=(0, 90 - n * 90), size=(320, 72)), colour=colour, on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, op)]))
    quality = []
    for level, text in enumerate(["LOW", "MEDIUM", "HIGH"]):
        quality.append(button("Quality%d" % level, text, rect(at=(-170 + 170 * level, -280), size=(150, 56)), colour=(0.3, 0.32, 0.38, 1), font=24, on_click=[binding(m, "GraphicChange", level * 2 + 1)]))
    if with_levels:
        children += quality
    return panel("Pause", children)


def result_panel(name, title, colour, m, next_button):
    children = [label("Title", title, rect(at=(0, 170), size=(800, 90)), font=60, colour=colour)]
    if next_button:
        children.append(label("Reward", "+800 COINS", rect(at=(0, 80), size=(500, 60)), font=38, colour=(1, 0.9, 0.45, 1)))
        children.append(button("Next", "NEXT", rect(at=(0, -30), size=(320, 76)), colour=(0.2, 0.7, 0.35, 1), on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, "Next")]))
    children.append(button("Restart", "RESTART", rect(at=(-180, -140), size=(300, 72)), on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, "Restart")]))
    # Named Back: at the end of a level the phone's back button goes home.
    children.append(button("Back", "HOME", rect(at=(180, -140), size=(300, 72)), colour=(0.55, 0.18, 0.18, 1), on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, "Home")]))
    return panel(name, children)


def canvas(manager_type, levels):
    m = MANAGER + "#" + manager_type
    fade = {
        "prefab": "ui_panel",
        "name": "Black",
        "active": False,
        "components": [
            {"type": "Image", "fields": {"color": [0, 0, 0, 1], "raycast_target": False}},
            {"type": "Tween", "fields": {"property": "color", "from_color": [0, 0, 0, 1], "to_color": [0, 0, 0, 0], "duration": 1.2}},
        ],
    }
    ad_loading = panel("AdLoading", [label("Text", "LOADING AD...", rect(size=(600, 80)), font=44)], colour=(0, 0, 0, 0.75))
    loading = {
        "prefab": "ui_panel",
        "name": "Loading",
        "active": False,
        "components": [{"type": "Image", "fields": {"sprite": "loading_background", "color": [1, 1, 1, 1]}}],
        "children": [label("Text", "LOADING...", rect((0.5, 0), at=(0, 80), size=(600, 80)), font=44)],
    }
    children = [controls(), hud(manager_type, levels), fade]
    children.append(pause_panel(m, levels))
    if levels:
        children.append(result_panel("Complete", "LEVEL COMPLETE", (0.55, 1, 0.6, 1), m, True))
        children.append(result_panel("Fail", "LEVEL FAILED", (1, 0.5, 0.45, 1), m, False))
    children += [ad_loading, loading]
    return obj("Canvas", components=[{"type": "Canvas", "fields": {"reference_resolution": [1280, 720], "sort_order": 10}}], children=children)


# ---------------------------------------------------------------- scenes


def lighting():
    return obj(
        "Sun",
        components=[
            {
                "type": "SceneLighting",
                "fields": {
                    "sun_rotation": [50, -35, 0],
                    "sun_intensity": 1.05,
                    "ambient_color": [0.5, 0.53, 0.58, 1],
                    # One colour: a plain sky is the clear colour, where a
                    # gradient would cost a pass over the whole view.
                    "sky_horizon_color": [0.62, 0.76, 0.91, 1],
                    "sky_zenith_color": [0.62, 0.76, 0.91, 1],
                    "fog_color": [0.62, 0.76, 0.91, 1],
                    "fog_start": 70,
                    "fog_end": 205,
                    "shadow_distance": 90,
                },
            }
        ],
    )


def scene_rig(manager, manager_type, starts, levels, town_objects, colliders):
    # Out of sight near the world's edge until the manager places the chosen one.
    cars = [car_instance(k, (-20 + 10 * k, -390)) for k in range(5)]
    objects = [lighting()]
    objects.append(obj("Town", children=town_objects))
    objects.append(obj("Solids", children=colliders))
    if levels:
        objects.append(obj("Levels", children=levels))
    objects.append(obj("Starts", children=starts))
    objects.append(obj("Cars", children=cars))
    objects.append(
        obj(
            "Driving Camera",
            components=[
                {"type": "Camera", "fields": {"field_of_view": 60, "near": 0.2, "far": FAR}},
                {"type": "VehicleCamera", "fields": {"distance": 7, "height": 1.2}},
            ],
        )
    )
    objects.append(sound_objects("music"))
    objects.append(canvas(manager_type, bool(levels)))
    objects.append(manager)
    return {"objects": objects}


def manager_fields(levels_count):
    fields = {
        "players": ["/Cars/Car%d" % k for k in range(5)],
        "button_camera": ["/Canvas/HUD/Camera%d" % k for k in range(5)],
        "PausePanel": "/Canvas/Pause",
        "ADLoading": "/Canvas/AdLoading",
        "LoadingPanel": "/Canvas/Loading",
        "ui_buttons": CONTROLS,
        "rccamera": "/Driving Camera",
    }
    if levels_count:
        fields.update(
            {
                "starting_positions": ["/Starts/Start%d" % k for k in range(levels_count)],
                "levels": ["/Levels/Level%d" % k for k in range(levels_count)],
                "anim_camers": ["/Cars/Car%d/Finish Camera" % k for k in range(5)],
                "cps": "/Sound/Checkpoint",
                "FailedSound": "/Sound/Failed#AudioSource",
                "CompletePanel": "/Canvas/Complete",
                "NextBtn": "/Canvas/Complete/Next",
                "FailPanel": "/Canvas/Fail",
                "blackpanel": "/Canvas/Black",
            }
        )
    return fields


def view_components():
    return [
        {"type": "cameraas", "fields": {"rcccam": "/Driving Camera"}},
        {"type": "draghandler", "fields": {"players": ["/Cars/Car%d" % k for k in range(5)]}},
    ]


def guide_object(levels):
    """The arrow over the car that points to the next checkpoint, then the bay."""
    return obj("Guide", components=[renderer("guide_arrow", "guide_arrow"), {"type": "RouteGuide", "fields": {"levels": levels, "offset": [0, 2.2, 5]}}])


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


# ---------------------------------------------------------------- output


class Output:
    def __init__(self, check):
        self.check = check
        self.stale = []
        self.written = set()

    def leftovers(self, folder, prefixes):
        """Files of ours in a folder that this run did not make: removed, or
        reported when checking."""
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            path = "%s/%s" % (folder, name)
            if name.startswith(prefixes) and path not in self.written:
                if self.check:
                    self.stale.append(path + " (no longer made)")
                else:
                    os.remove(os.path.join(ROOT, path))

    def text(self, path, text):
        self.written.add(path)
        full = os.path.join(ROOT, path)
        if self.check:
            try:
                with open(full, encoding="utf-8") as f:
                    if f.read() == text:
                        return
            except OSError:
                pass
            self.stale.append(path)
            return
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    def json(self, path, data):
        self.text(path, json.dumps(data, indent=1) + "\n")

    def mesh(self, path, mesh):
        self.text(path, mesh.obj_text(TOOL))


def town_meshes(out, town):
    objects = []
    for (i, j), mesh in sorted(town.meshes.items()):
        used = mesh.used_materials()
        name = "%s_%d_%d" % (town.name, i + 50, j + 50)
        out.mesh("content/meshes/%s.obj" % name, mesh)
        objects.append(obj(name, components=[renderer(name, *used)]))
    return objects


def main():
    parser = argparse.ArgumentParser(description="Make the city and free-roam scenes.")
    parser.add_argument("--check", action="store_true", help="only report files that are out of date")
    args = parser.parse_args()
    out = Output(args.check)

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

    out.leftovers("content/meshes", ("city_", "free_"))
    if out.stale:
        print("out of date (run %s): %s" % (TOOL, ", ".join(out.stale)), file=sys.stderr)
        return 1
    if not args.check:
        for k, route in enumerate(routes):
            print("Driving level %d: %.0f m, %d checkpoints" % (k, route.length(), len(route.checkpoints)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
