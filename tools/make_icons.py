#!/usr/bin/env python3
"""Makes the game's desktop icons in packaging/icons: a rounded tile with a
road running up to the horizon under a blue sky and a red car on it seen
from behind, at the sizes the desktop's icon theme asks for. Shapes, canvas
and PNG writing are those of make_ui_art.py; the icon is drawn at each size
rather than scaled, so the small one stays crisp.

    python3 tools/make_icons.py            write the PNGs, their hashes in tools/make_icons.sha256
    python3 tools/make_icons.py --check    exit 1 if a PNG or a script differs from them
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_ui_art import (  # noqa: E402
    GRASS,
    RED,
    Canvas,
    car_rear,
    make_pictures,
    perspective_road,
    rect,
    rounded_rect,
    sky,
)

SIZES = (48, 128, 256)


def icon(size):
    c = Canvas(size, size, (0.2, 0.45, 0.8, 0.0))
    horizon = size * 0.46
    sky(c, (0.15, 0.40, 0.80, 1.0), (0.55, 0.80, 0.98, 1.0), horizon)
    c.fill(rect(0, horizon, size, size), GRASS)
    perspective_road(c, size * 0.5, horizon, size * 0.62, dashes=size >= 128)
    car_rear(c, size * 0.5, size * 0.86, size * 0.62, RED)
    c.clip(rounded_rect(size * 0.03, size * 0.03, size * 0.97, size * 0.97, size * 0.18))
    return c


ART = {"cargame_%d" % size: (lambda size=size: icon(size)) for size in SIZES}


if __name__ == "__main__":
    sys.exit(
        make_pictures(ART, "Make the game's desktop icons.", "tools/make_icons.py", "packaging/icons")
    )
