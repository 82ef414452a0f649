#!/usr/bin/env python3
"""Writes the car customisation into the content: the paint and plates panel
and the shop of the main menu, the cars' number plates, the object that
paints the cars in every scene, and their materials.

The main menu and the car prefabs are partly written by hand: this tool owns
only the objects it makes (by name) and puts them in place, so running it
again changes nothing else. Standard library only.

    python3 tools/make_garage.py            write the files
    python3 tools/make_garage.py --check    exit 1 if a file is not what it makes
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import garage as g  # noqa: E402
from citykit import binding, button, label, obj, panel, rect, renderer  # noqa: E402
from cars import CARS, body_materials, prefab_path, read_json  # noqa: E402
from levelrig import Output  # noqa: E402

TOOL = "tools/make_garage.py"
MENU = "/Menu#MenuController"
CLICK = binding(MENU, "PlayclickSound")
LOOKS = "/Car Looks"
GARAGE = "/Menu Canvas/GaragePanel"
PLAYERS = "/Menu Canvas/PlayersPanel"
SHOP_PANEL = "/Menu Canvas/ShopPanel"
SHOP = "/Shop"
# The shop's stand is a room of its own, well away from the showroom's.
SHOP_AT = (60, 0, 0)
NO_TOKENS = SHOP_PANEL + "/NoTokens"
# The shop car's own plain body, which the plain-paint trial puts back.
PLAIN_PAINT = "NewTexture"
SWATCH = 44
PITCH = 52
# The colour and item columns hang from the top-left corner, under the
# top-left banner; a row's centre lies this far under its title's.
LEFT = 40
TITLE_TO_ROW = 45
ROW_TO_TITLE = 46
TOP_TITLE = -115


def activator(path, on):
    return binding(path + "#ObjectActivator", "activate" if on else "deactivate")


def image(sprite=None, colour=(1, 1, 1, 1)):
    fields = {"color": list(colour)}
    if sprite:
        fields["sprite"] = sprite
    return {"type": "Image", "fields": fields}


def balance_pill(panel_path, at, corner=(1, 1)):
    """The shop's balance with its own name and icon, in a corner of the screen."""
    return obj(
        "Tokens",
        components=[rect(corner, pivot=corner, at=at, size=(250, 56)), image("pill", (0, 0, 0, 0.55)), {"type": "ShopBalanceText", "fields": {"label": panel_path + "/Tokens/Amount#Text"}}],
        children=[
            obj("Icon", components=[rect((0, 0.5), at=(30, 0), size=(40, 40)), image("icon_token")]),
            obj("Amount", components=[rect((0.22, 0), (1, 1), size=(-16, 0)), {"type": "Text", "fields": {"text": "0", "font_size": 30, "color": [0.72, 0.78, 1, 1], "alignment": "middle_right"}}]),
            obj("Name", components=[rect((0.22, 0), (0.6, 1), size=(0, 0)), {"type": "Text", "fields": {"text": "TOKENS", "font_size": 18, "color": [0.72, 0.78, 1, 1], "alignment": "middle_left"}}]),
        ],
    )


# ---------------------------------------------------------------- garage


def cell_rect(column, y):
    """A swatch of the left column, by column and height from the top."""
    return rect((0, 1), at=(LEFT + SWATCH / 2 + column * PITCH, y), size=(SWATCH, SWATCH))


