"""The rig every driving scene shares: the five cars with their views and
finishing cameras, the driving camera, the sound objects, the on-screen
controls, the HUD and the panels, the sun, the props that stand in the way
(cones, barriers, parked cars), and the writer that only touches files whose
text changes. Python standard library only."""

import json
import math
import os
import sys

from cars import CARS, ROOT, body_materials
from citykit import audio, binding, box_collider, button, cube, label, obj, panel, rect, renderer, vec

SWITCHERS = ["cameraswitcher", "cameraswitcher1", "cameraswitcher2", "cameraswitcher3", "cameraswitcher4"]
MANAGER = "/Manager"
CANVAS = "/Canvas"
CONTROLS = "/Canvas/Controls"
ROADS = "/Roads"


class Style:
    """What tells one mode's rig from another's: the manager's operation for
    the control-scheme cycle and its field for the on-screen controls, HUD
    items of its own, where the finishing camera ends (and starts) in the
    car's space, and where the cars wait out of sight."""

    def __init__(self, control_op="chnage_rcc_control", controls_field="ui_buttons", hud_extra=(), finish=((-4.5, 3.8, 8.5), (-5.6, 4.8, 11)), waiting=(-20, -390)):
        self.control_op = control_op
        self.controls_field = controls_field
        self.hud_extra = list(hud_extra)
        self.finish = finish
        self.waiting = waiting


CITY = Style()


PARKED_PAINT = ["parked_red", "parked_blue", "parked_silver", "parked_green"]


# ---------------------------------------------------------------- props


def parked_car_parts(model, paint):
    """The body and wheels of a parked car of one of the five models, in
    the car's space (its origin at rest height), without a collider."""
    car = CARS[model]
    wx, wf, wr = car["wheels"]
    parts = [obj("Body", components=[renderer("car%d" % model, *body_materials(paint, "parked_windows"))])]
    for wname, x, z in (("FL", -wx, wf), ("FR", wx, wf), ("RL", -wx, wr), ("RR", wx, wr)):
        d = car["radius"] * 2
        parts.append(obj(wname, position=(x, car["radius"] - car["rest"], z), scale=(car["tyre"], d, d), components=[renderer("wheel", "tyre", "car%d_rims" % model)]))
    return parts


def parked_car(name, centre, heading, model, paint):
    car = CARS[model]
    parts = parked_car_parts(model, paint)
    parts[0]["components"].append(box_collider(car["size"], center=(0, car["centre_y"], 0)))
    return obj(name, position=(centre[0], car["rest"], centre[1]), rotation=(0, heading, 0), children=parts)


def barrier_parts():
    """A 3 m road barrier, 1 m tall: red and white boards on two legs."""
    out = []
    for i in range(4):
        x = -1.5 + 0.375 + i * 0.75
        out.append(cube("Stripe", (x, 0.8, 0), (0.75, 0.3, 0.12), "barrier_red" if i % 2 == 0 else "barrier_white"))
    out.append(cube("LegL", (-1.3, 0.4, 0), (0.1, 0.8, 0.5), "barrier_white"))
    out.append(cube("LegR", (1.3, 0.4, 0), (0.1, 0.8, 0.5), "barrier_white"))
    return out


def barrier():
    return barrier_parts() + [obj("Solid", position=(0, 0.5, 0), components=[box_collider((3.0, 1.0, 0.5))])]


def cone_renderer():
    return renderer("prop_cone", "cone", "cone_band")


def cone(name, p):
    return obj(name, position=(p[0], 0, p[1]), components=[cone_renderer(), box_collider((0.34, 0.7, 0.34), center=(0, 0.35, 0))])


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
# The driving camera's near view, metres behind the car and above it, as
# the game's view buttons and mode managers set it (the cameraas component).
CAMERA_DISTANCE, CAMERA_HEIGHT = 7, 1.2


def camera(name, position, rotation, depth, active=False, fov=60, far=FAR):
    return obj(name, active=active, position=position, rotation=rotation, components=[{"type": "Camera", "fields": {"field_of_view": fov, "depth": depth, "near": 0.2, "far": far}}])


