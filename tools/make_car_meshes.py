#!/usr/bin/env python3
"""Makes content/meshes/car0.obj .. car4.obj: the five low-poly cars, a
hatchback, a sedan, an SUV, a sports coupe and a pickup; and the measures of
the car prefabs that follow from each car's shape: the body's box collider
(the body's bounds), the wheels' places, radius and tyre width, the contact
shadow, the checkpoint effect, the body's materials and the lamps
(VehicleLamps) that light them; and the lamps' materials. The rest of each
prefab is written by hand (and its plates by make_garage.py); this tool sets
only those fields.

    python3 tools/make_car_meshes.py            write the files
    python3 tools/make_car_meshes.py --check    exit 1 if a file is not what it makes

Each car is modelled in its own space, as the prefab's root sees it: X to the
right, Y up, Z forward, the wheel centres at Y = 0 and the axles where the
prefab puts its wheels. A car is a lower body (a side profile with wheel
arches, extruded across the car with chamfered edges), a cabin (a loft that
narrows towards the roof), and small boxes for the lights, bumpers, grille
and sills. The faces are grouped in materials, in this order, which the
prefab's renderer fills with cars.body_materials: body, windows, headlights,
trim, then each lamp the car lights (brake, reverse, left and right
indicators, front and rear). Only the body has texture coordinates: a box
projection, so a paint pattern covers every panel (see body_uv).

Faces are flat shaded, wound counter-clockwise from outside. Standard library
only; the output is the same on every run."""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cars import LAMP_MATERIALS, body_materials, child, fields, prefab_path, read_json, rest_height  # noqa: E402
from citykit import obj_text, rnd  # noqa: E402
from levelrig import Output  # noqa: E402

TOOL = "tools/make_car_meshes.py"
MATERIALS = ["body", "windows", "lights", "trim"] + list(LAMP_MATERIALS)
# Per lamp material: the VehicleLamps fields of its slot and of its lit
# colour, and its colours unlit (the material's) and lit. Unlit, the glass
# keeps its tint; lit, it is as bright as the light can show it.
LAMPS = {
    "car_brake_lights": ("brake_slot", "brake_color", [0.42, 0.05, 0.05, 1], [1.0, 0.1, 0.06, 1]),
    "car_reverse_lights": ("reverse_slot", "reverse_color", [0.5, 0.5, 0.52, 1], [1.0, 1.0, 1.0, 1]),
    "car_indicator_left": ("indicator_left_slot", "indicator_color", [0.48, 0.27, 0.05, 1], [1.0, 0.62, 0.05, 1]),
    "car_indicator_right": ("indicator_right_slot", "indicator_color", [0.48, 0.27, 0.05, 1], [1.0, 0.62, 0.05, 1]),
}
ARCH_GAP = 0.06  # between tyre and arch
CHAMFER = 0.04
ARCH_SIDES = 8
# Metres of body per repeat of a paint pattern.
PAINT_TILE = 2.0

# Per car: the name the showroom gives it (it must say what the model is), the
# lower body's side profile as (z, y) points from the front bumper's top over
# the top to the rear, the cabin, and the car's widths.
# The prefab's collider, wheels and shadow are made from these.
CARS = {
    "car0": {  # hatchback: short, tall rear that drops nearly straight
        "name": "HATCH",
        "width": 1.8, "bottom": 0.15, "wheel_radius": 0.33, "axles": [1.2, -1.2],
        "top": [(1.85, 0.55), (1.72, 0.7), (0.75, 0.78), (-1.7, 0.8), (-1.85, 0.7)],
        "cabin": {"base": [0.75, -1.72], "roof": [0.0, -1.6], "roof_y": 1.275,
                  "inset": 0.06, "tumble": 0.14},
    },
    "car1": {  # sedan: hood, cabin, boot
        "name": "SEDAN",
        "width": 1.88, "bottom": 0.145, "wheel_radius": 0.34, "axles": [1.45, -1.45],
        "top": [(2.3, 0.5), (2.15, 0.66), (0.95, 0.72), (-1.45, 0.74), (-2.2, 0.72), (-2.3, 0.6)],
        "cabin": {"base": [0.95, -1.45], "roof": [0.15, -0.85], "roof_y": 1.2,
                  "inset": 0.06, "tumble": 0.14},
    },
    "car2": {  # SUV: tall, boxy, upright tailgate
        "name": "SUV",
        "width": 2.0, "bottom": 0.2, "wheel_radius": 0.42, "axles": [1.45, -1.45],
        "top": [(2.3, 0.8), (2.15, 0.98), (1.15, 1.02), (-2.2, 1.04), (-2.3, 0.95)],
        "cabin": {"base": [1.15, -2.2], "roof": [0.45, -2.1], "roof_y": 1.7,
                  "inset": 0.05, "tumble": 0.12},
    },
    "car3": {  # coupe: a low sports car, long hood, fastback
        "name": "COUPE",
        "width": 1.96, "bottom": 0.125, "wheel_radius": 0.33, "axles": [1.4, -1.35],
        "top": [(2.15, 0.4), (1.95, 0.58), (0.45, 0.64), (-1.6, 0.65), (-2.1, 0.6), (-2.15, 0.47)],
        "cabin": {"base": [0.45, -1.6], "roof": [-0.3, -0.9], "roof_y": 0.95,
                  "inset": 0.12, "tumble": 0.16},
    },
    "car4": {  # pickup: cab at the front, open bed behind it
        "name": "PICKUP",
        "width": 1.96, "bottom": 0.2, "wheel_radius": 0.4, "axles": [1.75, -1.55],
        "top": [(2.6, 0.75), (2.45, 0.9), (1.75, 0.94), (-0.05, 0.94), (-0.05, 0.66),
                (-2.55, 0.66), (-2.6, 0.66)],
        "cabin": {"base": [1.75, -0.05], "roof": [1.05, 0.0], "roof_y": 1.575,
                  "inset": 0.05, "tumble": 0.1},
        "bed": {"front": -0.05, "rear": -2.6, "floor": 0.66, "rim": 0.94, "wall": 0.08},
    },
}


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1 / length) if length > 0 else a


