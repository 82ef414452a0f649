"""What the garage and the shop offer, and the pieces of them that every
scene with cars shares: the palettes, the prices, the cars' number plates
and the object that paints the cars from the store. Standard library only."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from citykit import obj, renderer, vec  # noqa: E402
from make_car_meshes import CARS as CAR_SHAPES  # noqa: E402

CAR_COUNT = 5
# The showroom's names, each the model's own.
CAR_NAMES = [CAR_SHAPES["car%d" % car]["name"] for car in range(CAR_COUNT)]

# The garage's free body colours, then the ones the shop sells: a colour
# bought in the shop is painted from the same palette, past the free ones.
BODY_FREE = [
    (0.8, 0.1, 0.12, 1),  # red
    (0.93, 0.93, 0.91, 1),  # white
    (0.09, 0.09, 0.1, 1),  # black
    (0.62, 0.64, 0.67, 1),  # silver
    (0.12, 0.25, 0.7, 1),  # blue
    (0.95, 0.75, 0.05, 1),  # yellow
    (0.15, 0.45, 0.22, 1),  # green
    (0.95, 0.45, 0.08, 1),  # orange
    (0.35, 0.65, 0.9, 1),  # sky
    (0.4, 0.18, 0.6, 1),  # purple
    (0.42, 0.27, 0.15, 1),  # brown
    (0.93, 0.45, 0.62, 1),  # pink
]
BODY_SHOP = [
    (0.83, 0.66, 0.22, 1),  # gold
    (0.55, 0.05, 0.45, 1),  # candy plum
    (0.55, 0.9, 0.1, 1),  # lime
    (0.82, 0.84, 0.88, 1),  # chrome
    (0.45, 0.05, 0.1, 1),  # burgundy
    (0.05, 0.55, 0.55, 1),  # teal
]
BODY = BODY_FREE + BODY_SHOP
# Each car's paint as it leaves the factory, until the garage paints it: a
# red hatchback, a blue sedan, a green SUV, a yellow coupe, a white pickup.
BODY_FACTORY = [0, 4, 6, 5, 1]
RIMS = [
    (0.78, 0.78, 0.8, 1),  # silver
    (0.3, 0.3, 0.32, 1),  # graphite
    (0.08, 0.08, 0.09, 1),  # black
    (0.95, 0.95, 0.95, 1),  # white
    (0.85, 0.68, 0.25, 1),  # gold
    (0.6, 0.38, 0.2, 1),  # bronze
    (0.8, 0.1, 0.1, 1),  # red
    (0.15, 0.35, 0.85, 1),  # blue
    (0.2, 0.7, 0.3, 1),  # green
    (0.95, 0.5, 0.1, 1),  # orange
    (0.5, 0.25, 0.75, 1),  # purple
    (0.2, 0.8, 0.85, 1),  # cyan
]
# See-through: the cabin shows behind the tint.
WINDOWS = [
    (0.1, 0.14, 0.2, 0.8),  # dark
    (0.55, 0.65, 0.72, 0.55),  # clear
    (0.03, 0.03, 0.04, 0.93),  # limo black
    (0.1, 0.25, 0.5, 0.75),  # blue
    (0.1, 0.35, 0.2, 0.75),  # green
    (0.4, 0.25, 0.1, 0.78),  # bronze
]

PATTERNS = ["paint_stripes", "paint_camo", "paint_flames", "paint_checker", "paint_carbon", "paint_dots"]
PATTERN_NAMES = ["STRIPES", "CAMO", "FLAMES", "CHECKER", "CARBON", "DOTS"]
RIM_DESIGNS = ["rim_design_%d" % k for k in range(14)]

# The shop's prices, in its own balance. Rim design 0 is every car's own.
SHOP_CAR_PRICES = [0, 400, 800, 1200, 2000]
RIM_PRICES = [0, 150, 150, 200, 200, 250, 250, 300, 300, 350, 400, 450, 500, 600]
COLOUR_PRICES = [250, 300, 300, 350, 400, 500]
PATTERN_PRICES = [300, 350, 400, 450, 500, 600]

PLATE_LETTERS = 6
PLATE_SIZE = (0.52, 0.11)  # metres
PLATE_PIXELS = (520, 110)  # the letters' canvas, a pixel a millimetre
# Letter slot k's centre across the plate, in the canvas's pixels from its
# centre: the blue band takes the left end.
PLATE_SLOT_WIDTH = 70
PLATE_FIRST_SLOT = -260 + 60 + PLATE_SLOT_WIDTH / 2


def materials(part):
    return ["car%d_%s" % (car, part) for car in range(CAR_COUNT)]


def colours(palette):
    return [list(c) for c in palette]


def car_looks():
    """The object that paints every car from the store when a scene starts:
    the garage's three colours, then what the shop sold each car."""
    return obj(
        "Car Looks",
        components=[
            {"type": "Set_Color", "fields": {"Colors": colours(BODY), "Met": materials("body"), "factory": BODY_FACTORY}},
            {"type": "set_rims_colors", "fields": {"Colors": colours(RIMS), "Met": materials("rims")}},
            {"type": "Set_Windows_Color_set", "fields": {"Colors": colours(WINDOWS), "Met": materials("windows")}},
            {
                "type": "ShopLoadout",
                "fields": {"bodies": materials("body"), "rims": materials("rims"), "patterns": PATTERNS, "rim_designs": RIM_DESIGNS},
            },
        ],
    )


