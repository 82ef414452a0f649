"""The five cars' measures as the shipped prefabs hold them, for the tools
that put cars into scenes: the body's box collider, the wheels' places,
radius and tyre width, and the height of the car's origin above the road
once its springs have settled.

The prefabs' measures are made by tools/make_car_meshes.py from each car's
shape; the rest height comes from the physics and is kept in
car_rest_heights.json (a test settles each car and fails when the physics
gives another). Python standard library only."""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COUNT = 5
REST_HEIGHTS = os.path.join(ROOT, "tools", "car_rest_heights.json")
WHEELS = ("FrontLeft", "FrontRight", "RearLeft", "RearRight")
# The car meshes' lamps that VehicleLamps lights, each its own material
# (made by make_car_meshes.py), in the order of the mesh's material groups
# after the body's, the windows', the headlights' and the trim's.
LAMP_MATERIALS = ("car_brake_lights", "car_reverse_lights", "car_indicator_left", "car_indicator_right")


def body_materials(paint, windows):
    """A car body renderer's materials, one per material group of the car meshes."""
    return [paint, windows, "car_lights", "car_trim"] + list(LAMP_MATERIALS)


def read_json(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return json.load(f)


def rest_height(car):
    """Metres of car `car`'s origin above the road at rest."""
    with open(REST_HEIGHTS, encoding="utf-8") as f:
        return json.load(f)["car%d" % car]


def prefab_path(car):
    return "content/prefabs/car%d.json" % car


def child(o, name):
    return next(c for c in o.get("children", []) if c.get("name") == name)


def fields(o, type_name):
    return next(c for c in o.get("components", []) if c["type"] == type_name)["fields"]


def measures(car):
    """What the scenes need of car `car`: collider size and centre height,
    wheels (track half-width, front and rear axle), wheel radius, tyre
    width, and rest height."""
    prefab = read_json(prefab_path(car))
    box = fields(child(prefab, "Body"), "BoxCollider")
    wheels = {w["name"]: w for w in child(prefab, "Wheels")["children"]}
    front, rear = wheels["FrontRight"]["position"], wheels["RearRight"]["position"]
    return {
        "size": tuple(box["size"]),
        "centre_y": box["center"][1],
        "rest": rest_height(car),
        "wheels": (front[0], front[2], rear[2]),
        "radius": fields(prefab, "VehicleController")["wheel_radius"],
        "tyre": wheels["FrontRight"]["scale"][0],
    }


CARS = [measures(car) for car in range(COUNT)]