def car_instance(index, park_position, finish):
    """A car of the showroom, parked out of sight until the manager places
    it; its finishing camera and four extra views ride with it."""
    views = [
        camera("Bonnet", (0, 1.25, 0.6), (4, 0, 0), 1),
        camera("Wheel", (1.3, 0.5, -2.4), (2, -12, 0), 1),
        camera("Side", (-6.5, 2.0, 0.5), look_rotation((-6.5, 2.0, 0.5)), 1),
        camera("Top", (0, 14, -6), look_rotation((0, 14, -6)), 1),
    ]
    end, begin = finish
    finish_cam = camera("Finish Camera", end, look_rotation(end), 2)
    finish_cam["components"].append({"type": "Tween", "fields": {"property": "position", "from": vec(*begin), "to": vec(*end), "duration": 6, "ease": "out_quad"}})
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


# The control schemes by number, as the vehicle package counts them: each
# one's canvas under the controls, the text of its choice on the pause panel
# and the manager's operation that selects it.
SCHEMES = [("Buttons", "BUTTONS", "btnss"), ("Tilt", "TILT", "tiltss"), ("Wheel", "WHEEL", "steeringss")]


def controls():
    """The three control schemes; the vehicle package shows the chosen one.
    The pedals and the handbrake are in each, the steering is the scheme's
    own: two buttons, the tilt of the device, or a wheel to turn."""
    c = CONTROLS + "#VehicleControlCanvas"

    def hold(name, text, at, size, press, release, colour=(1, 1, 1, 0.85), anchor=(0, 0)):
        return button(
            name,
            text,
            rect(anchor, at=at, size=size),
            colour=colour,
            sprite="button_square",
            font=34,
            on_press=[binding(c, press)],
            on_release=[binding(c, release)],
        )

    def pedals():
        return [
            hold("Handbrake", "HAND", (-200, 290), (130, 90), "press_handbrake", "release_handbrake", (0.95, 0.7, 0.2, 0.9), anchor=(1, 0)),
            hold("Throttle", "GO", (-110, 120), (150, 190), "press_throttle", "release_throttle", (0.2, 0.75, 0.35, 0.9), anchor=(1, 0)),
            hold("Brake", "BRAKE", (-280, 100), (150, 150), "press_brake", "release_brake", (0.85, 0.25, 0.2, 0.9), anchor=(1, 0)),
        ]

    def scheme(index, steering, components=()):
        name = SCHEMES[index][0]
        return obj(name, active=index == 0, components=[rect((0, 0), (1, 1), size=(0, 0))] + list(components), children=steering + pedals())

    touch = scheme(
        0,
        [
            hold("Left", "<", (110, 110), (150, 150), "press_steer_left", "release_steer_left"),
            hold("Right", ">", (280, 110), (150, 150), "press_steer_right", "release_steer_right"),
        ],
    )
    gauge = {"name": "Gauge", "components": [rect((0, 0), at=(190, 170), size=(256, 128)), {"type": "Image", "fields": {"sprite": "tilt_phone", "color": [1, 1, 1, 0.9], "raycast_target": False}}]}
    tilt = scheme(
        1,
        [gauge, label("Hint", "TILT TO STEER", rect((0, 0), at=(190, 70), size=(360, 50)), font=26)],
        [{"type": "TiltSteering", "fields": {"controls": c, "gauge": CONTROLS + "/Tilt/Gauge#Image"}}],
    )
    wheel_object = {
        "name": "SteeringWheel",
        "components": [
            rect((0, 0), at=(175, 165), size=(260, 260)),
            {"type": "Image", "fields": {"sprite": "steering_wheel", "color": [1, 1, 1, 0.92]}},
            {"type": "Button"},
            {"type": "SteeringWheel", "fields": {"controls": c}},
        ],
    }
    wheel = scheme(2, [wheel_object])
    indicators = obj(
        "Indicators",
        components=[rect((0.5, 0), at=(0, 50), size=(300, 70))],
        children=[
            button("IndicatorLeft", "<<", rect((0.5, 0.5), at=(-80, 0), size=(110, 64)), colour=(0.2, 0.3, 0.4, 0.85), on_click=[binding(c, "indicator_left")]),
            button("IndicatorRight", ">>", rect((0.5, 0.5), at=(80, 0), size=(110, 64)), colour=(0.2, 0.3, 0.4, 0.85), on_click=[binding(c, "indicator_right")]),
        ],
    )
    canvases = {"touch_buttons": "Buttons", "tilt": "Tilt", "steering_wheel": "Wheel"}
    return obj(
        "Controls",
        components=[
            rect((0, 0), (1, 1), size=(0, 0)),
            {"type": "VehicleControlCanvas", "fields": {field: CONTROLS + "/" + name for field, name in canvases.items()}},
        ],
        children=[touch, tilt, wheel, indicators],
    )


