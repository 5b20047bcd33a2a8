"""The city: a grid of streets seven lines each way, blocks of buildings between them, with
sidewalks, crossings, street lamps and furniture, two yards and a park. It stands on flat
ground of its own, east of the valley (shown only in City mode).

Lines run at x = CX + LINES[i] (streets along z) and z = CZ + LINES[j] (streets along x);
block (i, j) lies between lines i, i+1 and j, j+1.
"""

import functools
import math

from scene_kit import obj, rgba

from .noise import Rand
from .pieces import PAINT_WHITE, box_collider, level_fail, look, place

CX, CZ = 2000.0, 0.0
LINES = [-270, -180, -90, 0, 90, 180, 270]
HALF = 6.0          # carriageway half-width
WALK = 4.0          # sidewalk width
KERB = 0.15         # sidewalk height
LANE = 3.0          # centre of a lane from the street's centre line
EDGE = 290.0        # the city's ground reaches this far from its centre

# Blocks that are not built up: two yards (gated, with a warehouse and docks) and a park.
YARDS = {(1, 4), (4, 1)}
PARK = (2, 2)
PLAZA = (3, 3)      # the market square


def X(i):
    return CX + LINES[i]


def Z(j):
    return CZ + LINES[j]


def block_bounds(i, j, inset=HALF + WALK):
    return X(i) + inset, Z(j) + inset, X(i + 1) - inset, Z(j + 1) - inset


ASPHALT = rgba(0.85, 0.85, 0.86)
PAVING = rgba(0.72, 0.71, 0.68)
BUILDING_COLOURS = [rgba(0.78, 0.72, 0.62), rgba(0.62, 0.64, 0.68), rgba(0.74, 0.55, 0.45), rgba(0.85, 0.82, 0.74),
                    rgba(0.52, 0.56, 0.52), rgba(0.66, 0.6, 0.7)]
BUILDING_TEXTURES = ["bricks", "concrete", "bricks", "concrete", "concrete", "bricks"]
LAMP_HEAD = rgba(1.0, 0.95, 0.78)


def ground():
    size = 2 * EDGE + 40
    return place("Ground", (CX, -0.5, CZ), box_collider((size, 1.0, size)), level_fail(), children=[
        look("Asphalt", (0, 0.5, 0), "Plane", (size, 1, size), ASPHALT, texture="asphalt",
             tiling=(size / 6, size / 6))])


def streets():
    kids = []
    span = LINES[-1] - LINES[0]
    for i, u in enumerate(LINES):
        for j in range(len(LINES) - 1):
            a, b = LINES[j] + HALF, LINES[j + 1] - HALF
            length, mid = b - a, (a + b) / 2
            kids.append(look(f"NS{i}_{j}", (CX + u, 0.012, CZ + mid), "Plane", (2 * HALF, 1, length), texture="road",
                             tiling=(1, length / 8), shadows=False))
            kids.append(look(f"EW{i}_{j}", (CX + mid, 0.012, CZ + u), "Plane", (2 * HALF, 1, length), texture="road",
                             tiling=(1, length / 8), yaw=90, shadows=False))
    for i in range(len(LINES)):
        for j in range(len(LINES)):
            for n, (dx, dz, yaw) in enumerate(((0, HALF + 1.6, 90), (0, -HALF - 1.6, 90), (HALF + 1.6, 0, 0),
                                               (-HALF - 1.6, 0, 0))):
                x, z = X(i) + dx, Z(j) + dz
                if abs(x - CX) > span / 2 or abs(z - CZ) > span / 2:
                    continue
                kids.append(look(f"Crossing{i}_{j}_{n}", (x, 0.016, z), "Plane", (2 * HALF, 1, 3.0), PAINT_WHITE,
                                 texture="stripes", tiling=(4, 1), yaw=yaw, shadows=False))
    return obj("Streets", children=kids)


