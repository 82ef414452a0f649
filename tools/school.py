"""The driving school scene: a training ground on a small street grid with
five lessons, each a short route in the right-hand lane that teaches one
rule, with its zones, its road furniture, its direction arrows, a cut-scene
that flies over the route with a caption, and two console drives: one that
keeps the rule and completes the lesson, one that breaks it.

Sizes follow our level notes: indicator zones 25 m before each turn, the
traffic light on its pole at the stop line (red 8 s, green 8 s), a solid
double line along a street, a 30 stretch of 190 m signed at both ends, the
stop zone over the 5 m before the stop line. The signs' pictures are made by
tools/make_ui_art.py. Python standard library only."""

from citykit import binding, box_collider, button, cube, heading_of, label, obj, panel, rect, renderer, vec
from levelrig import DASHBOARD, MANAGER, Style, guide_object, manager_fields, scene_rig, view_components
from route import CRUISE, Route, drive_line, level_root, start_object
from town import LANE, ROAD_HALF, Town

CUT_SCENE_SECONDS = [10, 11.53, 10, 9.08, 8]
LIGHT_SECONDS = 8
LIMIT_KMH = 30
# Metres from a lesson's hint to the rule zone it heralds: two seconds at 25 km/h.
HINT_AHEAD = 15
SIGNS = "/Canvas/HUD"
HINT_COLOUR = (0.08, 0.16, 0.3, 0.88)

MATERIALS = {
    # A hair under full alpha: drawn with the see-through ones, so the
    # picture's clear corners show what is behind the sign.
    "school_sign_30": {"color": [1, 1, 1, 0.999], "main_texture": "sign_limit_30"},
    "school_sign_stop": {"color": [1, 1, 1, 0.999], "main_texture": "sign_stop"},
    "school_housing": {"color": [0.12, 0.12, 0.13, 1]},
    "school_lamp_red": {"color": [1.0, 0.15, 0.1, 1]},
    "school_lamp_green": {"color": [0.2, 1.0, 0.35, 1]},
    "school_lamp_off": {"color": [0.25, 0.25, 0.25, 1]},
    "school_line_yellow": {"color": [0.98, 0.82, 0.2, 1]},
}


def flat_image(colour):
    return {"type": "Image", "fields": {"color": list(colour), "raycast_target": False}}


def verdict_sign(name, text, colour, at_y=-215, size=(560, 90), reason=False):
    """A sign on the HUD, hidden until the rules show it; with `reason`, a
    second line under the title where the rules say what was wrong."""
    if reason:
        lines = [label("Text", text, rect(at=(0, 24), size=(620, 50)), font=38), label("Reason", "", rect(at=(0, -26), size=(620, 44)), font=30)]
    else:
        lines = [label("Text", text, rect(size=(520, 70)), font=40)]
    sign = panel(name, lines, colour=colour)
    sign["components"] = [rect((0.5, 1), at=(0, at_y), size=size), flat_image(colour)]
    return sign


def hint_panel():
    """The hint of the rule ahead, low in the middle of the screen: under the
    verdicts and the speed warning, over the indicator buttons, clear of the
    top banner and of the controls at the sides."""
    text = label("Text", "", rect(size=(700, 52)), font=30, colour=(1, 0.95, 0.7, 1))
    sign = panel("Hint", [text], colour=HINT_COLOUR)
    sign["components"] = [rect((0.5, 1), at=(0, -400), size=(740, 64)), flat_image(HINT_COLOUR)]
    return sign


def skip_button():
    """Offered during a cut-scene the player has seen to its end before: on
    the left over the caption's band, clear of the top banner and of the
    badge on the right."""
    return button("Skip", "SKIP", rect((0, 0), at=(110, 290), size=(170, 64)), colour=(0.1, 0.12, 0.2, 0.85), font=28, on_click=[binding("/Sound#SoundController", "PlayClick"), binding(MANAGER + "#Driving_School_Manager", "skipcutscene")], active=False)


