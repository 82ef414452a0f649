#!/usr/bin/env python3
"""Kill drill of the save store: plays the real game headless through
purchases (showroom cars, shop rims, colours and patterns) and parking level
ends, kills it with SIGKILL at a random moment, and checks what it left in its
save folder for a half-done operation: a balance paid without the item, an
item without its selection, coins without the unlock, and so on. Every kill
starts from a fresh save folder. Standard library only.

    python3 tools/save_drill.py                     500 kills of build/debug/cargame
    python3 tools/save_drill.py --kills 3 --levels 4   a short drill

Exit code 0 when every save it found was whole, 1 when one was not (each
printed), 2 when the game did not play the drill's script through.
"""

import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What the drill's script starts the save with.
START_COINS = 40000
START_TOKENS = 100000
# What a level end pays (game/modes/LevelManager.h).
LEVEL_COINS = 800
LEVEL_TOKENS = 100
# The showroom's cars after the free first one, with their coin prices, and
# its ownership keys (content/scenes/MainMenu.json).
SHOWROOM = [(1, 3000), (2, 6000), (3, 10000), (4, 15000)]
OWNED_KEY = "OwnedCar{}"
OWNED = 1
# The shop's items of car 0 in the order the drill buys them: (object name,
# key middle, item, token price); the patterns come last, so the colour-change
# flag ends on a pattern.
RING_PRICES = [0, 150, 150, 200, 200, 250, 250, 300, 300, 350, 400, 450, 500, 600]
COLOUR_PRICES = [250, 300, 300, 350, 400, 500]
PATTERN_PRICES = [300, 350, 400, 450, 500, 600]
SHOP_CAR = 0
SHOP_ITEMS = (
    [("Ring{}", "Ring", i, RING_PRICES[i]) for i in range(1, len(RING_PRICES))]
    + [("Color{}", "MyColor", i, p) for i, p in enumerate(COLOUR_PRICES)]
    + [("Txtures{}", "Texture", i, p) for i, p in enumerate(PATTERN_PRICES)]
)
# Key middles whose purchase also puts the item on ("...Worn"), and what a
# purchase of each leaves in "ColorChange".
WORN = {"Ring", "Texture"}
COLOR_CHANGE = {"MyColor": 0, "Texture": 1}
BOUGHT = 3
LEVELS = 10
ITEMS_PER_ROUND = 3


def drill_script(levels):
    """The console script: per parking level, a showroom car while any is
    left, a few shop items, then the level parked and completed and Next."""
    lines = [
        "pref int claim 1",
        "pref int GamePlayFirstTime 1",
        f"pref int UserMoney {START_COINS}",
        f"pref int TotalScore {START_TOKENS}",
    ]
    for level in range(levels):
        lines += ["load MainMenu", "click /Menu Canvas/MainMenuPanel/Garage"]
        if level < len(SHOWROOM):
            car = SHOWROOM[level][0]
            lines += [
                f"click /Menu Canvas/PlayersPanel/CarButtons/Car{car}",
                "click /Menu Canvas/PlayersPanel/Buy",
                f"expect pref.int({OWNED_KEY.format(car)}) == {OWNED}",
                "frames 1",
            ]
        items = SHOP_ITEMS[level * ITEMS_PER_ROUND : (level + 1) * ITEMS_PER_ROUND]
        if items:
            lines += ["click /Menu Canvas/PlayersPanel/Shop", "frames 1",
                      "click /Menu Canvas/ShopPanel/Customise", "frames 1"]
            for name, middle, item, _ in items:
                lines += [
                    f"click /Shop/Stand/Car{SHOP_CAR}/Items/{name.format(item)}/Buy",
                    f"expect pref.int({SHOP_CAR}{middle}{item}) == {BOUGHT}",
                    "frames 1",
                ]
        lines += [
            "load Parking",
            f"expect Parking_Manager.Levelindex == {level}",
            f"set obj(/Levels/Level{level}/Park).component[BoxCollider].enabled true",
            "enter park",
            f"until pref.int(UnlockLevelParkingMode) == {level + 1} within 10",
            "until obj(/Canvas/Complete).active == true within 10",
        ]
        if level + 1 < levels:
            lines += ["click /Canvas/Complete/Next", "frames 1"]
    lines.append("quit")
    return "\n".join(lines) + "\n"


def fnv1a64(data):
    h = 14695981039346656037
    for byte in json.dumps(data, separators=(",", ":"), sort_keys=True,
                           ensure_ascii=False).encode("utf-8"):
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def read_store(path):
    """The data of a store file, or a text saying why it is not a whole file."""
    try:
        with open(path, "rb") as f:
            doc = json.loads(f.read().decode("utf-8"))
    except (OSError, ValueError) as e:
        return None, f"{path} does not read as a store file ({e})"
    data = doc.get("data") if isinstance(doc, dict) else None
    if not isinstance(data, dict) or doc.get("checksum") != fnv1a64(data):
        return None, f"{path} is torn (its checksum does not match)"
    return data, None