def sidewalks():
    """A raised ring round every block, and the outer ring of the city."""
    kids = []
    for i in range(len(LINES) - 1):
        for j in range(len(LINES) - 1):
            x0, z0, x1, z1 = block_bounds(i, j, HALF)
            w, d = x1 - x0, z1 - z0
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            for n, (px, pz, sx, sz) in enumerate(((cx, z0 + WALK / 2, w, WALK), (cx, z1 - WALK / 2, w, WALK),
                                                  (x0 + WALK / 2, cz, WALK, d - 2 * WALK),
                                                  (x1 - WALK / 2, cz, WALK, d - 2 * WALK))):
                kids.append(place(f"Walk{i}{j}{n}", (px, 0, pz), box_collider((sx, KERB, sz), center=(0, KERB / 2, 0)),
                                  level_fail(), children=[
                                      look("Paving", (0, KERB / 2, 0), "Box", (sx, KERB, sz), PAVING, texture="concrete",
                                           tiling=(sx / 3, sz / 3), shadows=False)]))
    return obj("Sidewalks", children=kids)


def _building(name, x, z, w, d, h, k, yaw=0.0):
    color, tex = BUILDING_COLOURS[k % len(BUILDING_COLOURS)], BUILDING_TEXTURES[k % len(BUILDING_TEXTURES)]
    return place(name, (x, 0, z), box_collider((w, h, d), center=(0, h / 2, 0)), level_fail(), yaw=yaw, children=[
        look("Walls", (0, h / 2, 0), "Box", (w, h, d), color, texture=tex, tiling=(w / 4, h / 3)),
        look("Roof", (0, h + 0.25, 0), "Box", (w + 0.6, 0.5, d + 0.6), rgba(0.3, 0.3, 0.32))])


def buildings():
    rnd = Rand(2024)
    kids = []
    k = 0
    for i in range(len(LINES) - 1):
        for j in range(len(LINES) - 1):
            if (i, j) in YARDS or (i, j) in (PARK, PLAZA):
                continue
            x0, z0, x1, z1 = block_bounds(i, j)
            # Two rows of buildings facing the streets north and south, a courtyard between.
            x = x0
            while x < x1 - 6:
                w = min(rnd.uniform(12, 22), x1 - x)
                for side, z in ((0, z0), (1, z1)):
                    d = rnd.uniform(14, 22)
                    h = rnd.uniform(8, 26)
                    zc = z + d / 2 if side == 0 else z - d / 2
                    kids.append(_building(f"House{k + 1:03d}", x + w / 2, zc, w - 0.6, d, h, k))
                    k += 1
                x += w
    return obj("Buildings", children=kids)


def yards():
    """Yards: a concrete apron behind a fence with a gap on the street side, a warehouse at
    the back. Levels put their gate in the gap and their dock at the warehouse."""
    kids = []
    for n, (i, j) in enumerate(sorted(YARDS)):
        x0, z0, x1, z1 = block_bounds(i, j)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        w, d = x1 - x0, z1 - z0
        parts = [look("Apron", (0, 0.03, 0), "Plane", (w, 1, d), rgba(0.75, 0.74, 0.7), texture="concrete",
                      tiling=(w / 4, d / 4), shadows=False),
                 _building("Warehouse", 0, d / 2 - 9, w - 8, 16, 9, 1)]
        # Fence on three sides and either side of the gateway (south, the street side).
        fence = rgba(0.55, 0.57, 0.6)
        for m, (px, pz, sx, sz) in enumerate(((-w / 2, 0, 0.2, d), (w / 2, 0, 0.2, d),
                                              (-w / 4 - 3.5, -d / 2, w / 2 - 7, 0.2),
                                              (w / 4 + 3.5, -d / 2, w / 2 - 7, 0.2))):
            parts.append(place(f"Fence{m + 1}", (px, 0, pz), box_collider((sx, 2.2, sz), center=(0, 1.1, 0)),
                               children=[look("Mesh", (0, 1.1, 0), "Box", (sx, 2.2, sz), fence, texture="grid",
                                              tiling=(max(sx, sz) / 2, 1))]))
        kids.append(place(f"Yard{n + 1}", (cx, 0, cz), children=parts))
    return obj("Yards", children=kids)