def light_image(name, colour, x):
    return {"name": name, "active": False, "components": [rect((1, 1), at=(x, -150), size=(56, 56)), flat_image(colour)]}


LESSON = "/Canvas/HUD/Lesson"


def lesson_board():
    """The lesson's rule, and its speed limit on a round sign where it sets
    one, under the lesson's name at the top, where a verdict sign covers it
    while it shows: the LessonBoard fills it from the lesson."""
    sign = {
        "name": "Limit",
        "active": False,
        "components": [rect((0, 0.5), at=(36, 0), size=(60, 60)), {"type": "Image", "fields": {"sprite": "sign_limit", "raycast_target": False}}],
        "children": [label("Value", "", rect((0, 0), (1, 1), size=(0, 0)), font=26, colour=(0.08, 0.08, 0.08, 1))],
    }
    fields = {"rule": LESSON + "/Rule#Text", "limit_sign": LESSON + "/Limit", "limit_text": LESSON + "/Limit/Value#Text", "dashboard": DASHBOARD + "#VehicleDashboard"}
    return obj(
        "Lesson",
        components=[
            rect((0.5, 1), at=(0, -200), size=(540, 60)),
            flat_image((0.07, 0.09, 0.15, 0.72)),
            {"type": "LessonBoard", "fields": fields},
        ],
        children=[sign, label("Rule", "", rect((0, 0), (1, 1), at=(36, 0), size=(-84, 0)), font=26)],
    )


SCHOOL = Style(
    control_op="ChangeControl",
    hud_extra=[
        lesson_board(),
        verdict_sign("RuleFollow", "RULE FOLLOWED", (0.15, 0.6, 0.25, 0.92)),
        verdict_sign("RuleNotFollow", "RULE NOT FOLLOWED", (0.75, 0.15, 0.12, 0.92), at_y=-225, size=(660, 120), reason=True),
        verdict_sign("SpeedLimit", "SLOW DOWN: THE LIMIT IS 30", (0.9, 0.5, 0.05, 0.92), at_y=-310, size=(640, 80)),
        light_image("Red", (1, 0.15, 0.1, 1), -200),
        light_image("Green", (0.2, 1, 0.35, 1), -200),
        hint_panel(),
        skip_button(),
    ],
)


def training_ground():
    return Town("school", [-105, -35, 35, 105], outer_depth=30, ground_half=330, seed=13, parks={(1, 1)}).build()


# ---------------------------------------------------------------- zones and furniture


def lane_zone(name, tag, route, k, t, depth=4.0, offset=LANE / 2, width=LANE):
    """A trigger box over one lane of street k, 4 m tall on the road."""
    _, u, _ = route.segment(k)
    x, z = route.lane(k, t, offset)
    return obj(name, tag=tag, position=(x, 2, z), rotation=(0, heading_of(*u), 0), components=[box_collider((width, 4, depth), trigger=True)])


def hint_zone(name, text, route, k, t, depth=2.0):
    """A trigger box across street k where the lesson's hint of the rule
    ahead shows; the school's rule component shows `text` as the car drives in."""
    zone = lane_zone(name, "hint", route, k, t, depth=depth, offset=0, width=2 * LANE)
    zone["components"].append({"type": "LessonHint", "fields": {"text": text}})
    return zone


def post(name, x, z, heading, height, parts):
    return obj(name, position=(x, 0, z), rotation=(0, heading, 0), children=[cube("Pole", (0, height / 2, 0), (0.12, height, 0.12), "city_pole")] + parts)


def kerb_point(route, k, t, extra=0.6):
    """Beside street k at the right-hand kerb."""
    return route.lane(k, t, ROAD_HALF + extra)


def line_before_junction(route):
    """Where a street's stop line stands: 5 m short of the junction's edge,
    as a share of the route's first street."""
    _, _, d = route.segment(0)
    return d, 1 - (ROAD_HALF + 5) / d


def stop_line(route, k, t):
    _, u, d = route.segment(k)
    x, z = route.lane(k, t)
    return cube("Stop Line", (x, 0.014, z), (LANE, 0.01, 0.3), "city_marking", rotation=(0, heading_of(*u), 0))


