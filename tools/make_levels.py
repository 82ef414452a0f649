#!/usr/bin/env python3
"""Makes the city driving, free-roam, driving school and parking scenes: the
towns' meshes and colliders, the five city levels (routes through the
streets with their checkpoint gates, road arrows, roadworks, parked cars and
parking bay: route.py), the quick-play city drive, the free-roam map, the
training ground and its five lessons (school.py), the car park and its ten
challenges (parking.py), the cars, cameras, sounds, the on-screen controls
and panels (levelrig.py), and the console drives that take a car from each
level's start into its bay.

    tools/make_levels.py            write everything
    tools/make_levels.py --check    report files that are out of date

Python standard library only; run from anywhere."""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from citykit import Mesh, obj, renderer  # noqa: E402
import parking  # noqa: E402
import school  # noqa: E402
from levelrig import Output, guide_object, manager_fields, scene_rig, view_components  # noqa: E402
from route import Route, level_root, start_object  # noqa: E402
from town import LANE, Town  # noqa: E402

TOOL = "tools/make_levels.py"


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
            parked=[(1, 0.45), (3, 0.4), (7, 0.6 - 8.0 / 90), (7, 0.6 + 8.0 / 90)],
            bay_between_cars=True,
        ),
    ]


def city_drive_route(town):
    return Route(town, [(1, 1), (2, 1), (2, 2), (1, 2), (1, 1)], 0.2, 0.6, [(0, 0.7), (1, 0.5), (2, 0.5)], parked=[(3, 0.35)])



def level_scene(town, routes, town_objects):
    levels = [level_root(k, r, k) for k, r in enumerate(routes)]
    starts = [start_object("Start%d" % k, r) for k, r in enumerate(routes)]
    manager = obj("Manager", components=[{"type": "Car_driving", "fields": manager_fields(len(routes))}] + view_components())
    scene = scene_rig(manager, "Car_driving", starts, levels, town_objects, town.colliders, roads=town.road_network())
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
    scene = scene_rig(manager, "Car_driving", [start], [level], town_objects, town.colliders, roads=town.road_network())
    scene["objects"].insert(-1, guide_object(["/Levels/Drive"]))
    return scene


def free_town():
    return Town("free", [-150, -75, 0, 75, 150], outer_depth=0, ground_half=380, seed=11, parks={(1, 2), (3, 1)}, ring=290).build()


def free_scene(town, town_objects):
    start = obj("Start", position=(LANE / 2, 0.45, -120), rotation=(0, 0, 0))
    fields = manager_fields(0)
    fields["starting_positions"] = ["/Starts/Start"]
    manager = obj("Manager", components=[{"type": "freemode_manager", "fields": fields}] + view_components())
    return scene_rig(manager, "freemode_manager", [start], [], town_objects, town.colliders, roads=town.road_network())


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
        "pref int TotalScore 50",
        "pref int CurrentLevelDriving_car %d" % level,
        "pref int UnlockLevel_Driving_car %d" % level,
        "set PlayerSelectionController::currentPlayer %d" % car,
        "load %s" % scene,
        "run 1",
    ]
    lines += route.moves()
    for n in range(len(route.checkpoints)):
        lines.append("expect obj(/Levels/Level%d/Checkpoint%d).active == false" % (level, n + 1))
    lines += [
        "expect obj(/Levels/Level%d/Bay/Park/Success).active == true" % level,
        "expect RigidBody@/Cars/Car%d.frozen == true" % car,
        "run 11",
        "expect pref.int(UserMoney) == 1800",
        "expect pref.int(TotalScore) == 150",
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
    parser = argparse.ArgumentParser(description="Make the city, free-roam, driving school and parking scenes.")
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
    lessons = school.build(out, TOOL, town_meshes)

    out.leftovers("content/meshes", ("city_", "free_", "lot_", "school_"))
    if out.status():
        return 1
    if not args.check:
        for k, route in enumerate(routes):
            print("Driving level %d: %.0f m, %d checkpoints" % (k, route.length(), len(route.checkpoints)))
        for lesson in lessons:
            print("Driving school lesson %d: %s, %.0f m" % (lesson.index, lesson.title.lower(), lesson.route.length()))
        for c in challenges:
            print("Parking challenge %d: %s, car %d, %d obstacles" % (c.index, c.title, c.car, len(c.obstacles.items)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