def way_back_button():
    """Shown by the way back while the car is stuck, on its roof or off the
    roads: on the left, between the view buttons and the steering, clear of
    the banners and the controls of every scheme."""
    return button(
        "Recover",
        "BACK TO ROAD",
        rect((0, 0.5), at=(150, 30), size=(260, 76)),
        colour=(0.95, 0.55, 0.1, 0.95),
        font=28,
        on_click=[binding("/Sound#SoundController", "PlayClick"), binding(ROADS + "#WayBack", "Recover")],
        active=False,
    )


# The indicator arrows as the dashboard lights them, by side: where each
# sits on the dashboard and how its picture is turned.
ARROWS = [("LeftArrow", -122, 0), ("RightArrow", 122, 180)]
DASHBOARD = CANVAS + "/HUD/Dashboard"


def dashboard():
    """The car's speed, gear and indicator arrows in one strip at the bottom,
    over the indicator buttons and between the steering and the pedals of
    every scheme: the right side is the badge picker's and the top the
    banner's. Figures large enough to read at a glance on a phone."""
    d = DASHBOARD + "/"
    arrows = [
        {"name": name, "components": [rect(at=(x, 0), size=(48, 48)), {"type": "Image", "fields": {"sprite": "hud_arrow", "color": [1, 1, 1, 0.25], "rotation": turn, "raycast_target": False}}]}
        for name, x, turn in ARROWS
    ]
    fields = {"speed": d + "Speed#Text", "gear": d + "Gear#Text", "left_arrow": d + "LeftArrow#Image", "right_arrow": d + "RightArrow#Image"}
    return obj(
        "Dashboard",
        components=[
            rect((0.5, 0), at=(0, 136), size=(300, 84)),
            {"type": "Image", "fields": {"sprite": "panel", "color": [0.07, 0.09, 0.15, 0.72], "raycast_target": False}},
            {"type": "VehicleDashboard", "fields": fields},
        ],
        children=arrows
        + [
            label("Gear", "N", rect(at=(-66, 0), size=(48, 60)), font=44, colour=(1, 0.85, 0.4, 1)),
            label("Speed", "0", rect(at=(14, 10), size=(120, 56)), font=54),
            label("Unit", "KM/H", rect(at=(14, -26), size=(120, 22)), font=18, colour=(0.8, 0.85, 0.95, 1)),
        ],
    )


def hud(manager_type, levels, extra, way_back):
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
                    rect(top_left, at=(205, -60), size=(130, 64)),
                    {"type": "Image", "fields": {"color": [0.2, 0.3, 0.45, 0.85]}},
                    {"type": SWITCHERS[k], "fields": {"cam1": "/Driving Camera", "cam2": "/Cars/Car%d/Views/Bonnet" % k, "cam3": "/Cars/Car%d/Views/Wheel" % k, "cam4": "/Cars/Car%d/Views/Side" % k, "cam5": "/Cars/Car%d/Views/Top" % k}},
                    {"type": "Button", "fields": {"on_click": [binding(CANVAS + "/HUD/Camera%d#%s" % (k, SWITCHERS[k]), "cam_car1")]}},
                ],
                "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "CAMERA", "font_size": 24}}]}],
            }
        )
    items = [
        button("Pause", "II", rect(top_left, at=(70, -60), size=(90, 64)), colour=(0.1, 0.12, 0.2, 0.85), on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, "PauseGame")]),
        # The camera's distance under the pause and camera buttons: the top
        # banner takes the middle of the top edge.
        button("Near", "NEAR", rect(top_left, at=(80, -140), size=(110, 64)), colour=(0.2, 0.3, 0.45, 0.85), font=24, on_click=[binding(view, "Gare")]),
        button("Far", "FAR", rect(top_left, at=(200, -140), size=(110, 64)), colour=(0.2, 0.3, 0.45, 0.85), font=24, on_click=[binding(view, "revrr")]),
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
    items.append(dashboard())
    if levels:
        items.append(label("Level", "", rect((0.5, 1), at=(0, -140), size=(360, 44)), font=30))
    if way_back:
        items.append(way_back_button())
    return obj("HUD", components=[rect((0, 0), (1, 1), size=(0, 0))], children=cams + items + extra)