def traffic_light(route, k, t):
    """The lesson's light on its pole at the stop line: a housing with a
    red and a green lamp over dark ones, run by its cycle; the screen's two
    pictures follow it."""
    _, u, _ = route.segment(k)
    x, z = kerb_point(route, k, t)
    path = "/Levels/Level1/Traffic Light"
    lamps = [
        cube("Housing", (0, 3.4, 0), (0.45, 1.1, 0.35), "school_housing"),
        cube("Red Off", (0, 3.7, -0.18), (0.3, 0.3, 0.04), "school_lamp_off"),
        cube("Green Off", (0, 3.1, -0.18), (0.3, 0.3, 0.04), "school_lamp_off"),
        cube("Red", (0, 3.7, -0.19), (0.3, 0.3, 0.04), "school_lamp_red"),
        cube("Green", (0, 3.1, -0.19), (0.3, 0.3, 0.04), "school_lamp_green"),
    ]
    cycle = {
        "type": "TrafficLightCycle",
        "fields": {"red": [path + "/Red", SIGNS + "/Red"], "green": [path + "/Green", SIGNS + "/Green"], "red_seconds": LIGHT_SECONDS, "green_seconds": LIGHT_SECONDS},
    }
    light = post("Traffic Light", x, z, heading_of(*u), 3.0, lamps)
    light["active"] = False
    light["components"] = [cycle]
    return light


def road_sign(name, route, k, t, picture):
    """A sign on a pole at the right-hand kerb, facing the drivers coming up
    street k."""
    _, u, _ = route.segment(k)
    x, z = kerb_point(route, k, t)
    # A plane stood up on its edge, its face towards the oncoming car.
    face = obj("Face", position=(0, 2.55, -0.08), rotation=(-90, 0, 0), scale=(0.075, 1, 0.075), components=[renderer("plane", picture)])
    return post(name, x, z, heading_of(*u), 2.2, [face])


def double_line(route, k, t0, t1):
    _, u, d = route.segment(k)
    a = route.lane(k, t0, 0)
    b = route.lane(k, t1, 0)
    centre = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    length = d * (t1 - t0)
    h = heading_of(*u)
    return [cube("Line%s" % side, (centre[0] + u[1] * s, 0.014, centre[1] - u[0] * s), (0.12, 0.01, length), "school_line_yellow", rotation=(0, h, 0)) for side, s in (("L", -0.12), ("R", 0.12))]


# ---------------------------------------------------------------- lessons


class Lesson:
    """A route, what the lesson adds along it, and the moves of its two
    drives: `keep` follows the rule, `breach` breaks it."""

    def __init__(self, index, title, caption, route):
        self.index, self.title, self.caption, self.route = index, title, caption, route
        self.extras = []
        self.keep, self.breach = [], []

    def both(self, line):
        self.keep.append(line)
        self.breach.append(line)

    def root(self):
        root = level_root(self.index, self.route, self.index)
        for child in root["children"]:
            if child["name"] == "Arrows":
                child["active"] = False
        root["children"] += self.extras
        return root


def to(p, kmh):
    return drive_line((p[0], p[1], kmh))


def along(points):
    """The moves through route waypoints (x, z, km/h) at their own speeds."""
    return [drive_line(p) for p in points]


def shown(sign, active=True):
    return "expect obj(%s/%s).active == %s" % (SIGNS, sign, "true" if active else "false")


def verdict(followed):
    """The check that the last move's zone gave this verdict (the signs show
    for 2.5 s)."""
    return [shown("RuleFollow", followed), shown("RuleNotFollow", not followed)]


def named(breach):
    """The check that the rule-not-followed sign says what was wrong."""
    return 'expect obj(%s/RuleNotFollow/Reason).component[Text].text == "%s"' % (SIGNS, breach)