def plate_side(name, rotation):
    """One number plate: the board (a quad facing the plate's -Z, as the
    letters do) and, 2 mm in front of it, the canvas its letters stand on.
    The rear plate keeps the car's turn; the front one faces about."""
    w, h = PLATE_SIZE
    letters = [
        obj(
            "L%d" % k,
            components=[
                {"type": "RectTransform", "fields": {"anchored_position": [PLATE_FIRST_SLOT + k * PLATE_SLOT_WIDTH, 0], "size": [PLATE_SLOT_WIDTH, 100]}},
                {"type": "Text", "fields": {"text": "A", "font_size": 88, "color": [0.08, 0.08, 0.1, 1], "alignment": "middle_center"}},
            ],
        )
        for k in range(PLATE_LETTERS)
    ]
    return obj(
        name,
        rotation=rotation,
        children=[
            obj("Board", scale=(w, h, 1), components=[renderer("quad", "plate")]),
            obj(
                "Letters",
                position=(0, 0, -0.002),
                scale=(0.001, 0.001, 0.001),
                components=[{"type": "Canvas", "fields": {"world_space": True, "reference_resolution": list(PLATE_PIXELS)}}],
                children=letters,
            ),
        ],
    )


def car_plates():
    """The prefab of a car's two plates and the six letter sets' loaders,
    each filling its letter on both plates."""
    loaders = []
    for k in range(PLATE_LETTERS):
        loaders.append(
            {
                "type": "AlphabetLoader" + ("" if k == 0 else str(k)),
                "fields": {"alphabetDisplayTextArray": ["/Front/Letters/L%d#Text" % k, "/Rear/Letters/L%d#Text" % k]},
            }
        )
    return obj("Plates", components=loaders, children=[plate_side("Front", (0, 180, 0)), plate_side("Rear", (0, 0, 0))])


def plate_places(car):
    """Where car `car`'s plates sit in its prefab: on the middle of each
    bumper's face."""
    shape = CAR_SHAPES["car%d" % car]
    bottom = shape["bottom"]
    places = {}
    for name, (z, top_y), out in (("Front", shape["top"][0], 1), ("Rear", shape["top"][-1], -1)):
        bumper_top = min(bottom + 0.16, top_y - 0.08 - 0.07)
        places[name] = vec(0, (bottom + bumper_top) / 2, z + out * (0.04 + 0.004))
    return places


def plates_entry(car):
    """The prefab's child that places the plates on car `car`."""
    places = plate_places(car)
    return {"prefab": "car_plates", "name": "Plates", "children": [{"name": side, "position": places[side]} for side in ("Front", "Rear")]}
