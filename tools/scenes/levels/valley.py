"""The Hill and Offroad environment: the terrain "trn" with its four layers, the road (shown
only in Hill mode) with its bridges, the river, three tree sets and the rocks."""

import functools
import math

from scene_kit import obj, rgba

from . import terrain as t
from .links import ROAD_MAT, ROAD_SIDES_MAT, ROCK_MAT
from .noise import Rand, fbm, smoothstep
from .pieces import box_collider, level_fail, look, place, r3, renderer

# Layer order: ground cover, dirt (road sides, banks, tracks), rock (steep ground), high ground.
GREEN_TEXTURES = ["grass", "dirt", "rock", "meadow"]
SNOW_TEXTURES = ["snow_grass", "snow_dirt", "rock_snow", "snow"]
LAYER_TILES = [9.0, 7.0, 12.0, 10.0]
WEIGHT_RES = 121


def _slope(x, z):
    e = 3.0
    dx = (t.ground(x + e, z) - t.ground(x - e, z)) / (2 * e)
    dz = (t.ground(x, z + e) - t.ground(x, z - e)) / (2 * e)
    return math.hypot(dx, dz)


@functools.lru_cache(maxsize=None)
def layer_weights():
    out = []
    for zi in range(WEIGHT_RES):
        z = t.ORIGIN[1] + zi * t.SIZE / (WEIGHT_RES - 1)
        for xi in range(WEIGHT_RES):
            x = t.ORIGIN[0] + xi * t.SIZE / (WEIGHT_RES - 1)
            h = t.ground(x, z)
            rock = smoothstep(0.45, 0.8, _slope(x, z))
            _, road_d = t.road_distance(x, z)
            dirt = max(1 - smoothstep(6, 14, road_d), 1 - smoothstep(14, 26, t.river_distance(x, z)))
            dirt = max(dirt, 0.35 * smoothstep(0.1, 0.3, fbm(x, z, 40, 31)))
            high = smoothstep(58, 80, h + 6 * fbm(x, z, 50, 32))
            w3 = high * (1 - rock)
            w2 = rock
            w1 = dirt * (1 - rock) * (1 - high)
            w0 = max(0.0, 1 - w1 - w2 - w3)
            out += [round(w0, 2), round(w1, 2), round(w2, 2), round(w3, 2)]
    return out


def terrain_object():
    heights = list(t.samples())
    size = [t.SIZE, t.HEIGHT, t.SIZE]
    layers = [{"texture": tex, "tileSize": tile} for tex, tile in zip(GREEN_TEXTURES, LAYER_TILES)]
    return obj("trn", {"type": "Terrain", "size": size, "resolution": t.RES, "heights": heights, "layers": layers,
                       "weightResolution": WEIGHT_RES, "weights": layer_weights()},
               {"type": "TerrainCollider", "samplesX": t.RES, "samplesZ": t.RES, "size": size, "heights": heights,
                "friction": 0.9},
               level_fail(), position=[t.ORIGIN[0], 0, t.ORIGIN[1]])


# ---- the road --------------------------------------------------------------------------------

ROAD_LIFT = 0.04      # the surface drawn this far above the carved ground
ROAD_THICK = 0.3


def _pieces(first, last, max_len=9.0, max_turn=4.0, max_pitch=0.012):
    """Runs of road points (first..last) short and straight enough to draw as one box."""
    path, prof = t.road_path(), t.road_profile()
    out, a = [], first
    while a < last:
        b = a + 1
        while b < last:
            ha = math.atan2(path[b][0] - path[a][0], path[b][1] - path[a][1])
            hb = math.atan2(path[b + 1][0] - path[b][0], path[b + 1][1] - path[b][1])
            turn = abs((math.degrees(hb - ha) + 180) % 360 - 180)
            run = math.dist(path[a], path[b + 1])
            ga = (prof[b] - prof[a]) / max(math.dist(path[a], path[b]), 1e-6)
            gb = (prof[b + 1] - prof[b]) / max(math.dist(path[b], path[b + 1]), 1e-6)
            if turn > max_turn or run > max_len or abs(gb - ga) > max_pitch:
                break
            b += 1
        out.append((a, b))
        a = b
    return out