def indicators(town):
    route = Route(town, [(0, 1), (1, 1), (1, 2), (2, 2)], 0.25, 0.6, [(0, 0.4), (2, 0.3)])
    lesson = Lesson(0, "INDICATORS", "Signal before every turn: left before a left turn, right before a right turn.", route)
    for k, leg in enumerate(route.legs()):
        if k < len(route.points) - 2:
            kind = route.turn_kind(k)
            tag = "Indicator" if kind == "left" else "indicator_right"
            _, _, d = route.segment(k)
            lesson.extras.append(hint_zone("Hint%d" % (k + 1), "Indicate %s before the turn" % kind, route, k, 1 - (25 + HINT_AHEAD) / d))
            lesson.extras.append(lane_zone("Signal%d" % (k + 1), tag, route, k, 1 - 25 / d))
            lesson.keep.append("car indicator %s" % kind)
            lesson.breach.append("car indicator off")
        for n, (x, z, kmh) in enumerate(leg):
            lesson.both(to((x, z), kmh))
            if n == 0 and k < len(route.points) - 2:
                # The stretch ends past the zone, before the turn.
                lesson.keep += verdict(True)
                lesson.breach += verdict(False) + [named("No %s indicator before the turn" % kind)]
        lesson.keep.append("car indicator off")
    return lesson


def traffic(town):
    route = Route(town, [(1, 0), (1, 1), (1, 2)], 0.25, 0.6, [(1, 0.35)])
    lesson = Lesson(1, "TRAFFIC LIGHT", "Stop at the line while the light is red; drive on when it turns green.", route)
    d, line_t = line_before_junction(route)
    lesson.extras += [traffic_light(route, 0, line_t), stop_line(route, 0, line_t), lane_zone("Light", "traffic", route, 0, line_t - 2 / d)]
    lesson.extras.append(hint_zone("Hint", "Stop at the line while the light is red", route, 0, line_t - (2 + HINT_AHEAD) / d))
    # Stopped clear of the zone, which starts 4 m before the line.
    wait = route.lane(0, line_t - 9 / d)
    lesson.keep += [to(wait, 15), "drive brake 2", "until obj(%s/Green).active == true within 20" % SIGNS]
    points = route.waypoints()
    # Past the zone at the junction.
    for n, (x, z, kmh) in enumerate(points):
        lesson.both(to((x, z), kmh))
        if n == 1:
            lesson.keep += verdict(True)
            lesson.breach += verdict(False) + [named("Drove on while the light was red")]
    return lesson


def double_line_lesson(town):
    route = Route(town, [(2, 0), (2, 1), (2, 2)], 0.2, 0.6, [(0, 0.85), (1, 0.35)])
    lesson = Lesson(2, "DOUBLE LINE", "Never cross the solid double line in the middle of the road.", route)
    lesson.extras += double_line(route, 0, 0.3, 0.8)
    # The line begins a few metres past the start.
    lesson.extras.append(hint_zone("Hint", "Keep to your side: never cross the double line", route, 0, 0.25))
    for n in range(4):
        t = 0.33 + 0.11 * n
        lesson.extras.append(lane_zone("Oncoming%d" % n, "doubleline", route, 0, t, depth=7, offset=-LANE / 2))
    points = route.waypoints()
    # The first checkpoint is past the end of the first street's stretch.
    lesson.keep += along(points[:2]) + [shown("RuleFollow")] + along(points[2:])
    # Out over the line into the oncoming lane and back.
    lesson.breach += [to(route.lane(0, 0.45), CRUISE), to(route.lane(0, 0.52, -LANE / 2), 25), shown("RuleNotFollow"), named("Crossed the double line"), to(route.lane(0, 0.75), 25)]
    lesson.breach += along(points[1:])
    return lesson