class Mesh:
    """Triangles per material; each is flipped, if need be, to face `outward`."""

    def __init__(self):
        self.faces = {m: [] for m in MATERIALS}

    def tri(self, material, a, b, c, outward):
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-14:
            return
        if dot(n, outward) < 0:
            b, c = c, b
        self.faces[material].append((a, b, c))

    def quad(self, material, a, b, c, d, outward):
        self.tri(material, a, b, c, outward)
        self.tri(material, a, c, d, outward)

    def box(self, material, lo, hi):
        centre = scale(add(lo, hi), 0.5)
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        sides = [
            ((x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)),
            ((x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)),
            ((x0, y0, z0), (x0, y0, z1), (x1, y0, z1), (x1, y0, z0)),
            ((x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)),
            ((x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)),
            ((x0, y0, z1), (x0, y1, z1), (x1, y1, z1), (x1, y0, z1)),
        ]
        for face in sides:
            self.quad(material, *face, sub(scale(add(face[0], face[2]), 0.5), centre))

    def text(self, name):
        """Faces are kept with their cross product outwards; in the file,
        mirrored, that is counter-clockwise from outside."""
        header = "# %s: made by %s; edit the tool, not this file" % (name, TOOL)
        faces = []
        for m in MATERIALS:
            for a, b, c in self.faces[m]:
                uvs = body_uv(a, b, c) if m == "body" else (None, None, None)
                faces.append((m, list(zip((a, b, c), uvs))))
        return obj_text(header, faces, digits=4)

    def bounds(self):
        """The lowest and the highest corner of the box round every face."""
        points = [p for faces in self.faces.values() for face in faces for p in face]
        return tuple(tuple(pick(p[axis] for p in points) for axis in range(3)) for pick in (min, max))


# Per dominant normal axis and side: the (u, v) of a point, in metres, so the
# pattern reads unmirrored from outside on every panel. The sides take (z, y)
# and the roof and bonnet (z, x), so the pattern runs along the car, and the
# nose and tail (x, y); v grows with y wherever the face stands upright. What
# cannot be had as well: on the right side u grows towards the nose, on the
# left towards the tail, so a pattern with a direction along the car points
# forward on one side and backward on the other (the paints have none). The
# pattern breaks at the edges between panels of different axes.
BOX_PROJECTION = {
    (0, 1): lambda p: (p[2], p[1]),    # right side
    (0, -1): lambda p: (-p[2], p[1]),  # left side
    (1, 1): lambda p: (p[2], -p[0]),   # roof, bonnet, boot
    (1, -1): lambda p: (p[2], p[0]),   # underside
    (2, 1): lambda p: (-p[0], p[1]),   # nose
    (2, -1): lambda p: (p[0], p[1]),   # tail
}


