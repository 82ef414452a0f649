"""Pieces the level generator builds towns from: meshes with one submesh per
material written as OBJ files, and the scene objects (colliders, props, UI)
as the JSON the content loader reads. Python standard library only.

Space: the engine's, left-handed, y up; a heading of 0 degrees faces +z and
90 degrees faces +x. OBJ files are right-handed, so positions are mirrored in
X on the way out (the loader mirrors them back)."""

import math


def rnd(v, digits=3):
    r = round(v, digits)
    return 0.0 if r == 0 else r


def vec(*values):
    return [rnd(v) for v in values]


def heading_of(dx, dz):
    """Degrees about y that turn +z onto (dx, dz)."""
    return rnd(math.degrees(math.atan2(dx, dz)) % 360, 2)


# ---------------------------------------------------------------- meshes


class Mesh:
    """Triangles per material, with texture coordinates; faces are stored
    counter-clockwise seen from outside in the engine's space."""

    def __init__(self, materials):
        self.materials = list(materials)
        self.faces = {m: [] for m in self.materials}

    def triangles(self):
        return sum(len(f) for f in self.faces.values())

    def tri(self, material, corners, outward):
        (a, _), (b, _), (c, _) = corners
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-14:
            return
        if dot(n, outward) < 0:
            corners = [corners[0], corners[2], corners[1]]
        self.faces[material].append(corners)

    def quad(self, material, points, uvs, outward):
        a, b, c, d = [(p, t) for p, t in zip(points, uvs)]
        self.tri(material, [a, b, c], outward)
        self.tri(material, [a, c, d], outward)

    def flat(self, material, x0, z0, x1, z1, y, tile=None):
        """A horizontal rectangle facing up; `tile` metres per texture repeat."""
        pts = [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)]
        t = tile or 1.0
        uvs = [(x / t, z / t) for x, _, z in pts] if tile else [(0, 0), (1, 0), (1, 1), (0, 1)]
        self.quad(material, pts, uvs, (0, 1, 0))

    def oriented_flat(self, material, centre, length, width, heading, y, uvs=None):
        """A horizontal rectangle along a heading (length along it)."""
        h = math.radians(heading)
        f = (math.sin(h), math.cos(h))
        r = (f[1], -f[0])
        cx, cz = centre
        hl, hw = length / 2, width / 2
        pts = []
        for sl, sw in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
            pts.append((cx + f[0] * hl * sl + r[0] * hw * sw, y, cz + f[1] * hl * sl + r[1] * hw * sw))
        self.quad(material, pts, uvs or [(0, 0), (0, 1), (1, 1), (1, 0)], (0, 1, 0))

    def box(self, material, lo, hi, top=None, bottom=False, wall_tile=None):
        """An axis-aligned box; `top` gives the roof its own material; walls
        take texture coordinates in metres / wall_tile (u along, v up)."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        tu, tv = wall_tile or (1.0, 1.0)
        walls = [
            [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)],
            [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)],
            [(x1, y0, z1), (x0, y0, z1), (x0, y1, z1), (x1, y1, z1)],
            [(x0, y0, z1), (x0, y0, z0), (x0, y1, z0), (x0, y1, z1)],
        ]
        for w in walls:
            span = math.dist((w[0][0], w[0][2]), (w[1][0], w[1][2]))
            if wall_tile:
                u1, v0, v1 = span / tu, y0 / tv, y1 / tv
                uvs = [(0, v0), (u1, v0), (u1, v1), (0, v1)]
            else:
                uvs = [(0, 0), (1, 0), (1, 1), (0, 1)]
            mid = ((w[0][0] + w[2][0]) / 2, (w[0][1] + w[2][1]) / 2, (w[0][2] + w[2][2]) / 2)
            self.quad(material, w, uvs, sub(mid, centre))
        self.flat(top or material, x0, z0, x1, z1, y1)
        if bottom:
            pts = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]
            self.quad(material, pts, [(0, 0)] * 4, (0, -1, 0))

    def prism(self, material, base, y0, y1, top=None, bottom=False, cap=True):
        """A vertical prism over a convex polygon (x, z) list, top face fanned
        unless `cap` is off (and the bottom one too if asked)."""
        cx = sum(p[0] for p in base) / len(base)
        cz = sum(p[1] for p in base) / len(base)
        for (ax, az), (bx, bz) in zip(base, base[1:] + base[:1]):
            pts = [(ax, y0, az), (bx, y0, bz), (bx, y1, bz), (ax, y1, az)]
            out = ((ax + bx) / 2 - cx, 0, (az + bz) / 2 - cz)
            self.quad(material, pts, [(0, 0), (1, 0), (1, 1), (0, 1)], out)
        caps = ([(y1, 1)] if cap else []) + ([(y0, -1)] if bottom else [])
        for y, facing in caps:
            centre = ((cx, y, cz), (0, 0))
            for (ax, az), (bx, bz) in zip(base, base[1:] + base[:1]):
                self.tri(top or material, [centre, ((ax, y, az), (0, 0)), ((bx, y, bz), (0, 0))], (0, facing, 0))

    def ring(self, material, outline, inner, y):
        """The flat band at height y between a rounded outline (from
        rounded_rect, four arcs of equal count) and an inner rectangle
        (x0, z0, x1, z1) inside it: each arc fanned from its inner corner,
        the straight sides as quads."""
        x0, z0, x1, z1 = inner
        corners = [(x1, z0), (x1, z1), (x0, z1), (x0, z0)]  # the arcs' order in rounded_rect
        per = len(outline) // 4
        up = (0, 1, 0)
        for k in range(4):
            arc = outline[k * per : (k + 1) * per]
            ix, iz = corners[k]
            for (ax, az), (bx, bz) in zip(arc, arc[1:]):
                self.tri(material, [((ix, y, iz), (0, 0)), ((ax, y, az), (0, 0)), ((bx, y, bz), (0, 0))], up)
            nx, nz = corners[(k + 1) % 4]
            (ex, ez), (fx, fz) = arc[-1], outline[((k + 1) % 4) * per]
            self.quad(material, [(ex, y, ez), (fx, y, fz), (nx, y, nz), (ix, y, iz)], [(0, 0)] * 4, up)

    def crown(self, material, cx, cz, y0, y1, radius, sides=6):
        """A low-poly tree crown: two pyramids on a ring."""
        mid = y0 + (y1 - y0) * 0.4
        ring = [
            (cx + radius * math.cos(2 * math.pi * k / sides), mid, cz + radius * math.sin(2 * math.pi * k / sides))
            for k in range(sides)
        ]
        for apex, sign in (((cx, y1, cz), 1), ((cx, y0, cz), -1)):
            for a, b in zip(ring, ring[1:] + ring[:1]):
                out = ((a[0] + b[0]) / 2 - cx, sign * 0.5, (a[2] + b[2]) / 2 - cz)
                self.tri(material, [(apex, (0, 0)), (a, (0, 0)), (b, (0, 0))], out)

    def tilted(self, degrees):
        """The mesh pitched about x, nose (+z) up by `degrees`."""
        a = math.radians(degrees)
        c, s = math.cos(a), math.sin(a)
        for material in self.materials:
            self.faces[material] = [[((p[0], p[1] * c + p[2] * s, p[2] * c - p[1] * s), t) for p, t in f] for f in self.faces[material]]
        return self

    def obj_text(self, tool):
        """The mesh as an OBJ file's text, one submesh per material in use."""
        faces = [(m, corners) for m in self.used_materials() for corners in self.faces[m]]
        return obj_text("# made by %s; edit the tool, not this file" % tool, faces, digits=3)

    def used_materials(self):
        return [m for m in self.materials if self.faces[m]]