# The panels of a level keep to the right of the bottom-left banner that
# shows with them, in a column this far right of the middle, and their titles
# under the top banner.
PANEL_X = 250


def panel_title(text, size, font, colour=(1, 1, 1, 1)):
    return label("Title", text, rect((0.5, 1), at=(PANEL_X, -145), size=size), font=font, colour=colour)


def setting_row(y, choices, setting):
    """A row of buttons that each pick one value of a setting, marked while
    the game holds that value, as in the menu's settings: (name, text,
    bindings, value) for each."""
    row = []
    for k, (name, text, bindings, value) in enumerate(choices):
        choice = button(name, text, rect(at=(PANEL_X - 170 + 170 * k, y), size=(150, 56)), colour=(0.3, 0.32, 0.38, 1), font=24, on_click=bindings)
        choice["components"].append({"type": "SettingChoice", "fields": {"setting": setting, "value": value}})
        row.append(choice)
    return row


def pause_panel(m, with_levels, control_op):
    click = binding("/Sound#SoundController", "PlayClick")
    buttons = [
        # Named Back, so the phone's back button (Esc) resumes.
        ("Back", "RESUME", "ResumeGame", (0.2, 0.7, 0.35, 1), 130),
        ("Restart", "RESTART", "Restart", None, 58),
        ("Controls", "CONTROLS", control_op, (0.25, 0.45, 0.7, 1), -14),
        ("Home", "HOME", "Home", (0.55, 0.18, 0.18, 1), -158),
    ]
    # The rows start low enough that the title's letters stay clear of
    # RESUME on a 19.5:9 phone, where the canvas is shorter.
    children = [panel_title("PAUSED", (600, 60), 56)]
    for name, text, op, colour, y in buttons:
        children.append(button(name, text, rect(at=(PANEL_X, y), size=(320, 66)), colour=colour, on_click=[click, binding(m, op)]))
    # Between the cycle and HOME, each scheme by itself.
    schemes = [("Scheme" + name, text, [click, binding(m, op)], k) for k, (name, text, op) in enumerate(SCHEMES)]
    children += setting_row(-86, schemes, "control_scheme")
    if with_levels:
        levels = [("Quality%d" % k, text, [binding(m, "GraphicChange", k * 2 + 1)], k * 2 + 1) for k, text in enumerate(["LOW", "MEDIUM", "HIGH"])]
        children += setting_row(-235, levels, "graphics_quality")
    return panel("Pause", children)


RESULT_BACKDROP = (0.07, 0.09, 0.15, 0.55)


def result_summary():
    """What the run earned, under the title: the stars (the manager lights
    them), then the time and the mode's own count (hits, rules) on one line."""
    stars = [obj("Star%d" % (k + 1), components=[rect(at=(-62 + 62 * k, 0), size=(48, 48)), {"type": "Image", "fields": {"sprite": "icon_star", "preserve_aspect": True, "raycast_target": False}}]) for k in range(3)]
    return [
        obj("Stars", components=[rect(at=(PANEL_X, 120), size=(180, 48)), {"type": "StarRow"}], children=stars),
        label("Time", "", rect(at=(PANEL_X - 200, 74), size=(220, 40)), font=30),
        label("Score", "", rect(at=(PANEL_X + 110, 74), size=(420, 40)), font=30),
    ]


