"""The valley of the Hill and Offroad levels: one height field ("trn") with a river, a
mountain with a pass, hills to the north-west, and one loop of road that the Hill levels
share. Everything that stands on the ground asks ground(x, z), which reads the same samples,
interpolated the same way, as the game's terrain and its collider.

World frame: x east, z north, y up, metres. The terrain spans SIZE x SIZE from ORIGIN.
"""

import functools
import math

from .noise import catmull_rom, cumulative, fbm, lerp, resample, smoothstep

ORIGIN = (-600.0, -600.0)
SIZE = 1200.0
HEIGHT = 160.0          # height of sample value 1
RES = 241               # samples per side: 5 m cells
CELL = SIZE / (RES - 1)

WATER_LEVEL = 5.0       # river surface
RIVER_BED = 1.5
RIVER_HALF = 9.0        # flat bed half-width
ROAD_HALF = 4.0         # carriageway half-width
SHOULDER = 1.2          # verge beside it
MAX_GRADE = 0.085

RIVER = [(-660, 180), (-470, 150), (-330, 92), (-200, 62), (-90, -8), (20, -90), (120, -160), (240, -228),
         (380, -262), (520, -318), (660, -340)]

# The loop of road, clockwise seen from above: the south-west valley, the first bridge, the
# hairpins up the mountain's south face, the pass, the descent to the north, the north-west
# hills and the second bridge back to the start.
# Each point is (x, z, height of the road there).
ROAD_DESIGN = [(-460, -420, 16), (-330, -432, 14), (-200, -385, 12), (-110, -295, 12), (-40, -205, 13), (10, -140, 14),
               (60, -62, 14), (130, 8, 18), (230, 40, 24), (395, 42, 30), (432, 72, 33), (398, 104, 36), (292, 118, 44),
               (262, 146, 47), (294, 176, 50), (408, 186, 59), (440, 216, 62), (410, 248, 65), (362, 290, 70),
               (338, 360, 74), (270, 430, 68), (160, 470, 58), (40, 452, 48), (-60, 490, 40), (-180, 470, 33),
               (-262, 400, 30), (-262, 290, 27), (-225, 200, 20), (-238, 120, 15), (-262, 20, 17), (-330, -80, 24),
               (-420, -180, 20), (-500, -300, 16)]
ROAD = [(x, z) for x, z, _ in ROAD_DESIGN]


def _bump(x, z, cx, cz, radius):
    d = math.hypot(x - cx, z - cz) / radius
    return 0.0 if d >= 1 else 0.5 * (math.cos(math.pi * d) + 1)


@functools.lru_cache(maxsize=None)
def river_path():
    return resample(catmull_rom(RIVER, 8), 8)


