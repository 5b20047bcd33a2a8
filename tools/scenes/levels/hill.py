"""The fifteen Hill levels: stretches of the valley's road, each with its own trouble.

A level drives the road from s0 to s1 (metres round the loop; s1 below s0 drives it the other
way). Its hurdles stand at distances along the way, on the "left" or "right" lane:
    rocks, logs, works   a boulder, a fallen trunk, road works (barrier and cones)
    slide                a rock slide set off by a trigger, stones falling from the uphill side
    gate                 a boom gate that opens for a ready, running rig
    depot                "depot" (posts) or "dock" (a loading dock) at the end
Looks follow the level index (snow, green, rain, night); night levels get reflector posts.
"""

import math

from . import terrain as t
from .layout import Level, starts
from .decor import start_prop
from .pieces import barrier, cone, gate, log, parking_zone, post, rock, rock_slide, sign, water
from .links import ROCK_MAT
from scene_kit import obj

LOOKS = ("snow", "green", "rain", "night")

HILL = [
    dict(s=(80, 560), reward=200, story="A gentle climb out of the valley and one long bend.",
         rocks=[(260, "right")]),
    dict(s=(760, 1190), reward=260, story="Up from the river to the first hairpin; keep the gear.",
         rocks=[(150, "left")], logs=[(300, "right")]),
    dict(s=(300, 800), reward=320, story="Over the narrow bridge in the rain.",
         works=[(180, "right"), (420, "left")]),
    dict(s=(2290, 2850), reward=380, story="Night on the north-west road and across the second bridge.",
         rocks=[(200, "right")], logs=[(360, "left")]),
    dict(s=(1030, 1560), reward=440, story="The hairpins: three tight turns up the mountain's face.",
         rocks=[(120, "right")], works=[(330, "left")]),
    dict(s=(1860, 2320), reward=500, story="Down the ridge with drops on both sides and no barriers.",
         logs=[(140, "left"), (300, "right")], depot="dock"),
    dict(s=(1440, 1930), reward=560, story="Over the pass: a gate at the top and a rock slide below it.",
         gate=230, slide=90),
    dict(s=(2880, 3500), reward=620, story="The south-west valley at night, with trees down across the road.",
         logs=[(150, "right"), (330, "left"), (470, "right")]),
    dict(s=(640, 1240), reward=680, story="From the bridge to the hairpins, and the slope lets go.",
         walker=(-0.5, 4.0),  # the truck starts on the bridge: the walker on its other lane, not in the river
         slide=360, works=[(160, "right")]),
    dict(s=(1210, 1960), reward=740, story="The long climb over the pass and down the other side.",
         gate=470, rocks=[(180, "left"), (620, "right")], slide=260),
    dict(s=(2620, 2100), reward=800, story="Up the north-west road the wrong way round, in the rain.",
         slide=300, logs=[(150, "left")]),
    dict(s=(1960, 1420), reward=860, story="At night over the pass from the north, then down the hairpins on the brakes.",
         gate=250, rocks=[(120, "right"), (420, "left")], depot="dock"),
    dict(s=(660, 1640), reward=920, story="Bridge, hairpins and a rock slide, all in the snow.",
         slide=640, works=[(140, "left"), (380, "right")], logs=[(820, "left")]),
    dict(s=(2790, 1790), reward=980, story="From the second bridge up the ridge to the pass and down to the hairpins.",
         gate=60, slide=520, rocks=[(300, "left"), (760, "right")], depot="dock"),
    dict(s=(780, 1830), reward=1050, story="The whole climb, a gate at the pass and a tight depot at the end.",
         gate=930, slide=520, rocks=[(160, "right"), (700, "left")], logs=[(340, "left")], works=[(990, "right")],
         depot="dock"),
]

LANE = 2.0          # the route's offset from the centre line, right of the way
KEEP_CLEAR = 30.0   # metres either side of a hurdle where the route takes the other lane, trailer and all
PASS_LANE = 2.4     # the other lane's offset past a hurdle: room for a trailer cutting the bend
BRIDGE_CLEAR = 20.0  # metres before and after a bridge where the route keeps to the middle


class Way:
    """The road driven from s0 to s1: distances from the start, offsets right of the way."""

    def __init__(self, s0, s1):
        self.s0, self.dir = s0, (1 if s1 >= s0 else -1)
        self.length = abs(s1 - s0)

    def at(self, d, offset=0.0):
        x, y, z, yaw = t.road_at(self.s0 + self.dir * d, offset * self.dir)
        return x, y, z, (yaw if self.dir > 0 else yaw + 180.0) % 360.0

    def on_bridge(self, d, margin=BRIDGE_CLEAR):
        """Whether the way is within margin metres of a bridge deck at d: the decks are
        narrower than the road, so a rig on the right lane would meet the rail's end."""
        for e in (d - margin, d, d + margin):
            x, _, z, _ = self.at(min(max(e, 0.0), self.length))
            k, off = t.road_distance(x, z)
            if k is not None and any(a <= k <= b for a, b in t.bridges()):
                return True
        return False

    def uphill_side(self, d):
        """+1 when the ground right of the way is higher than left of it, else -1."""
        xr, _, zr, _ = self.at(d, 11)
        xl, _, zl, _ = self.at(d, -11)
        return 1 if t.ground(xr, zr) > t.ground(xl, zl) else -1