def _box_between(name, a, b, width, lift, thick, material, offset=0.0, overlap=0.35, collider=False, extra=None,
                 flat=False):
    """A box from road point a to b (x, z, height), pitched to the slope; flat: only its top
    face, a plane, which is all the eye sees of the road and costs a sixth of the triangles."""
    (ax, az), (bx, bz) = a[:2], b[:2]
    ay, by = a[2], b[2]
    dx, dz = bx - ax, bz - az
    run = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(by - ay, run))
    rx, rz = dz / run, -dx / run
    cx, cz = (ax + bx) / 2 + rx * offset, (az + bz) / 2 + rz * offset
    cy = (ay + by) / 2 + lift - thick / 2
    length = math.hypot(run, by - ay) + overlap
    if flat:
        return place(name, (cx, cy + thick / 2, cz), renderer("Plane", (width, 1, length), material=material,
                                                              shadows=False), yaw=yaw, pitch=pitch)
    comps = [renderer("Box", (width, thick, length), material=material)]
    if collider:
        comps.append(box_collider((width, thick, length)))
        comps.append(level_fail())
    return place(name, (cx, cy, cz), *comps, *(extra or []), yaw=yaw, pitch=pitch)


def road_object():
    path, prof = t.road_path(), t.road_profile()
    n = len(path) - 1
    spans = t.bridges()

    def on_bridge(k):
        return any(a <= k < b for a, b in spans)

    kids = []
    k = 0
    for i, (a, b) in enumerate(_pieces(0, n)):
        if on_bridge(a) and on_bridge(b - 1):
            continue
        pa = (*path[a], prof[a])
        pb = (*path[b], prof[b])
        lift = ROAD_LIFT + (0.004 if i % 2 else 0.0)
        kids.append(_box_between(f"Road{i + 1:03d}", pa, pb, 2 * t.ROAD_HALF, lift, ROAD_THICK, ROAD_MAT, flat=True))
        for side in (-1, 1):
            kids.append(_box_between(f"Side{i + 1:03d}{'L' if side < 0 else 'R'}", pa, pb, t.SHOULDER,
                                     ROAD_LIFT - 0.01, ROAD_THICK, ROAD_SIDES_MAT,
                                     offset=side * (t.ROAD_HALF + t.SHOULDER / 2), flat=True))
        k += 1
    for j, (a, b) in enumerate(spans):
        kids.append(bridge(f"Bridge{j + 1}", a, b))
    return obj("Road", children=kids)


BRIDGE_WIDTH = 6.5   # narrower than the road: the bridges are a squeeze