def swatch_row(prefix, colours, first_index, component, top):
    """Colour buttons in rows of six, each calling the part's Set_Color_ with
    its palette index."""
    cells = []
    for n, c in enumerate(colours):
        cells.append(
            button(
                "%s%d" % (prefix, n),
                "",
                cell_rect(n % 6, top - (n // 6) * PITCH),
                colour=c,
                sprite="swatch",
                on_click=[CLICK, binding(LOOKS + "#" + component, "Set_Color_", first_index + n)],
            )
        )
    return cells


def premium_swatches(top):
    """The shop's colours in the garage: each usable for a car once the shop
    has sold it for that car."""
    cells = []
    for n, c in enumerate(g.BODY_SHOP):
        name = "Shop%d" % n
        path = GARAGE + "/Body/" + name
        cell = button(
            name,
            "",
            cell_rect(n, top),
            colour=c,
            sprite="swatch",
            on_click=[CLICK, binding(LOOKS + "#Set_Color", "Set_Color_", len(g.BODY_FREE) + n)],
        )
        cell["components"].append({"type": "PremiumSwatch", "fields": {"item": n, "button": path + "#Button", "lock": path + "/Lock"}})
        cell["children"].append(obj("Lock", components=[rect(at=(12, -12), size=(24, 24)), image("icon_lock", (1, 1, 1, 0.95))]))
        cells.append(cell)
    return cells


def column_title(name, text, top):
    return label(name, text, rect((0, 1), at=(LEFT + 160, top), size=(320, 30)), font=22, colour=(0.85, 0.88, 0.95, 1), align="middle_left")


def colour_group(name, title, top, cells):
    return obj(name, components=[rect((0, 0), (1, 1), size=(0, 0))], children=[column_title("Title", title, top)] + cells)


def plate_editor():
    """The number plate: six letters, each its own letter set, stepped by the
    buttons above and below it, over a plate of two looks switched by the
    arrows beside it; at the bottom of the screen, under the car."""
    styles = [obj("Style%d" % n, components=[rect(at=(0, 0), size=(390, 84)), image(sprite)], active=n == 0) for n, sprite in enumerate(("plate_white", "plate_yellow"))]
    children = [label("Title", "NUMBER PLATE", rect(at=(0, 112), size=(390, 36)), font=26, colour=(0.85, 0.88, 0.95, 1))]
    children.append(obj("Styles", components=[rect(at=(0, 0), size=(390, 84))], children=styles))
    letters = []
    scale = 390 / g.PLATE_PIXELS[0]
    for k in range(g.PLATE_LETTERS):
        x = (g.PLATE_FIRST_SLOT + k * g.PLATE_SLOT_WIDTH) * scale
        letters.append(obj("L%d" % k, components=[rect(at=(x, 0), size=(50, 80)), {"type": "RichText", "fields": {"text": "A", "font_size": 62, "color": [0.08, 0.08, 0.1, 1], "alignment": "middle_center"}}]))
        manager = "/Plate Managers#AlphabetManager" + ("" if k == 0 else str(k))
        children.append(button("Up%d" % k, "+", rect(at=(x, 68), size=(46, 46)), sprite="button_square", colour=(0.25, 0.45, 0.8, 1), on_click=[CLICK, binding(manager, "NextAlphabet")]))
        children.append(button("Down%d" % k, "-", rect(at=(x, -68), size=(46, 46)), sprite="button_square", colour=(0.25, 0.45, 0.8, 1), on_click=[CLICK, binding(manager, "PreviousAlphabet")]))
    children.append(obj("Letters", components=[rect(at=(0, 0), size=(390, 84))], children=letters))
    styles_path = GARAGE + "/Plate/Styles/"
    things = [styles_path + "Style%d" % n for n in range(2)]
    children.append(button("PrevStyle", "<", rect(at=(-235, 0), size=(60, 52)), sprite="button_square", on_click=[CLICK, binding(GARAGE + "/Plate#AlphabetManager6", "PreviousThing")]))
    children.append(button("NextStyle", ">", rect(at=(235, 0), size=(60, 52)), sprite="button_square", on_click=[CLICK, binding(GARAGE + "/Plate#AlphabetManager6", "NextThing")]))
    return obj(
        "Plate",
        components=[rect((0.5, 0), pivot=(0.5, 0), at=(0, 20), size=(540, 260)), {"type": "AlphabetManager6", "fields": {"originalThings": things, "duplicateThings": things}}],
        children=children,
    )


def garage_panel():
    body_rows = TOP_TITLE - TITLE_TO_ROW
    body = colour_group("Body", "PAINT", TOP_TITLE, swatch_row("Colour", g.BODY_FREE, 0, "Set_Color", body_rows) + premium_swatches(body_rows - 2 * PITCH))
    rims_top = body_rows - 2 * PITCH - ROW_TO_TITLE
    rims = colour_group("Rims", "RIMS", rims_top, swatch_row("Colour", g.RIMS, 0, "set_rims_colors", rims_top - TITLE_TO_ROW))
    windows_top = rims_top - TITLE_TO_ROW - PITCH - ROW_TO_TITLE
    windows = colour_group("Windows", "WINDOWS", windows_top, swatch_row("Colour", g.WINDOWS, 0, "Set_Windows_Color_set", windows_top - TITLE_TO_ROW))
    children = [
        label("Title", "PAINT & PLATES", rect((0.5, 1), at=(0, -124), size=(600, 60)), font=46),
        {"prefab": "ui_coins", "name": "Coins"},
        # The coins take the top-right corner under the banner.
        balance_pill(GARAGE, (-24, 24), corner=(1, 0)),
        body,
        rims,
        windows,
        plate_editor(),
        button("Back", "BACK", rect((0, 0), at=(120, 60), size=(180, 64)), sprite="button_back", colour=(0.55, 0.18, 0.18, 1), on_click=[CLICK, activator(GARAGE, False), activator(PLAYERS, True)]),
    ]
    o = panel("GaragePanel", children, colour=(0.07, 0.09, 0.15, 0))
    o["components"].append({"type": "ObjectActivator"})
    return o


def plate_managers():
    """The six letter sets' editors. Each draws its letter on the garage's
    plate and on both plates of every show car."""
    managers = []
    for k in range(g.PLATE_LETTERS):
        cars = ["/Showroom/Cars/Car%d/Plates/%s/Letters/L%d#Text" % (c, side, k) for c in range(g.CAR_COUNT) for side in ("Front", "Rear")]
        managers.append({"type": "AlphabetManager" + ("" if k == 0 else str(k)), "fields": {"alphabetDisplayTextArray": cars, "alphabetDisplayTMPArray": [GARAGE + "/Plate/Letters/L%d#RichText" % k]}})
    return obj("Plate Managers", components=managers)


# ---------------------------------------------------------------- shop


def shop_car_path(car):
    return SHOP + "/Stand/Car%d" % car


def items_path(car):
    return shop_car_path(car) + "/Items"


def hide_all_items():
    return [activator(items_path(c), False) for c in range(g.CAR_COUNT)]


def item_cell(car, kind, n, layout, face):
    """One item: the button that tries it on the car (and puts it on the
    player's car once bought; colours go on in the garage), its lock and its
    price tag, which buys it. Rim design 0 is the car's own: no lock, no
    price."""
    name = "%s%d" % (kind, n)
    path = items_path(car) + "/" + name
    tries = {
        "Ring": [binding(SHOP + "#T_RingSelection", "SelectRing", n), binding(LOOKS + "#ShopLoadout", "WearRing", n)],
        "Color": [binding(SHOP + "#T_ColorSelection", "SelectColor", n)],
        "Txtures": [binding(SHOP + "#T_TextureSelection", "SelectTexture", n), binding(LOOKS + "#ShopLoadout", "WearPattern", n)],
    }[kind]
    cell = button(name, "", layout, on_click=[CLICK] + tries, **face)
    cell.setdefault("children", [])
    price = {"Ring": g.RIM_PRICES, "Color": g.COLOUR_PRICES, "Txtures": g.PATTERN_PRICES}[kind][n]
    if kind == "Ring" and n == 0:
        return cell
    cell["children"].append(obj("Lock", components=[rect(at=(13, 13), size=(22, 22)), image("icon_lock", (1, 1, 1, 0.95))]))
    tag = button("Buy", str(price), rect(at=(0, -36), size=(SWATCH + 6, 24)), colour=(0.45, 0.35, 0.85, 1), font=16, on_click=[binding(path + "#T_Shop", "BuyItem"), binding(LOOKS + "#ShopLoadout", "ApplyPurchases")])
    cell["children"].append(tag)
    cell["components"].append(
        {
            "type": "T_Shop",
            "fields": {
                "BuyBtn": path + "/Buy",
                "donthaveCoins": NO_TOKENS,
                "carID": car,
                "itemID": n,
                "itemType": kind,
                "ringPrice": g.RIM_PRICES,
                "colorPrice": g.COLOUR_PRICES,
                "texturePrice": g.PATTERN_PRICES,
                "ringLocks": [""] + [items_path(car) + "/Ring%d/Lock" % k for k in range(1, len(g.RIM_PRICES))],
                "colorLocks": [items_path(car) + "/Color%d/Lock" % k for k in range(len(g.COLOUR_PRICES))],
                "textureLocks": [items_path(car) + "/Txtures%d/Lock" % k for k in range(len(g.PATTERN_PRICES))],
            },
        }
    )
    return cell


def item_rows(car):
    """The car's items in the left column, as the garage's colours: rims in
    two rows, then the colours, then the patterns, each over its price tag."""
    row = 82
    top = TOP_TITLE
    children = [column_title("RimsTitle", "RIM DESIGNS", top)]
    for n in range(len(g.RIM_DESIGNS)):
        children.append(item_cell(car, "Ring", n, cell_rect(n % 7, top - TITLE_TO_ROW - (n // 7) * row), {"sprite": g.RIM_DESIGNS[n], "colour": (1, 1, 1, 1)}))
    top -= TITLE_TO_ROW + row + 76
    children.append(column_title("ColoursTitle", "SPECIAL PAINT", top))
    for n, c in enumerate(g.BODY_SHOP):
        children.append(item_cell(car, "Color", n, cell_rect(n, top - TITLE_TO_ROW), {"sprite": "swatch", "colour": c}))
    top -= TITLE_TO_ROW + 76
    children.append(column_title("PatternsTitle", "PATTERNS", top))
    for n, sprite in enumerate(g.PATTERNS):
        children.append(item_cell(car, "Txtures", n, cell_rect(n, top - TITLE_TO_ROW), {"sprite": sprite, "colour": (1, 1, 1, 1)}))
    children.append(plain_paint_cell(cell_rect(len(g.PATTERNS), top - TITLE_TO_ROW)))
    return obj("Items", active=False, components=[{"type": "Canvas", "fields": {"sort_order": 1}}, {"type": "ObjectActivator"}], children=children)


def plain_paint_cell(layout):
    """The car's own paint after the patterns: free, no lock, no price."""
    tries = [binding(SHOP + "#T_TextureSelection", "SelectTexture", len(g.PATTERNS)), binding(LOOKS + "#ShopLoadout", "WearPlainPaint")]
    cell = button("PlainPaint", "", layout, sprite="swatch", colour=(1, 1, 1, 1), on_click=[CLICK] + tries)
    cell.setdefault("children", []).append(label("Name", "PLAIN", rect(at=(0, -36), size=(SWATCH + 6, 24)), font=14, colour=(0.85, 0.88, 0.95, 1)))
    return cell


def rim_discs(car, side):
    """The fourteen rim designs on one wheel, just outside its face."""
    x = 0.505 if side > 0 else -0.505
    d = 0.62
    return [obj("Rim%d" % k, position=(x, 0, 0), rotation=(0, 0, 90), scale=(d, 0.004, d), active=k == 0, components=[renderer("cylinder", "shop_rim_%d" % k)]) for k in range(len(g.RIM_DESIGNS))]


WHEELS = (("FrontLeft", -1), ("FrontRight", 1), ("RearLeft", -1), ("RearRight", 1))


def shop_car(car):
    """A car of the shop's stand: painted in the shop's own body material, so
    a trial never reaches the player's car, with its rim designs and its
    items."""
    path = shop_car_path(car)
    rings = {"Ring_%d" % k: [path + "/Wheels/%s/Rim%d" % (w, k) for w, _ in WHEELS] for k in range(len(g.RIM_DESIGNS))}
    return {
        "prefab": "car%d" % car,
        "name": "Car%d" % car,
        "active": car == 0,
        "position": [0, CARS[car]["rest"], 0],
        "components": [
            {"type": "RigidBody", "fields": {"is_kinematic": True, "use_gravity": False}},
            {"type": "VehicleController", "fields": {"can_control": False, "is_player": False}},
            {"type": "T_Rings", "fields": dict(rings, carID=car)},
        ],
        "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"materials": body_materials("shop_body", "car%d_windows" % car)}}]},
            {"name": "Wheels", "children": [{"name": w, "children": rim_discs(car, side)} for w, side in WHEELS]},
            item_rows(car),
        ],
    }


def shop_stand():
    x, y, z = SHOP_AT
    return obj(
        "Shop",
        position=SHOP_AT,
        active=False,
        components=[
            {"type": "ObjectActivator"},
            {
                "type": "VehicleSelect",
                "fields": {
                    "vehicles": [shop_car_path(c) for c in range(g.CAR_COUNT)],
                    "Values": g.SHOP_CAR_PRICES,
                    "Lock": SHOP_PANEL + "/Lock",
                    "Buy": SHOP_PANEL + "/Buy",
                    "vehiclePriceText": SHOP_PANEL + "/Price#Text",
                    "dontHaveCoins": NO_TOKENS,
                    "customizationBtn": SHOP_PANEL + "/Customise",
                },
            },
            {"type": "T_Color", "fields": {"colors": g.colours(g.BODY_SHOP), "mat": "shop_body", "myMat": "shop_body"}},
            {"type": "T_ColorSelection"},
            {"type": "T_Textures", "fields": {"texturess": g.PATTERNS + [PLAIN_PAINT], "mat": "shop_body"}},
            {"type": "T_TextureSelection"},
            {"type": "T_RingSelection"},
        ],
        children=[
            obj("Shop Camera", position=(-3.6, 1.9, 5.4), rotation=(12, 140, 0), components=[{"type": "Camera", "fields": {"field_of_view": 50, "depth": 2, "clear_color": [0.1, 0.12, 0.18, 1]}}]),
            obj("Floor", position=(0, -0.1, 0), scale=(8, 0.2, 8), components=[renderer("cube", "showroom_floor")]),
            obj("Stand", children=[shop_car(c) for c in range(g.CAR_COUNT)]),
        ],
    )


def shop_panel():
    cars = []
    for c, name in enumerate(g.CAR_NAMES):
        cars.append(button("Car%d" % c, name, rect((0.5, 0), at=(-300 + c * 150, 60), size=(140, 56)), colour=(0.2, 0.24, 0.34, 1), font=22, on_click=[CLICK] + hide_all_items() + [binding(SHOP + "#VehicleSelect", "SelectCar", c)]))
    children = [
        label("Title", "SHOP", rect((0.5, 1), at=(0, -124), size=(300, 60)), font=52),
        balance_pill(SHOP_PANEL, (-24, -100)),
        obj("Cars", components=[rect((0, 0), (1, 1), size=(0, 0))], children=cars),
        label("Price", "", rect((0.5, 0), at=(120, 150), size=(300, 50)), font=34, colour=(0.72, 0.78, 1, 1)),
        obj("Lock", components=[rect(at=(-330, 40), size=(96, 96)), image("icon_lock", (1, 1, 1, 0.9))]),
        button("Buy", "BUY CAR", rect((0.5, 0), at=(370, 150), size=(200, 64)), colour=(0.45, 0.35, 0.85, 1), on_click=[CLICK, binding(SHOP + "#VehicleSelect", "BuyCar")]),
        button("Customise", "CUSTOMISE", rect((0.5, 0), at=(370, 150), size=(200, 64)), colour=(0.2, 0.7, 0.35, 1), active=False, on_click=[CLICK] + [activator(items_path(c), True) for c in range(g.CAR_COUNT)]),
        button("Back", "BACK", rect((0, 0), at=(120, 60), size=(180, 64)), sprite="button_back", colour=(0.55, 0.18, 0.18, 1), on_click=[CLICK, binding(LOOKS + "#ShopLoadout", "ApplyPurchases"), activator(SHOP_PANEL, False), activator(SHOP, False), activator(PLAYERS, True)]),
        panel("NoTokens", [label("Message", "NOT ENOUGH TOKENS", rect(at=(0, 0), size=(800, 80)), font=44, colour=(1, 0.8, 0.4, 1))], colour=(0, 0, 0, 0.7)),
    ]
    o = panel("ShopPanel", children, colour=(0.07, 0.09, 0.15, 0))
    o["components"].append({"type": "ObjectActivator"})
    return o


def players_panel_buttons():
    return [
        button("Paint", "PAINT", rect((0.5, 0), at=(-300, 60), size=(200, 64)), colour=(0.25, 0.45, 0.8, 1), on_click=[CLICK, activator(PLAYERS, False), activator(GARAGE, True)]),
        button("Shop", "SHOP", rect((0.5, 0), at=(-80, 60), size=(200, 64)), colour=(0.45, 0.35, 0.85, 1), on_click=[CLICK, activator(PLAYERS, False), activator(SHOP_PANEL, True), activator(SHOP, True)]),
    ]


# ---------------------------------------------------------------- placing


def put(children, made, before=None):
    """Puts `made` among `children` in place of the object of its name, or
    before the named one, or last."""
    names = [c.get("name") for c in children]
    if made["name"] in names:
        children[names.index(made["name"])] = made
    elif before in names:
        children.insert(names.index(before), made)
    else:
        children.append(made)


def child(parent, name):
    return next(c for c in parent["children"] if c.get("name") == name)


def ensure_component(o, type_name):
    if not any(c["type"] == type_name for c in o.get("components", [])):
        o.setdefault("components", []).append({"type": type_name})


def wire_coins(roots, label_path):
    """The menu's coins show on every label of its list, the garage's too."""
    menu = next(o for o in roots if o["name"] == MENU.split("#")[0].lstrip("/"))
    controller = next(c for c in menu["components"] if c["type"] == "MenuController")
    labels = controller["fields"].setdefault("UserMoney", [])
    if label_path not in labels:
        labels.append(label_path)


def name_the_cars(menu, players):
    """The showroom's names of the cars (its stats records, name labels and
    car buttons), the models' own."""
    selection = next(c for c in child_object(menu, "Menu")["components"] if c["type"] == "PlayerSelectionController")
    for car, name in enumerate(g.CAR_NAMES):
        selection["fields"]["_CarStats"][car]["CarName"] = name
        text_of(child(child(players, "Names"), "Name%d" % car))["text"] = name
        text_of(child(child(child(players, "CarButtons"), "Car%d" % car), "Label"))["text"] = name


def child_object(menu, name):
    return next(o for o in menu["objects"] if o["name"] == name)


def text_of(o):
    return next(c for c in o["components"] if c["type"] == "Text")["fields"]


def main_menu(menu):
    roots = menu["objects"]
    wire_coins(roots, GARAGE + "/Coins/Amount#Text")
    put(roots, {"prefab": "car_looks", "name": "Car Looks"}, before="Menu")
    put(roots, plate_managers(), before="Menu")
    put(roots, shop_stand(), before="Sound")
    canvas = next(o for o in roots if o["name"] == "Menu Canvas")
    put(canvas["children"], garage_panel(), before="NewAdPanel")
    put(canvas["children"], shop_panel(), before="NewAdPanel")
    players = child(canvas, "PlayersPanel")
    ensure_component(players, "ObjectActivator")
    for b in players_panel_buttons():
        put(players["children"], b, before="NotEnoughMoney")
    name_the_cars(menu, players)
    return menu


def car_prefab(prefab, car):
    put(prefab["children"], g.plates_entry(car))
    wheels = child(prefab, "Wheels")
    wheels["components"] = [{"type": "RimsColorLoader", "fields": {"mat": "car%d_rims" % car}}]
    return prefab


def material(colour, texture=None):
    m = {"color": list(colour)}
    if texture:
        m["main_texture"] = texture
    return m


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    out = Output(parser.parse_args().check, TOOL)
    out.json("content/prefabs/car_looks.json", g.car_looks())
    out.json("content/prefabs/car_plates.json", g.car_plates())
    for car in range(g.CAR_COUNT):
        out.json(prefab_path(car), car_prefab(read_json(prefab_path(car)), car))
        out.json("content/materials/car%d_body.json" % car, material(g.BODY[g.BODY_FACTORY[car]]))
        out.json("content/materials/car%d_rims.json" % car, material(g.RIMS[0], g.RIM_DESIGNS[0]))
    out.json("content/materials/plate.json", material((1, 1, 1, 1), "plate_white"))
    out.json("content/materials/shop_body.json", material((1, 1, 1, 1), PLAIN_PAINT))
    for k, design in enumerate(g.RIM_DESIGNS):
        out.json("content/materials/shop_rim_%d.json" % k, material(g.RIMS[0], design))
    out.json("content/scenes/MainMenu.json", main_menu(read_json("content/scenes/MainMenu.json")))
    return out.status()


if __name__ == "__main__":
    sys.exit(main())