def half_done(data):
    """Every way the saved data is not the state after whole operations."""
    faults = []
    get = data.get
    if get("claim") is None:
        # Saved before the first frame's state: nothing of the drill yet.
        return [] if not data else [f"keys without the drill's start: {sorted(data)}"]

    unlocked = get("UnlockLevelParkingMode", 0)
    current = get("CurrentLevelParkingMode", 0)
    if current not in (unlocked - 1, unlocked):
        faults.append(f"level {current} stored as current beside {unlocked} unlocked")

    owned = [car for car, _ in SHOWROOM if get(OWNED_KEY.format(car)) == OWNED]
    if owned != [car for car, _ in SHOWROOM[: len(owned)]]:
        faults.append(f"showroom cars owned out of order: {owned}")
    paid = sum(price for car, price in SHOWROOM if car in owned)
    coins = START_COINS + LEVEL_COINS * unlocked - paid
    if get("UserMoney") != coins:
        faults.append(f"UserMoney {get('UserMoney')}, but {unlocked} level ends and cars "
                      f"{owned} leave {coins}")

    bought = [(m, i, p) for _, m, i, p in SHOP_ITEMS if get(f"{SHOP_CAR}{m}{i}") == BOUGHT]
    if bought != [(m, i, p) for _, m, i, p in SHOP_ITEMS[: len(bought)]]:
        faults.append(f"shop items bought out of order: {bought}")
    tokens = START_TOKENS + LEVEL_TOKENS * unlocked - sum(p for _, _, p in bought)
    if get("TotalScore") != tokens:
        faults.append(f"TotalScore {get('TotalScore')}, but {unlocked} level ends and "
                      f"{len(bought)} items leave {tokens}")
    for middle in ("Ring", "MyColor", "Texture"):
        items = [i for m, i, _ in bought if m == middle]
        selected = {f"{SHOP_CAR}{middle}ID": items[-1] if items else None}
        if middle in WORN:
            selected[f"{SHOP_CAR}{middle}Worn"] = items[-1] if items else None
        for key, want in selected.items():
            if get(key) != want:
                faults.append(f"{key} is {get(key)} after buying {middle} items {items}")
    changes = [COLOR_CHANGE[m] for m, _, _ in bought if m in COLOR_CHANGE]
    if get("ColorChange") != (changes[-1] if changes else None):
        faults.append(f"ColorChange is {get('ColorChange')} after the purchases {bought}")
    return faults


def check_folder(folder):
    """Faults of the files a killed run left; the backup is an earlier whole state."""
    faults = []
    for name in ("prefs.json", "prefs.json.bak"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        data, trouble = read_store(path)
        if trouble:
            faults.append(trouble)
        else:
            faults += [f"{name}: {fault}" for fault in half_done(data)]
    return faults


def run_game(game, script, folder):
    return subprocess.Popen(
        [game, "--headless", "--script", script, "--save-dir", folder],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=ROOT)


def full_run(game, script):
    """Plays the script through once: its length in seconds, or None when it fails."""
    with tempfile.TemporaryDirectory(prefix="cargame-drill-") as folder:
        start = time.monotonic()
        result = subprocess.run(
            [game, "--headless", "--script", script, "--save-dir", folder],
            capture_output=True, text=True, cwd=ROOT)
        length = time.monotonic() - start
        if result.returncode != 0:
            print("\n".join((result.stdout + result.stderr).splitlines()[-20:]))
            return None
        faults = check_folder(folder)
        if faults:
            print("the finished run saved a half-done state:\n  " + "\n  ".join(faults))
            return None
    return length


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "debug", "cargame"))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--levels", type=int, choices=range(1, LEVELS + 1), default=LEVELS,
                        metavar="1..10", help="parking levels the script plays (default 10)")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    with tempfile.TemporaryDirectory(prefix="cargame-drill-script-") as scripts:
        script = os.path.join(scripts, "drill.qa")
        with open(script, "w") as f:
            f.write(drill_script(args.levels))
        length = full_run(args.game, script)
        if length is None:
            print("the game did not play the drill's script through")
            return 2
        # A run that ended before its kill is checked too, and counted apart.
        figures = {"kills": 0, "no save yet": 0, "whole": 0, "half-done": 0, "ended first": 0}
        n = 0
        while figures["kills"] < args.kills:
            n += 1
            with tempfile.TemporaryDirectory(prefix="cargame-drill-") as folder:
                game = run_game(args.game, script, folder)
                time.sleep(rng.uniform(0, length))
                ended = game.poll() is not None
                game.send_signal(signal.SIGKILL)
                game.wait()
                figures["ended first" if ended else "kills"] += 1
                if not ended and figures["kills"] % 50 == 0:
                    print(f"{figures['kills']} kills", flush=True)
                faults = check_folder(folder)
                if faults:
                    figures["half-done"] += 1
                    print(f"run {n}: " + "\n  ".join(faults))
                elif ended:
                    pass
                elif not os.path.exists(os.path.join(folder, "prefs.json")):
                    figures["no save yet"] += 1
                else:
                    figures["whole"] += 1
    print(f"a full run takes {length:.2f} s; " +
          ", ".join(f"{v} {k}" for k, v in figures.items()))
    return 1 if figures["half-done"] else 0


if __name__ == "__main__":
    sys.exit(main())