def speed_limit(town):
    route = Route(town, [(0, 3), (1, 3), (2, 3), (3, 3)], 0.1, 0.55, [(1, 0.5), (2, 0.5)])
    lesson = Lesson(3, "SPEED LIMIT", "Keep under 30 km/h on the whole street between the two 30 signs.", route)
    lesson.extras += [road_sign("Limit Start", route, 0, 0.2, "school_sign_30"), road_sign("Limit End", route, 2, 0.9, "school_sign_30")]
    lesson.extras.append(hint_zone("Hint", "Keep under 30 km/h until the end of the limit", route, 0, 0.16))
    points = route.waypoints()
    for x, z, kmh in points:
        lesson.keep += [to((x, z), min(kmh, LIMIT_KMH - 5)), shown("SpeedLimit", False)]
    lesson.breach += [to(points[0][:2], 45), shown("SpeedLimit")]
    lesson.breach += [to(p[:2], 45 if p[2] >= CRUISE else p[2]) for p in points[1:]]
    return lesson


def stop_sign(town):
    route = Route(town, [(3, 0), (3, 1), (2, 1)], 0.25, 0.55, [(1, 0.5)])
    lesson = Lesson(4, "STOP SIGN", "At the stop sign, come to a full stop before the line, then go on.", route)
    d, line_t = line_before_junction(route)
    lesson.extras += [road_sign("Stop Sign", route, 0, line_t, "school_sign_stop"), stop_line(route, 0, line_t)]
    lesson.extras.append(lane_zone("Stop", "stop", route, 0, line_t - 2.5 / d, depth=5))
    lesson.extras.append(hint_zone("Hint", "Come to a full stop at the stop line", route, 0, line_t - (5 + HINT_AHEAD) / d))
    legs = route.legs()
    zone_middle = route.lane(0, line_t - 2.5 / d)
    lesson.keep += [to(route.lane(0, line_t - 12 / d), 20), to(zone_middle, 8), "drive brake 5", "until obj(%s/RuleFollow).active == true within 2" % SIGNS]
    lesson.breach.append(to(route.lane(0, line_t - 12 / d), 25))
    for n, (x, z, kmh) in enumerate(legs[0][1:] + [p for leg in legs[1:] for p in leg]):
        lesson.both(to((x, z), min(kmh, 20)))
        if n == 1:
            # The car rolls on out of the zone at 17 km/h, without a stop;
            # the sign shows for a second.
            lesson.breach += ["until obj(%s/RuleNotFollow).active == true within 2" % SIGNS, named("No full stop at the stop sign")]
            lesson.keep.append(shown("RuleNotFollow", False))
    return lesson


def lessons(town):
    return [indicators(town), traffic(town), double_line_lesson(town), speed_limit(town), stop_sign(town)]


# ---------------------------------------------------------------- cut-scenes


def cut_scene(lesson):
    """A camera that flies along the lesson's route for the cut-scene's
    length, and the lesson's caption on a canvas of its own."""
    route = lesson.route
    (x0, z0), _ = route.start()
    bay, _ = route.bay()
    seconds = CUT_SCENE_SECONDS[lesson.index]
    # Over the tallest buildings (40 m), looking down at the route.
    begin = (x0, 55, z0)
    end = (bay[0], 48, bay[1])
    dx, dz = bay[0] - x0, bay[1] - z0
    camera = obj(
        "Camera",
        position=begin,
        rotation=(62, heading_of(dx, dz), 0),
        components=[
            {"type": "Camera", "fields": {"field_of_view": 60, "depth": 5, "near": 0.3, "far": 260}},
            {"type": "Tween", "fields": {"property": "position", "from": vec(*begin), "to": vec(*end), "duration": seconds, "ease": "in_out_quad"}},
        ],
    )
    caption = obj(
        "Caption",
        components=[{"type": "Canvas", "fields": {"reference_resolution": [1280, 720], "sort_order": 20}}],
        children=[
            {"name": "Band", "components": [rect((0, 0), (1, 0), at=(0, 135), size=(0, 190)), {"type": "Image", "fields": {"color": [0, 0, 0, 0.55], "raycast_target": False}}]},
            label("Title", "LESSON %d: %s" % (lesson.index + 1, lesson.title), rect((0.5, 0), at=(0, 170), size=(1100, 70)), font=52, colour=(1, 0.9, 0.4, 1)),
            label("Text", lesson.caption, rect((0.5, 0), at=(0, 100), size=(1200, 60)), font=32),
        ],
    )
    return obj("Cut%d" % lesson.index, active=False, children=[camera, caption])