def side_sign(side):
    return 1 if side == "right" else -1


def build(index, spec):
    way = Way(*spec["s"])
    night = LOOKS[index % 4] == "night"
    parts, blocked = [], []   # blocked: (from, to, lane sign the hurdle takes)

    for n, (d, side) in enumerate(spec.get("rocks", [])):
        sg = side_sign(side)
        x, y, z, _ = way.at(d, sg * 2.7)
        parts.append(rock(f"Boulder{n + 1}", (x, t.ground(x, z), z), 1.5, material=ROCK_MAT, yaw=d))
        blocked.append((d - KEEP_CLEAR, d + KEEP_CLEAR, sg))
    for n, (d, side) in enumerate(spec.get("logs", [])):
        sg = side_sign(side)
        x, y, z, yaw = way.at(d, sg * 3.0)
        parts.append(log(f"FallenTree{n + 1}", (x, t.ground(x, z), z), yaw + 80, length=4.6))
        blocked.append((d - KEEP_CLEAR, d + KEEP_CLEAR, sg))
    for n, (d, side) in enumerate(spec.get("works", [])):
        sg = side_sign(side)
        x, y, z, yaw = way.at(d, sg * 2.6)
        parts.append(barrier(f"Works{n + 1}", (x, t.ground(x, z), z), yaw, length=3.2))
        for c in range(4):
            cx, _, cz, _ = way.at(d - 6 - 4 * c, sg * (3.6 - 0.55 * c))
            parts.append(cone(f"Works{n + 1}Cone{c + 1}", (cx, t.ground(cx, cz), cz)))
        blocked.append((d - KEEP_CLEAR - 14, d + KEEP_CLEAR, sg))
    if "slide" in spec:
        d = spec["slide"]
        up = way.uphill_side(d + 35)
        x, y, z, yaw = way.at(d)
        stones = []
        for k in range(7):
            sx, _, sz, _ = way.at(d + 28 + 3.2 * k, up * (7.5 + (k % 3) * 1.6))
            stones.append((sx, t.ground(sx, sz) + 1.2 + 0.4 * (k % 2), sz, 0.8 + 0.15 * (k % 3)))
        parts += rock_slide((x, y - 0.5, z), yaw, (9.0, 4.0, 3.0), stones)
        blocked.append((d + 15, d + 70, up))
    if "gate" in spec:
        d = spec["gate"]
        x, y, z, yaw = way.at(d)
        parts.append(gate("PassGate", (x, y, z), yaw, width=2 * t.ROAD_HALF + 0.8))
    if night:
        k = 0
        d = 15.0
        while d < way.length - 10:
            for sg in (-1, 1):
                x, _, z, _ = way.at(d, sg * (t.ROAD_HALF + t.SHOULDER + 0.4))
                parts.append(post(f"Reflector{k + 1:03d}", (x, t.ground(x, z), z), night=True))
                k += 1
            d += 30.0

    # The zone on the right lane at the end, and the depot around it.
    zx, zy, zz, zyaw = way.at(way.length, LANE)
    style = spec.get("depot", "depot")
    parts.append(parking_zone((zx, t.ground(zx, zz), zz), zyaw, bay=(4.6, 14.0), style=style, night=night))

    # Water near the way: the river's deep stretches fail the level.
    xs = [way.at(d)[0] for d in range(0, int(way.length) + 1, 20)]
    zs = [way.at(d)[2] for d in range(0, int(way.length) + 1, 20)]
    for n, (cx, cz, yaw, length) in enumerate(t.water_cells(min(xs) - 120, min(zs) - 120, max(xs) + 120,
                                                             max(zs) + 120)):
        parts.append(water(f"River{n + 1:03d}", (cx, t.WATER_LEVEL + 0.1, cz), (32.0, t.WATER_LEVEL - t.RIVER_BED,
                                                                               length + 0.5), yaw, surface=False))

    # The route: the right lane, the left one past hurdles, the zone's centre at the end.
    pts = []
    d = 0.0
    while d < way.length:
        lane = 0.0 if way.on_bridge(d) else LANE
        for a, b, sg in blocked:
            if a <= d <= b:
                lane = -PASS_LANE * sg
        x, y, z, _ = way.at(d, lane)
        pts.append((x, t.surface(x, z), z))
        d += 12.0
    pts.append((zx, t.ground(zx, zz), zz))

    sx, sy, sz, syaw = way.at(0.0, LANE)
    side, ahead = spec.get("walker", (-1, 4.0))
    walker, truck, trailer = starts(t.surface, sx, sz, syaw, walker_side=side, walker_ahead=ahead)
    fx, _, fz, _ = way.at(12.0, -LANE - 1.5)
    parts.append(sign("Pointer", (fx, t.ground(fx, fz), fz)))
    parts.append(start_prop(index, sx, sz, syaw, t.ground, side=1, out=t.ROAD_HALF + t.SHOULDER + 5.0))
    return Level("Hill", index, spec["reward"], walker, truck, trailer, pts, parts, spec["story"])


def levels():
    return [build(i, spec) for i, spec in enumerate(HILL)]