def body_uv(a, b, c):
    """Texture coordinates of a body triangle: the box projection of its
    dominant normal axis (ties go to the sides, then the top, the big
    panels), one repeat per PAINT_TILE metres."""
    n = normalize(cross(sub(b, a), sub(c, a)))
    axis = max(range(3), key=lambda i: (round(abs(n[i]), 6), -i))
    project = BOX_PROJECTION[(axis, 1 if n[axis] > 0 else -1)]
    return [tuple(rnd(t / PAINT_TILE) for t in project(p)) for p in (a, b, c)]


def signed_area(poly):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(poly, poly[1:] + poly[:1]))


def edge_normal(a, b):
    """Outward normal (in z, y) of edge a->b of a counter-clockwise polygon."""
    d = sub(b, a)
    return normalize((d[1], -d[0]))


def inset(poly, amount):
    """Each corner moved inwards so every edge moves `amount` (mitred)."""
    out = []
    for i, p in enumerate(poly):
        n1 = edge_normal(poly[i - 1], p)
        n2 = edge_normal(p, poly[(i + 1) % len(poly)])
        m = normalize(add(n1, n2))
        out.append(sub(p, scale(m, amount / max(dot(m, n1), 0.3))))
    return out


def triangulate(poly):
    """Ear clipping of a simple counter-clockwise polygon; index triples."""
    remaining = list(range(len(poly)))
    triangles = []

    def inside(p, a, b, c):
        def side(u, v, w):
            return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0])
        return side(a, b, p) > 0 and side(b, c, p) > 0 and side(c, a, p) > 0

    while len(remaining) > 3:
        for k in range(len(remaining)):
            i, j, l = remaining[k - 1], remaining[k], remaining[(k + 1) % len(remaining)]
            a, b, c = poly[i], poly[j], poly[l]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-9:
                continue
            if any(inside(poly[o], a, b, c) for o in remaining if o not in (i, j, l)):
                continue
            triangles.append((i, j, l))
            remaining.pop(k)
            break
        else:
            raise ValueError("profile is not a simple polygon")
    triangles.append(tuple(remaining))
    return triangles


def side_profile(car, rise):
    """The lower body's outline in (z, y), counter-clockwise seen with z to
    the right: the top from the front, then the bottom from the rear with an
    arch over each axle, centred `rise` above the root, where the wheel
    centres stand at rest."""
    bottom = car["bottom"]
    top = car["top"]
    front_z, rear_z = top[0][0], top[-1][0]
    radius = car["wheel_radius"] + ARCH_GAP
    bottom_pts = [(rear_z, bottom + 0.08), (rear_z + 0.1, bottom)]
    for axle in sorted(car["axles"]):
        above = bottom - rise
        half = math.sqrt(radius * radius - above * above)
        start = math.atan2(above, -half)
        end = math.atan2(above, half)
        for s in range(ARCH_SIDES + 1):
            angle = start + (end - start) * s / ARCH_SIDES
            bottom_pts.append((axle + radius * math.cos(angle), rise + radius * math.sin(angle)))
    bottom_pts += [(front_z - 0.1, bottom), (front_z, bottom + 0.08)]
    outline = bottom_pts + top
    if signed_area(outline) < 0:
        outline.reverse()
    return outline


def extrude(mesh, material, poly, half_width, chamfer):
    """The profile swept across X from -half_width to half_width, its edges
    chamfered: the end caps are the profile inset by `chamfer`."""
    inner = inset(poly, chamfer)
    slices = [(-half_width, inner), (-half_width + chamfer, poly),
              (half_width - chamfer, poly), (half_width, inner)]
    to3 = lambda x, p: (x, p[1], p[0])
    for (x0, s0), (x1, s1), bevel in zip(slices, slices[1:], (-1, 0, 1)):
        for i in range(len(poly)):
            j = (i + 1) % len(poly)
            n = edge_normal(poly[i], poly[j])
            outward = normalize((bevel, n[1], n[0]))
            mesh.quad(material, to3(x0, s0[i]), to3(x0, s0[j]), to3(x1, s1[j]), to3(x1, s1[i]), outward)
    for x, facing in ((-half_width, -1), (half_width, 1)):
        for i, j, k in triangulate(inner):
            mesh.tri(material, to3(x, inner[i]), to3(x, inner[j]), to3(x, inner[k]), (facing, 0, 0))