# ---------------------------------------------------------------- scene and drives


def school_scene(town, town_objects, ls):
    fields = manager_fields(len(ls), SCHOOL)
    fields.update(
        {
            "arrows_cp": ["/Levels/Level%d/Arrows" % k for k in range(len(ls))],
            "rulefollow": SIGNS + "/RuleFollow",
            "rulenotfollow": SIGNS + "/RuleNotFollow",
            "cutscenes": ["/Cutscenes/Cut%d" % k for k in range(len(ls))],
            "speedlimit": SIGNS + "/SpeedLimit",
            "redlightimg": SIGNS + "/Red",
            "greenlightimg": SIGNS + "/Green",
            "trafficlight_lvl2": "/Levels/Level1/Traffic Light",
            "hint": SIGNS + "/Hint",
            "hint_text": SIGNS + "/Hint/Text#Text",
            "rulenotfollow_reason": SIGNS + "/RuleNotFollow/Reason#Text",
            "skip_cutscene": SIGNS + "/Skip",
        }
    )
    manager = obj("Manager", components=[{"type": "Driving_School_Manager", "fields": fields}] + view_components())
    starts = [start_object("Start%d" % k, lesson.route) for k, lesson in enumerate(ls)]
    scene = scene_rig(manager, "Driving_School_Manager", starts, [lesson.root() for lesson in ls], town_objects, town.colliders, SCHOOL, roads=town.road_network())
    scene["objects"].insert(-1, obj("Cutscenes", children=[cut_scene(lesson) for lesson in ls]))
    scene["objects"].insert(-1, guide_object(["/Levels/Level%d" % k for k in range(len(ls))]))
    return scene


def drive_script(tool, lesson, keep):
    k = lesson.index
    car = k
    lines = [
        "# Made by %s: a console drive of driving school lesson %d (%s) with car %d" % (tool, k, lesson.title.lower(), car),
        "# that %s, from its start into its parking zone." % ("keeps its rule" if keep else "breaks its rule"),
        "pref int UserMoney 1000",
        "pref int TotalScore 50",
        "pref int CurrentLevelDrivingSchholMode %d" % k,
        "pref int UnlockLevel_Driving_School_Mode %d" % k,
        "set PlayerSelectionController::currentPlayer %d" % car,
        "load Driving School",
        "expect obj(/Cars/Car%d).active == false" % car,
        "expect obj(/Cutscenes/Cut%d).active == true" % k,
        "run %g" % (CUT_SCENE_SECONDS[k] + 0.5),
        "expect obj(/Cars/Car%d).active == true" % car,
        "expect obj(/Levels/Level%d/Arrows).active == true" % k,
    ]
    lines += lesson.keep if keep else lesson.breach
    # The car has met every hint of the lesson on its way.
    lines += ["expect obj(/Levels/Level%d/%s).active == false" % (k, zone["name"]) for zone in lesson.extras if zone.get("tag") == "hint"]
    lines += [
        "expect obj(/Levels/Level%d/Bay/Park/Success).active == true" % k,
        "expect RigidBody@/Cars/Car%d.frozen == true" % car,
        "run 11",
        "expect pref.int(UserMoney) == 1800",
        "expect pref.int(TotalScore) == 150",
        "expect pref.int(UnlockLevel_Driving_School_Mode) == %d" % (k + 1),
        "expect obj(/Canvas/Complete).active == true",
    ]
    return "\n".join(lines) + "\n"


def build(out, tool, town_meshes):
    for name, fields in MATERIALS.items():
        out.json("content/materials/%s.json" % name, fields)
    town = training_ground()
    ls = lessons(town)
    out.json("content/scenes/Driving School.json", school_scene(town, town_meshes(out, town), ls))
    for lesson in ls:
        out.text("tests/scenarios/school_lesson%d_keep.qa" % lesson.index, drive_script(tool, lesson, True))
        out.text("tests/scenarios/school_lesson%d_break.qa" % lesson.index, drive_script(tool, lesson, False))
    return ls