def park():
    x0, z0, x1, z1 = block_bounds(*PARK)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    rnd = Rand(7)
    parts = [look("Lawn", (0, 0.05, 0), "Plane", (w, 1, d), rgba(0.8, 0.9, 0.8), texture="grass",
                  tiling=(w / 6, d / 6), shadows=False)]
    for n in range(18):
        px, pz = rnd.uniform(-w / 2 + 4, w / 2 - 4), rnd.uniform(-d / 2 + 4, d / 2 - 4)
        s = rnd.uniform(0.8, 1.2)
        parts.append(place(f"Tree{n + 1}", (px, 0, pz), {"type": "CylinderCollider", "radius": 0.35, "height": 3,
                                                         "center": [0, 1.5, 0]}, children=[
            look("Trunk", (0, 1.4 * s, 0), "Cylinder", (0.5 * s, 2.8 * s, 0.5 * s), rgba(0.38, 0.27, 0.18), segments=6),
            look("Crown", (0, 4.2 * s, 0), "Sphere", (4.5 * s, 3.8 * s, 4.5 * s), rgba(0.25, 0.5, 0.22), segments=8)]))
    return place("Park", (cx, 0, cz), children=parts)


def plaza():
    x0, z0, x1, z1 = block_bounds(*PLAZA)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    parts = [look("Paving", (0, 0.04, 0), "Plane", (w, 1, d), rgba(0.8, 0.76, 0.7), texture="bricks",
                  tiling=(w / 3, d / 3), shadows=False),
             look("Fountain", (0, 0.4, 0), "Cylinder", (8, 0.8, 8), rgba(0.7, 0.7, 0.72), texture="concrete"),
             look("Pool", (0, 0.81, 0), "Cylinder", (7, 0.02, 7), rgba(0.3, 0.5, 0.7), texture="water")]
    for n in range(8):
        a = n * math.pi / 4
        parts.append(look(f"Stall{n + 1}", (math.cos(a) * 20, 1.2, math.sin(a) * 20), "Box", (4, 2.4, 3),
                          BUILDING_COLOURS[n % 6], yaw=math.degrees(a)))
        parts.append(look(f"Awning{n + 1}", (math.cos(a) * 20, 2.6, math.sin(a) * 20), "Box", (4.6, 0.15, 3.8),
                          rgba(0.8, 0.2, 0.15) if n % 2 else rgba(0.95, 0.95, 0.9), yaw=math.degrees(a),
                          texture="stripes", tiling=(3, 1)))
    return place("Plaza", (cx, 0, cz), children=parts)


def lamps():
    """Lamps along the sidewalks, every 45 m on alternate sides; every other lamp lights."""
    kids = []
    n = 0
    for i, u in enumerate(LINES):
        for j in range(len(LINES) - 1):
            for k in range(2):
                v = LINES[j] + 22 + 45 * k
                side = 1 if (i + j + k) % 2 else -1
                for along_x in (False, True):
                    px, pz = (CX + u + side * (HALF + 0.8), CZ + v) if not along_x else (CX + v, CZ + u + side * (HALF + 0.8))
                    kids.append(street_lamp(f"Lamp{n + 1:03d}", (px, KERB, pz)))
                    n += 1
    return obj("Lamps", children=kids)


def street_lamp(name, pos, lit=True):
    """A lamp post; its head glows. The city is seen by day and in the rain, never at night,
    and a software rasteriser pays for every lamp that lights the street, so the light is the
    glow alone."""
    del lit
    kids = [look("Pole", (0, 3.0, 0), "Box", (0.16, 6.0, 0.16), rgba(0.2, 0.22, 0.24), shadows=False),
            look("Head", (0, 6.0, 0), "Box", (0.6, 0.22, 0.6), LAMP_HEAD, emission=rgba(0.9, 0.82, 0.55),
                 shadows=False)]
    return place(name, pos, {"type": "CylinderCollider", "radius": 0.12, "height": 6, "center": [0, 3, 0]},
                 children=kids)