def cabin(mesh, car):
    """The greenhouse: a loft from the belt line to the roof, narrower at
    the top. Glass all round (windscreen, side and rear windows), the roof
    painted."""
    c = car["cabin"]
    hw = car["width"] / 2 - c["inset"]
    rw = hw - c["tumble"]
    (bf, br), (rf, rr) = c["base"], c["roof"]
    roof = c["roof_y"]
    # The cabin stands on the lower body's top, wherever its ends meet it.
    yf, yr = height_at(car, bf), height_at(car, br)
    base = [(-hw, yf, bf), (hw, yf, bf), (hw, yr, br), (-hw, yr, br)]
    top = [(-rw, roof, rf), (rw, roof, rf), (rw, roof, rr), (-rw, roof, rr)]
    centre = (0, (yf + yr + 2 * roof) / 4, (bf + br + rf + rr) / 4)
    for i in range(4):
        j = (i + 1) % 4
        face = (base[i], base[j], top[j], top[i])
        face_centre = scale(add(add(face[0], face[1]), add(face[2], face[3])), 0.25)
        mesh.quad("windows", *face, sub(face_centre, centre))
    mesh.quad("body", *top, (0, 1, 0))
    # The pillars between windscreen and side windows, painted, so the glass
    # reads as separate panes.
    for side in (-1, 1):
        for (bz, tz) in ((bf, rf), (br, rr)):
            b = (side * hw, height_at(car, bz), bz)
            t = (side * rw, roof, tz)
            out = (side * 0.7, 0.2, 0.7 if bz == bf else -0.7)
            w = 0.07 * (1 if bz > tz else -1)
            lift = 0.006
            mesh.quad("body", add(b, (side * lift, 0, 0)), add(b, (side * lift, 0, -w)),
                      add(t, (side * lift, 0, -w)), add(t, (side * lift, 0, 0)), out)


def bed(mesh, car):
    """A pickup's load bed: two side walls and a tailgate on the bed floor."""
    b = car["bed"]
    hw = car["width"] / 2 - CHAMFER
    wall = b["wall"]
    mesh.box("body", (-hw, b["floor"], b["rear"]), (-hw + wall, b["rim"], b["front"]))
    mesh.box("body", (hw - wall, b["floor"], b["rear"]), (hw, b["rim"], b["front"]))
    mesh.box("body", (-hw + wall, b["floor"], b["rear"]), (hw - wall, b["rim"], b["rear"] + wall))


def height_at(car, z):
    """The top of the lower body at z (linear between profile points)."""
    top = car["top"]
    for (z0, y0), (z1, y1) in zip(top, top[1:]):
        if min(z0, z1) <= z <= max(z0, z1) and z0 != z1:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return top[0][1]


# Each end's lamps along one side, from the outside in: (material, inset of
# the outer edge from the side, of the inner edge); "indicator" is the
# side's own indicator.
FRONT_LAMPS = [("indicator", 0.05, 0.11), ("lights", 0.12, 0.42)]
REAR_LAMPS = [("indicator", 0.1, 0.2), ("car_brake_lights", 0.21, 0.42), ("car_reverse_lights", 0.43, 0.53)]


def lamps(mesh, hw, z, lamp_y, out, row):
    """One end's lamps on both sides, each a box a little proud of the body."""
    z0, z1 = sorted((z - out * 0.03, z + out * 0.015))
    for side in (-1, 1):
        for material, outer, inner in row:
            if material == "indicator":
                material = "car_indicator_left" if side < 0 else "car_indicator_right"
            x0, x1 = sorted((side * (hw - outer), side * (hw - inner)))
            mesh.box(material, (x0, lamp_y - 0.05, z0), (x1, lamp_y + 0.05, z1))


def lights_and_trim(mesh, car):
    """Head and tail lights with the indicators beside them, bumpers, grille
    and sills, each a box set a little proud of the body so it shows in its
    own material."""
    hw = car["width"] / 2
    front, rear = car["top"][0][0], car["top"][-1][0]
    bottom = car["bottom"]
    for z, top_y, out in ((front, car["top"][0][1], 1), (rear, car["top"][-1][1], -1)):
        lamp_y = top_y - 0.08
        lamps(mesh, hw, z, lamp_y, out, FRONT_LAMPS if out > 0 else REAR_LAMPS)
        # The bumper stays below the lamps; the grille fills the front between them.
        bumper_top = min(bottom + 0.16, lamp_y - 0.07)
        z0, z1 = sorted((z - out * 0.12, z + out * 0.04))
        mesh.box("trim", (-hw + 0.04, bottom, z0), (hw - 0.04, bumper_top, z1))
        if out > 0 and lamp_y + 0.03 - bumper_top > 0.08:
            z0, z1 = sorted((z - 0.03, z + 0.01))
            mesh.box("trim", (-hw + 0.45, bumper_top + 0.02, z0), (hw - 0.45, lamp_y + 0.03, z1))
    # Sills between the arches, just outside the body's side.
    radius = car["wheel_radius"] + ARCH_GAP
    front_axle, rear_axle = max(car["axles"]), min(car["axles"])
    for side in (-1, 1):
        x0, x1 = sorted((side * (hw - 0.03), side * (hw + 0.01)))
        mesh.box("trim", (x0, bottom, rear_axle + radius + 0.02), (x1, bottom + 0.1, front_axle - radius - 0.02))