def bridge(name, a, b):
    """A narrow deck from road point a to b, on piers standing in the river."""
    path, prof = t.road_path(), t.road_profile()
    pa, pb = (*path[a], prof[a]), (*path[b], prof[b])
    deck = _box_between("Deck", pa, pb, BRIDGE_WIDTH, 0.0, 0.6, ROAD_MAT, overlap=1.0, collider=True)
    (ax, az), (bx, bz) = path[a], path[b]
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    run = math.hypot(bx - ax, bz - az)
    rx, rz = (bz - az) / run, -(bx - ax) / run
    kids = [deck]
    for side in (-1, 1):
        off = side * (BRIDGE_WIDTH / 2 - 0.15)
        kids.append(_box_between(f"Rail{'L' if side < 0 else 'R'}", (ax + rx * off, az + rz * off, prof[a]),
                                 (bx + rx * off, bz + rz * off, prof[b]), 0.2, 0.55, 0.25, ROAD_SIDES_MAT,
                                 overlap=1.0, collider=True))
    piers = max(1, int(run // 12))
    for p in range(1, piers + 1):
        f = p / (piers + 1)
        x, z = ax + (bx - ax) * f, az + (bz - az) * f
        top = prof[a] + (prof[b] - prof[a]) * f - 0.6
        bottom = t.RIVER_BED - 0.5
        for side in (-1, 1):
            px, pz = x + rx * side * 2.2, z + rz * side * 2.2
            kids.append(look(f"Pier{p}{'L' if side < 0 else 'R'}", (px, (top + bottom) / 2, pz), "Cylinder",
                             (1.0, top - bottom, 1.0), material=ROCK_MAT, segments=10))
    return obj(name, children=kids)


# ---- river, trees, rocks -----------------------------------------------------------------------

WATER_COLOUR = rgba(0.22, 0.42, 0.58)


def river_object():
    """The water surface drawn over the river bed (the level layouts carry its triggers)."""
    path = t.river_path()
    kids = []
    step = 3
    for i in range(0, len(path) - step, step):
        a, b = path[i], path[i + step]
        dx, dz = b[0] - a[0], b[1] - a[1]
        run = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        kids.append(look(f"Water{i // step + 1:03d}", ((a[0] + b[0]) / 2, t.WATER_LEVEL, (a[1] + b[1]) / 2), "Plane",
                         (2 * RIVER_SURFACE_HALF, 1, run + 4), WATER_COLOUR, texture="water",
                         tiling=(2 * RIVER_SURFACE_HALF / 8, (run + 4) / 8), yaw=yaw, shadows=False))
    return obj("River", children=kids)


RIVER_SURFACE_HALF = 19.0


def _near_tracks(x, z, corridors, reach=14.0):
    for line in corridors:
        for px, pz in line:
            if abs(px - x) < reach and abs(pz - z) < reach and math.hypot(px - x, pz - z) < reach:
                return True
    return False


def _tree_spots():
    from .offroad import corridors
    tracks = corridors()
    rnd = Rand(4242)
    spots = []
    x = t.ORIGIN[0] + 20
    while x < t.ORIGIN[0] + t.SIZE - 20:
        z = t.ORIGIN[1] + 20
        while z < t.ORIGIN[1] + t.SIZE - 20:
            px, pz = x + rnd.uniform(-9, 9), z + rnd.uniform(-9, 9)
            dense = fbm(px, pz, 160, 77)
            if dense > 0.02 and rnd.next() < 0.6:
                _, rd = t.road_distance(px, pz)
                if rd > 11 and t.river_distance(px, pz) > 30 and _slope(px, pz) < 0.55 and \
                        max(abs(px), abs(pz)) < 560 and not _near_tracks(px, pz, tracks):
                    spots.append((px, t.ground(px, pz), pz, rnd.uniform(0.75, 1.35), rnd.uniform(0, 360)))
            z += 22
        x += 22
    return spots


@functools.lru_cache(maxsize=None)
def tree_spots():
    return tuple(_tree_spots())


TREE_LOOKS = {
    "SnowTrees": (rgba(0.86, 0.9, 0.94), rgba(0.3, 0.22, 0.16)),
    "GreenTrees": (rgba(0.2, 0.46, 0.2), rgba(0.36, 0.25, 0.16)),
    "RainTrees": (rgba(0.14, 0.3, 0.18), rgba(0.22, 0.17, 0.13)),
}


def trees_object(name):
    crown, trunk = TREE_LOOKS[name]
    kids = []
    for i, (x, y, z, s, yaw) in enumerate(tree_spots()):
        kids.append(place(f"Tree{i + 1:03d}", (x, y, z),
                          {"type": "CylinderCollider", "radius": round(0.3 * s, 2), "height": round(4 * s, 2),
                           "center": [0, round(2 * s, 2), 0]}, yaw=yaw, children=[
            look("Trunk", (0, 1.0 * s, 0), "Box", (0.4 * s, 2.0 * s, 0.4 * s), trunk, shadows=False),
            look("Crown", (0, 4.6 * s, 0), "Cone", (3.4 * s, 6.4 * s, 3.4 * s), crown, segments=7, shadows=False)]))
    return obj(name, active=False, children=kids)


def TRACKS():
    from .offroad import corridors
    return corridors()


def rocks_object():
    rnd = Rand(99)
    kids = []
    tries = 0
    while len(kids) < 70 and tries < 4000:
        tries += 1
        x, z = rnd.uniform(-540, 540), rnd.uniform(-540, 540)
        sl = _slope(x, z)
        _, rd = t.road_distance(x, z)
        if sl < 0.35 or rd < 12 or t.river_distance(x, z) < 26 or _near_tracks(x, z, TRACKS()):
            continue
        r = rnd.uniform(1.2, 3.2)
        kids.append(place(f"Rock{len(kids) + 1:02d}", (x, t.ground(x, z) - 0.3 * r, z),
                          {"type": "SphereCollider", "radius": round(r * 0.8, 2)}, yaw=rnd.uniform(0, 360),
                          children=[look("Stone", (0, 0, 0), "Sphere", (2.2 * r, 1.5 * r, 1.8 * r), material=ROCK_MAT,
                                         segments=6)]))
    return obj("Rocks", children=kids)


def hill_and_offroad_environment():
    return obj("HillAndOffroadEnvironment", active=False, children=[
        terrain_object(), road_object(), river_object(), rocks_object(),
        trees_object("SnowTrees"), trees_object("GreenTrees"), trees_object("RainTrees")])