def obj_text(header, faces, digits):
    """OBJ text of triangles given as (material, [(position, uv or None)] * 3),
    each counter-clockwise seen from outside in the engine's space: mirrored
    into the file's right-handed space, and so wound the other way there.
    Positions and texture coordinates are shared where their text is the
    same; without texture coordinates faces are written `v//vn`."""
    lines = [header]
    positions, normals, uvs = {}, {}, {}  # text -> 1-based index, in first-use order
    tiny = 0.5 * 10**-digits
    out_faces = []
    for material, corners in faces:
        (a, _), (b, _), (c, _) = corners
        n = "%.4f %.4f %.4f" % mirror(normalize(cross(sub(b, a), sub(c, a))))
        normals.setdefault(n, len(normals) + 1)
        ids = []
        for p, t in (corners[0], corners[2], corners[1]):
            key = " ".join("%.*f" % (digits, 0.0 if abs(v) < tiny else v) for v in mirror(p))
            vt = uvs.setdefault("%.3f %.3f" % (t[0], t[1]), len(uvs) + 1) if t is not None else None
            ids.append((positions.setdefault(key, len(positions) + 1), vt))
        out_faces.append((material, ids, normals[n]))
    lines += ["v " + p for p in positions]
    lines += ["vt " + t for t in uvs]
    lines += ["vn " + n for n in normals]
    current = None
    for material, ids, n in out_faces:
        if material != current:
            lines.append("usemtl " + material)
            current = material
        lines.append("f " + " ".join("%d/%s/%d" % (i, "" if t is None else t, n) for i, t in ids))
    return "\n".join(lines) + "\n"


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / length, a[1] / length, a[2] / length)