def make_car(car, rest):
    """The car's mesh; `rest` is its origin's height above the road at rest."""
    mesh = Mesh()
    # At rest the suspension holds the wheel centres a wheel radius above the road.
    extrude(mesh, "body", side_profile(car, car["wheel_radius"] - rest), car["width"] / 2, CHAMFER)
    cabin(mesh, car)
    if "bed" in car:
        bed(mesh, car)
    lights_and_trim(mesh, car)
    return mesh


# The wheels stand this far in from the body's side.
TRACK_INSET = 0.12
# The contact shadow: this far above the road, reaching this much past the
# body across and along it, on the 10 m plane mesh.
SHADOW_LIFT = 0.02
SHADOW_REACH = (1.15, 1.08)
PLANE_SIZE = 10
# The checkpoint effect's ring reaches this far past the car's ends.
CHECKPOINT_REACH = 1.42


def num(v, digits=3):
    """A number as the prefabs write it: whole numbers without a point."""
    r = rnd(v, digits)
    return int(r) if r == int(r) else r


def nums(values, digits=3):
    return [num(v, digits) for v in values]


def wheel_places(car):
    x = car["width"] / 2 - TRACK_INSET
    front, rear = max(car["axles"]), min(car["axles"])
    return {"FrontLeft": (-x, front), "FrontRight": (x, front), "RearLeft": (-x, rear), "RearRight": (x, rear)}


def measure_prefab(prefab, car, mesh, rest):
    """Sets the prefab's fields that follow from the car's shape and its
    rest height; everything else in it is kept."""
    lo, hi = mesh.bounds()
    size = [h - l for l, h in zip(lo, hi)]
    collider = fields(child(prefab, "Body"), "BoxCollider")
    collider["size"] = nums(size, 4)
    collider["center"] = nums([(l + h) / 2 for l, h in zip(lo, hi)], 4)
    radius = car["wheel_radius"]
    fields(prefab, "VehicleController")["wheel_radius"] = radius
    places = wheel_places(car)
    for wheel in child(prefab, "Wheels")["children"]:
        x, z = places[wheel["name"]]
        wheel["position"] = nums([x, 0, z])
        wheel["scale"] = nums([0.22 + 0.1 * radius, 2 * radius, 2 * radius])
    shadow = child(prefab, "ContactShadow")
    shadow["position"] = nums([0, SHADOW_LIFT - rest, 0])
    shadow["scale"] = nums([size[0] * SHADOW_REACH[0] / PLANE_SIZE, 1, size[2] * SHADOW_REACH[1] / PLANE_SIZE])
    effect = child(prefab, "CheckpointEffect")
    effect["scale"][2] = num(size[2] + CHECKPOINT_REACH, 2)
    fit_lamps(prefab)
    return prefab


def fit_lamps(prefab):
    """The body renderer's materials and the VehicleLamps on the root that
    lights the lamps among them (added after the controller when missing)."""
    index = int(prefab["name"][len("Car"):])
    body = fields(child(prefab, "Body"), "MeshRenderer")
    body["materials"] = body_materials("car%d_body" % index, "car%d_windows" % index)
    components = prefab["components"]
    if not any(c["type"] == "VehicleLamps" for c in components):
        at = next(i for i, c in enumerate(components) if c["type"] == "VehicleController") + 1
        components.insert(at, {"type": "VehicleLamps", "fields": {}})
    lamp_fields = fields(prefab, "VehicleLamps")
    lamp_fields["body"] = "/Body"
    for material, (slot_field, color_field, _, lit) in LAMPS.items():
        lamp_fields[slot_field] = MATERIALS.index(material)
        lamp_fields[color_field] = lit


def lamp_materials(out):
    for material, (_, _, unlit, _) in LAMPS.items():
        out.json("content/materials/%s.json" % material, {"color": unlit})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    out = Output(parser.parse_args().check, TOOL)
    for name, car in sorted(CARS.items()):
        index = int(name[len("car"):])
        rest = rest_height(index)
        mesh = make_car(car, rest)
        out.text("content/meshes/%s.obj" % name, mesh.text(name))
        out.json(prefab_path(index), measure_prefab(read_json(prefab_path(index)), car, mesh, rest))
    lamp_materials(out)
    return out.status()


if __name__ == "__main__":
    sys.exit(main())