def furniture():
    """Benches, bins, hydrants and bus shelters on the sidewalks."""
    rnd = Rand(31)
    kids = []
    n = 0
    for i in range(len(LINES) - 1):
        for j in range(len(LINES) - 1):
            if (i, j) in YARDS:
                continue
            x0, z0, x1, z1 = block_bounds(i, j, HALF)
            for k in range(3):
                x = rnd.uniform(x0 + 8, x1 - 8)
                z = z0 + 1.2 if k % 2 == 0 else z1 - 1.2
                kind = (i + j + k) % 4
                name = f"Furniture{n + 1:03d}"
                n += 1
                if kind == 0:
                    kids.append(place(name, (x, KERB, z), box_collider((1.8, 0.9, 0.6), center=(0, 0.45, 0)), children=[
                        look("Seat", (0, 0.45, 0), "Box", (1.8, 0.08, 0.5), rgba(0.55, 0.38, 0.22), texture="wood"),
                        look("Back", (0, 0.75, 0.25 if z > z0 + 2 else -0.25), "Box", (1.8, 0.5, 0.06),
                             rgba(0.55, 0.38, 0.22), texture="wood")]))
                elif kind == 1:
                    kids.append(place(name, (x, KERB, z), {"type": "CylinderCollider", "radius": 0.3, "height": 1,
                                                           "center": [0, 0.5, 0]},
                                      children=[look("Bin", (0, 0.5, 0), "Cylinder", (0.6, 1.0, 0.6),
                                                     rgba(0.2, 0.4, 0.25), segments=10)]))
                elif kind == 2:
                    kids.append(look(name, (x, KERB + 0.4, z), "Cylinder", (0.3, 0.8, 0.3), rgba(0.85, 0.15, 0.1),
                                     segments=8))
                else:
                    kids.append(place(name, (x, KERB, z), box_collider((3.5, 2.5, 1.4), center=(0, 1.25, 0)), children=[
                        look("Roof", (0, 2.45, 0), "Box", (3.6, 0.1, 1.5), rgba(0.3, 0.32, 0.35)),
                        look("Back", (0, 1.25, 0.65 if z > z0 + 2 else -0.65), "Box", (3.5, 2.3, 0.05),
                             rgba(0.6, 0.75, 0.85, 0.5)),
                        look("Sign", (1.6, 2.0, 0), "Box", (0.1, 0.6, 0.6), rgba(0.1, 0.3, 0.7))]))
    return obj("Furniture", children=kids)


def rim():
    """Tall blocks round the city's edge, so the streets lead nowhere beyond."""
    kids = []
    k = 0
    for side in range(4):
        for n in range(13):
            a = -EDGE + 20 + n * (2 * EDGE - 40) / 12
            x, z = [(a, EDGE + 8), (a, -EDGE - 8), (EDGE + 8, a), (-EDGE - 8, a)][side]
            kids.append(_building(f"Edge{k + 1:02d}", CX + x, CZ + z, 42, 16, 30 + (k * 7) % 18, k,
                                  yaw=0 if side < 2 else 90))
            k += 1
    return obj("Rim", children=kids)


@functools.lru_cache(maxsize=None)
def city_environment():
    return obj("CityEnvironment", active=False, children=[
        ground(), streets(), sidewalks(), buildings(), yards(), park(), plaza(), lamps(), furniture(), rim()])


# ---- ways through the streets --------------------------------------------------------------------


def node(i, j):
    return X(i), Z(j)


def lane_path(nodes, lane=LANE, corner=7.0, step=3.0):
    """A drive through the grid from node to node (consecutive nodes on one line), on the
    lane lane metres right of the centre line, rounding each corner. nodes may start and end
    between intersections: (x, z) pairs."""
    pts = []
    for k in range(len(nodes) - 1):
        (ax, az), (bx, bz) = nodes[k], nodes[k + 1]
        dx, dz = bx - ax, bz - az
        ln = math.hypot(dx, dz)
        ux, uz = dx / ln, dz / ln
        rx, rz = uz, -ux
        start = corner if k > 0 else 0.0
        end = ln - (corner if k < len(nodes) - 2 else 0.0)
        d = start
        while d < end:
            pts.append((ax + ux * d + rx * lane, az + uz * d + rz * lane))
            d += step
        pts.append((ax + ux * end + rx * lane, az + uz * end + rz * lane))
        if k < len(nodes) - 2:
            (cx, cz) = nodes[k + 2]
            ex, ez = cx - bx, cz - bz
            le = math.hypot(ex, ez)
            vx, vz = ex / le, ez / le
            sx, sz = vz, -vx
            p0 = (bx - ux * corner + rx * lane, bz - uz * corner + rz * lane)
            p2 = (bx + vx * corner + sx * lane, bz + vz * corner + sz * lane)
            ctrl = (bx + rx * lane + sx * lane, bz + rz * lane + sz * lane)
            for s in (0.25, 0.5, 0.75):
                qx = (1 - s) ** 2 * p0[0] + 2 * (1 - s) * s * ctrl[0] + s * s * p2[0]
                qz = (1 - s) ** 2 * p0[1] + 2 * (1 - s) * s * ctrl[1] + s * s * p2[1]
                pts.append((qx, qz))
    return pts