def mirror(v):
    return (-v[0], v[1], v[2])


def rounded_rect(x0, z0, x1, z1, radius, steps=4):
    """Corners of a rectangle with rounded corners, counter-clockwise seen from above."""
    pts = []
    corners = [(x1 - radius, z0 + radius, -90), (x1 - radius, z1 - radius, 0), (x0 + radius, z1 - radius, 90), (x0 + radius, z0 + radius, 180)]
    for cx, cz, start in corners:
        for k in range(steps + 1):
            a = math.radians(start + 90 * k / steps)
            pts.append((cx + radius * math.cos(a), cz + radius * math.sin(a)))
    return pts


# ---------------------------------------------------------------- objects


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, *materials):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": list(materials)}}


def box_collider(size, center=None, trigger=False):
    fields = {"size": vec(*size)}
    if center is not None:
        fields["center"] = vec(*center)
    if trigger:
        fields["is_trigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def audio(clip, volume=1.0, loop=False):
    fields = {"clip": clip, "play_on_awake": False}
    if loop:
        fields["loop"] = True
    if volume != 1.0:
        fields["volume"] = volume
    return {"type": "AudioSource", "fields": fields}


def cube(name, centre, size, material, rotation=None, collider=False):
    """A box prop: the built-in cube scaled to `size`, with a solid collider if asked."""
    comps = [renderer("cube", material)]
    if collider:
        comps.append(box_collider((1, 1, 1)))
    return obj(name, position=centre, rotation=rotation, scale=size, components=comps)


# ---------------------------------------------------------------- UI


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=None, at=(0, 0), size=(100, 40)):
    fields = {"anchor_min": list(anchor_min), "anchor_max": list(anchor_max or anchor_min), "anchored_position": list(at), "size": list(size)}
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def binding(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, label, layout, on_click=None, colour=None, sprite=None, font=30, on_press=None, on_release=None, active=True):
    comps = [layout]
    image = {}
    if colour is not None:
        image["color"] = list(colour)
    if sprite is not None:
        image["sprite"] = sprite
    if image:
        comps.append({"type": "Image", "fields": image})
    fields = {}
    if on_click:
        fields["on_click"] = on_click
    if on_press:
        fields["on_press"] = on_press
    if on_release:
        fields["on_release"] = on_release
    if fields:
        comps.append({"type": "Button", "fields": fields})
    o = {"prefab": "ui_button", "name": name, "components": comps}
    if not active:
        o["active"] = False
    o["children"] = [{"name": "Label", "components": [{"type": "Text", "fields": {"text": label, "font_size": font}}]}]
    return o


def label(name, text, layout, font=30, colour=(1, 1, 1, 1), align="middle_center"):
    return {
        "prefab": "ui_label",
        "name": name,
        "components": [layout, {"type": "Text", "fields": {"text": text, "font_size": font, "color": list(colour), "alignment": align}}],
    }


def panel(name, children, colour=(0.07, 0.09, 0.15, 0.9), active=False):
    fields = {"color": list(colour)}
    if colour[3] == 0:
        # A see-through backdrop takes no taps: what shows through stays in reach.
        fields["raycast_target"] = False
    o = {"prefab": "ui_panel", "name": name, "components": [{"type": "Image", "fields": fields}], "children": children}
    if not active:
        o["active"] = False
    return o