class _Grid:
    """Points of a path bucketed by 20 m cells, for nearest-point queries."""

    def __init__(self, path, cell=20.0):
        self.path, self.cell, self.buckets = path, cell, {}
        for i, p in enumerate(path):
            self.buckets.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append(i)

    def nearest(self, x, z, reach):
        """(index, distance) of the nearest point within about reach metres, or (None, inf)."""
        best, bd = None, float("inf")
        r = int(reach // self.cell) + 1
        cx, cz = int(x // self.cell), int(z // self.cell)
        for i in range(cx - r, cx + r + 1):
            for j in range(cz - r, cz + r + 1):
                for k in self.buckets.get((i, j), ()):
                    p = self.path[k]
                    d = math.hypot(p[0] - x, p[1] - z)
                    if d < bd:
                        best, bd = k, d
        return best, bd


@functools.lru_cache(maxsize=None)
def _river_grid():
    return _Grid(river_path())


def river_distance(x, z):
    return _river_grid().nearest(x, z, RIVER_VALLEY + 10)[1]


# Fords: shallow gravel crossings of the river (centre x, z and the way across, degrees).
FORDS = [(-84, -12, 35), (300, -248, 15)]
FORD_HALF = 5.0
FORD_DEPTH = 0.35


FORD_RAMP = 0.12       # grade of the tracks cut down the banks to a ford
FORD_SIDE = 14.0       # the cut's sides slope back to the bank over this far


def _ford(x, z, h):
    """The ground at a ford: a gravel bed just under the water, reached by ramps cut down (or
    built up) at FORD_RAMP, blended into the banks either side."""
    for fx, fz, yaw in FORDS:
        a = math.radians(yaw)
        across = abs((x - fx) * math.cos(a) - (z - fz) * math.sin(a))
        along = abs((x - fx) * math.sin(a) + (z - fz) * math.cos(a))
        if across >= FORD_HALF + FORD_SIDE or along > 160:
            continue
        level = WATER_LEVEL - FORD_DEPTH + max(0.0, along - 16.0) * FORD_RAMP
        if along > 16.0 and level >= h and river_distance(x, z) > 26.0:
            continue   # past the bank, where the ramp has come up to the ground
        return lerp(level, h, smoothstep(FORD_HALF, FORD_HALF + FORD_SIDE, across))
    return h


def near_ford(x, z, margin=0.0):
    for fx, fz, yaw in FORDS:
        a = math.radians(yaw)
        if abs((x - fx) * math.cos(a) - (z - fz) * math.sin(a)) < FORD_HALF + margin and \
                math.hypot(x - fx, z - fz) < 40:
            return True
    return False


def water_cells(x0, z0, x1, z1, step=6.0):
    """(x, z, yaw, length) of stretches of deep river inside the box, for water triggers;
    fords are left out."""
    path = river_path()
    out = []
    pts = resample(path, step)
    for a, b in zip(pts, pts[1:]):
        cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        if not (x0 <= cx <= x1 and z0 <= cz <= z1) or near_ford(cx, cz, 4.0):
            continue
        out.append((cx, cz, math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), math.dist(a, b)))
    return out


def natural(x, z):
    """The ground before the road is cut into it."""
    return _pad(x, z, _ford(x, z, _land(x, z)))


@functools.lru_cache(maxsize=None)
def start_pads():
    """(x, z, yaw, height) of a level start away from the road: a level patch where the truck
    and its trailer stand in line (a standing trailer is held still and must sit square)."""
    from .offroad import OFFROAD
    pads = []
    for spec in OFFROAD:
        (x0, z0), (x1, z1) = spec["track"][0], spec["track"][1]
        pads.append((x0, z0, math.degrees(math.atan2(x1 - x0, z1 - z0)), _land(x0, z0)))
    return tuple(pads)


PAD_AHEAD, PAD_BEHIND, PAD_HALF, PAD_BLEND = 10.0, 24.0, 6.0, 24.0


def _pad(x, z, h):
    nearest, level = PAD_BLEND, h
    for px, pz, yaw, top in start_pads():
        a = math.radians(yaw)
        along = (x - px) * math.sin(a) + (z - pz) * math.cos(a)
        across = abs((x - px) * math.cos(a) - (z - pz) * math.sin(a))
        out = max(across - PAD_HALF, along - PAD_AHEAD, -PAD_BEHIND - along, 0.0)
        if out < nearest:
            nearest, level = out, top
    return lerp(level, h, smoothstep(0.0, PAD_BLEND, nearest))


def ford_reach(index, side):
    """How far from a ford's centre, along its axis on side (1 or -1), its ramp meets the
    ground of the bank."""
    fx, fz, yaw = FORDS[index]
    ux, uz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    for along in range(28, 160, 2):
        level = WATER_LEVEL - FORD_DEPTH + (along - 16.0) * FORD_RAMP
        if level >= _land(fx + side * ux * along, fz + side * uz * along):
            return float(along)
    return 160.0


def _land(x, z):
    h = 16 + 16 * fbm(x, z, 260, 11) + 4 * fbm(x, z, 70, 12)
    h += 100 * _bump(x, z, 250, 270, 280) * (0.85 + 0.3 * fbm(x, z, 90, 13))
    h += 60 * _bump(x, z, 480, 440, 190)
    h += 30 * _bump(x, z, -430, 330, 240)
    h += 16 * _bump(x, z, -380, -60, 200)          # the west plateau
    edge = max(abs(x), abs(z))
    h += 80 * smoothstep(500, 600, edge)            # the valley's rim
    d = river_distance(x, z)
    if d < RIVER_VALLEY:
        # The river's valley: a low meadow either side, then the banks down to the bed.
        h = lerp(WATER_LEVEL + 4.5 + 1.5 * fbm(x, z, 80, 14), h, smoothstep(30, RIVER_VALLEY, d))
        h = lerp(RIVER_BED, max(h, WATER_LEVEL + 3.5), smoothstep(RIVER_HALF, 26, d))
    return h


RIVER_VALLEY = 100.0


# ---- the road ------------------------------------------------------------------------------------

ROAD_STEP = 2.0


@functools.lru_cache(maxsize=None)
def road_path():
    """The road's centre line, closed, a point every 2 m (the first point repeated at the end)."""
    pts = resample(catmull_rom(ROAD, ROAD_STEP, closed=True) + [tuple(ROAD[0])], ROAD_STEP)
    return pts


@functools.lru_cache(maxsize=None)
def road_s():
    return cumulative(road_path())


def road_length():
    return road_s()[-1]


BRIDGE_CLEAR = RIVER_HALF + 7.0   # river distance inside which the road stands on a deck


@functools.lru_cache(maxsize=None)
def road_profile():
    """Heights of the road surface along road_path(): the design heights of ROAD_DESIGN
    between its points, smoothed over about 40 m and held to MAX_GRADE."""
    path, s = road_path(), road_s()
    n = len(path)
    marks = [(road_distance_raw(x, z), h) for x, z, h in ROAD_DESIGN]
    marks.append((s[-1], ROAD_DESIGN[0][2]))
    raw = []
    j = 0
    for k in range(n):
        while j + 1 < len(marks) - 1 and marks[j + 1][0] <= s[k]:
            j += 1
        (s0, h0), (s1, h1) = marks[j], marks[j + 1]
        raw.append(lerp(h0, h1, (s[k] - s0) / (s1 - s0) if s1 > s0 else 0.0))
    half = 10
    h = []
    for k in range(n):
        h.append(sum(raw[(k + o) % (n - 1)] for o in range(-half, half + 1)) / (2 * half + 1))
    h[-1] = h[0]
    for _ in range(4):
        for k in range(1, n):
            ds = s[k] - s[k - 1]
            h[k] = min(max(h[k], h[k - 1] - MAX_GRADE * ds), h[k - 1] + MAX_GRADE * ds)
        for k in range(n - 2, -1, -1):
            ds = s[k + 1] - s[k]
            h[k] = min(max(h[k], h[k + 1] - MAX_GRADE * ds), h[k + 1] + MAX_GRADE * ds)
    return h


def road_distance_raw(x, z):
    """Arc length of the road point nearest x, z (before heights exist)."""
    path, s = road_path(), road_s()
    best, bd = 0, float("inf")
    for k, p in enumerate(path):
        d = (p[0] - x) ** 2 + (p[1] - z) ** 2
        if d < bd:
            best, bd = k, d
    return s[best]


@functools.lru_cache(maxsize=None)
def _road_grid():
    return _Grid(road_path())


def road_distance(x, z):
    return _road_grid().nearest(x, z, 40)


@functools.lru_cache(maxsize=None)
def bridges():
    """(first, last) road indices of each span over the river."""
    path = road_path()
    spans, inside, start = [], False, 0
    for k, (x, z) in enumerate(path):
        over = river_distance(x, z) < BRIDGE_CLEAR
        if over and not inside:
            start, inside = k, True
        elif not over and inside:
            spans.append((max(start - 1, 0), k))
            inside = False
    return spans


CARVE_FLAT = ROAD_HALF + SHOULDER + 0.8   # level with the road out to here
CARVE_BLEND = 40.0                         # then back to the natural ground over this far
FIELD_REACH = 60.0


def _road_height_field(x, z, grid, prof):
    """The road's height as seen from x, z: nearby road points weighted by closeness, so the
    ground between two legs of a hairpin slopes evenly from one to the other."""
    acc = wsum = 0.0
    dmin, kmin = float("inf"), None
    r = int(FIELD_REACH // grid.cell) + 1
    cx, cz = int(x // grid.cell), int(z // grid.cell)
    for i in range(cx - r, cx + r + 1):
        for j in range(cz - r, cz + r + 1):
            for k in grid.buckets.get((i, j), ()):
                p = grid.path[k]
                d = math.hypot(p[0] - x, p[1] - z)
                if d < FIELD_REACH:
                    w = 1.0 / (max(d, 1.0) ** 3)
                    acc += w * prof[k]
                    wsum += w
                if d < dmin:
                    dmin, kmin = d, k
    return (acc / wsum if wsum else None), dmin, kmin


@functools.lru_cache(maxsize=None)
def samples():
    """The height field, rows along +z, values 0..1 of HEIGHT."""
    prof = road_profile()
    grid = _road_grid()
    out = []
    for zi in range(RES):
        z = ORIGIN[1] + zi * CELL
        for xi in range(RES):
            x = ORIGIN[0] + xi * CELL
            h = natural(x, z)
            field, d, k = _road_height_field(x, z, grid, prof)
            if field is not None and river_distance(x, z) >= BRIDGE_CLEAR - 2.0:
                level = prof[k] if d <= CARVE_FLAT else field
                h = lerp(level, h, smoothstep(CARVE_FLAT, CARVE_FLAT + CARVE_BLEND, d))
            out.append(round(min(max(h / HEIGHT, 0.0), 1.0), 5))
    return tuple(out)


def ground(x, z):
    """The terrain height at x, z: bilinear between samples, as the engine reads it."""
    h = samples()
    fx = min(max((x - ORIGIN[0]) / SIZE, 0.0), 1.0) * (RES - 1)
    fz = min(max((z - ORIGIN[1]) / SIZE, 0.0), 1.0) * (RES - 1)
    x0, z0 = min(int(fx), RES - 2), min(int(fz), RES - 2)
    tx, tz = fx - x0, fz - z0
    a = h[z0 * RES + x0] + (h[z0 * RES + x0 + 1] - h[z0 * RES + x0]) * tx
    b = h[(z0 + 1) * RES + x0] + (h[(z0 + 1) * RES + x0 + 1] - h[(z0 + 1) * RES + x0]) * tx
    return (a + (b - a) * tz) * HEIGHT


def surface(x, z):
    """What a wheel stands on: the road deck over the river, the ground elsewhere."""
    k, d = road_distance(x, z)
    if k is not None and d <= ROAD_HALF + 0.5:
        for a, b in bridges():
            if a <= k <= b:
                return road_profile()[k]
    return ground(x, z)


def slope_along(points, step=2.0):
    """The steepest grade (rise over run) met walking the polyline of (x, z) points."""
    worst = 0.0
    pts = resample(points, step)
    hs = [surface(x, z) for x, z in pts]
    for a, b in zip(hs, hs[1:]):
        worst = max(worst, abs(b - a) / step)
    return worst


# ---- places along the road ---------------------------------------------------------------------


def road_index(s):
    """The index of the road point at arc length s (wrapping round the loop)."""
    total = road_length()
    s %= total
    ss = road_s()
    lo, hi = 0, len(ss) - 1
    while lo < hi:
        mid = (lo + hi) // 2
        if ss[mid] < s:
            lo = mid + 1
        else:
            hi = mid
    return lo


def road_at(s, offset=0.0):
    """(x, y, z, yaw) of the road at arc length s, shifted offset metres to the right of the
    direction of travel (clockwise round the loop); yaw faces along the loop."""
    path = road_path()
    k = road_index(s)
    a, b = path[k], path[min(k + 1, len(path) - 1)]
    if a == b:
        a = path[k - 1]
    dx, dz = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dz) or 1.0
    rx, rz = dz / ln, -dx / ln
    x, z = a[0] + rx * offset, a[1] + rz * offset
    return (x, surface(x, z), z, math.degrees(math.atan2(dx, dz)))


def road_nearest_s(x, z):
    k, _ = road_distance(x, z)
    return road_s()[k]


def road_points(s0, s1, step=10.0, offset=0.0):
    """Points (x, y, z) along the road from s0 to s1 (s1 < s0 drives the loop backwards)."""
    out = []
    n = max(1, int(abs(s1 - s0) // step))
    for i in range(n + 1):
        s = s0 + (s1 - s0) * i / n
        x, y, z, _ = road_at(s, offset if s1 >= s0 else -offset)
        out.append((x, y, z))
    return out