def result_panel(name, title, colour, m, next_button):
    children = [panel_title(title, (700, 70), 60, colour)]
    rows = []
    if next_button:
        children += result_summary()
        children.append(label("Reward", "+800 COINS   +100 TOKENS", rect(at=(PANEL_X, 24), size=(640, 50)), font=38, colour=(1, 0.9, 0.45, 1)))
        rows.append(("Next", "NEXT", "Next", (0.2, 0.7, 0.35, 1)))
    rows.append(("Restart", "RESTART", "Restart", None))
    # Named Back: at the end of a level the phone's back button goes home.
    rows.append(("Back", "HOME", "Home", (0.55, 0.18, 0.18, 1)))
    # Below the summary on the complete panel; a 19.5:9 phone's shorter
    # canvas brings the title down to the stars.
    top = -55 if next_button else 40
    for n, (button_name, text, op, button_colour) in enumerate(rows):
        children.append(button(button_name, text, rect(at=(PANEL_X, top - n * 95), size=(320, 72)), colour=button_colour, on_click=[binding("/Sound#SoundController", "PlayClick"), binding(m, op)]))
    # Dimmed lighter than the pause: the parked car, or the crash, stays in view beside the buttons.
    return panel(name, children, colour=RESULT_BACKDROP)


def canvas(manager_type, levels, style, way_back):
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
    ad_loading = panel("AdLoading", [label("Text", "LOADING AD...", rect(at=(PANEL_X, 0), size=(600, 80)), font=44)], colour=(0, 0, 0, 0.75))
    loading = {
        "prefab": "ui_panel",
        "name": "Loading",
        "active": False,
        "components": [{"type": "Image", "fields": {"sprite": "loading_background", "color": [1, 1, 1, 1]}}],
        "children": [label("Text", "LOADING...", rect((1, 0), at=(-330, 80), size=(600, 80)), font=44)],
    }
    children = [controls(), hud(manager_type, levels, style.hud_extra, way_back), fade]
    children.append(pause_panel(m, levels, style.control_op))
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


def roads_object(network):
    """The town's streets for the game, and the way back onto them."""
    way_back = {"type": "WayBack", "fields": {"roads": ROADS + "#RoadNetwork", "button": CANVAS + "/HUD/Recover"}}
    return obj("Roads", components=[{"type": "RoadNetwork", "fields": network}, way_back])


def scene_rig(manager, manager_type, starts, levels, town_objects, colliders, style=CITY, roads=None):
    """A driving scene; with `roads` (a town's road network) the way back
    to them is offered when the car is in trouble."""
    # Out of sight near the world's edge until the manager places the chosen one.
    x, z = style.waiting
    cars = [car_instance(k, (x + 10 * k, z), style.finish) for k in range(5)]
    objects = [lighting()]
    objects.append(obj("Town", children=town_objects))
    objects.append(obj("Solids", children=colliders))
    if roads:
        objects.append(roads_object(roads))
    if levels:
        objects.append(obj("Levels", children=levels))
    objects.append(obj("Starts", children=starts))
    objects.append(obj("Cars", children=cars))
    # Paints the cars and dresses them in what the shop sold, from the store.
    objects.append({"prefab": "car_looks", "name": "Car Looks"})
    objects.append(
        obj(
            "Driving Camera",
            components=[
                {"type": "Camera", "fields": {"field_of_view": 60, "near": 0.2, "far": FAR}},
                {"type": "VehicleCamera", "fields": {"distance": CAMERA_DISTANCE, "height": CAMERA_HEIGHT}},
            ],
        )
    )
    objects.append(sound_objects("music"))
    objects.append(canvas(manager_type, bool(levels), style, bool(roads)))
    objects.append(manager)
    return {"objects": objects}


def manager_fields(levels_count, style=CITY):
    fields = {
        "players": ["/Cars/Car%d" % k for k in range(5)],
        "button_camera": ["/Canvas/HUD/Camera%d" % k for k in range(5)],
        "PausePanel": "/Canvas/Pause",
        "ADLoading": "/Canvas/AdLoading",
        "LoadingPanel": "/Canvas/Loading",
        style.controls_field: CONTROLS,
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
                "ResultTime": "/Canvas/Complete/Time#Text",
                "ResultScore": "/Canvas/Complete/Score#Text",
                "ResultStars": "/Canvas/Complete/Stars#StarRow",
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



# ---------------------------------------------------------------- output


class Output:
    def __init__(self, check, tool):
        self.check = check
        self.tool = tool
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

    def status(self):
        """The tool's exit status: 1 when checking found files out of date,
        which it names."""
        if not self.stale:
            return 0
        print("out of date (run %s): %s" % (self.tool, ", ".join(self.stale)), file=sys.stderr)
        return 1

    def mesh(self, path, mesh):
        self.text(path, mesh.obj_text(self.tool))
