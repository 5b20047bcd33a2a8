"""The fifteen Offroad levels: tracks across the valley away from the road (which Offroad
mode hides), marked by posts and ruts. Each track is a smooth line through its control
points; along it (distances in metres from the start, offsets right of the way) stand logs
and rocks to steer round and mud to cross; river banks fail the level where the deep water
is, and the fords or a timber bridge take the track over. Posts thin out as levels grow;
night levels light them."""

import math

from . import terrain as t
from .layout import Level, starts
from .links import ROCK_MAT
from .decor import start_prop
from .noise import catmull_rom, cumulative, resample
from .pieces import WOOD, box_collider, level_fail, log, look, parking_zone, place, post, rock, sign, water
from scene_kit import rgba

LOOKS = ("snow", "green", "rain", "night")

OFFROAD = [
    dict(track=[(70, -470), (170, -495), (270, -470), (360, -440), (440, -410)], reward=200, posts=22,
         story="A marked track across the south meadow.", rocks=[(200, 4.5)]),
    dict(track=[(-390, -270), (-310, -215), (-250, -140), (-205, -60), (-185, 5)], reward=250, posts=30,
         story="Logs and rocks to steer between on the west plateau.",
         logs=[(80, -2.6), (170, 2.6), (280, -2.6)], rocks=[(125, 3.0), (225, -3.2), (320, 3.0)]),
    dict(track=[(335, -298), (385, -310), (435, -330), (480, -360)], reward=300, posts=30,
         story="Along the river bank in the rain: the mud is slick and the water fails the level.",
         mud=[(50, 0)], rocks=[(100, -3.0)]),
    dict(track=[(-190, -170), (-150, -110), t.FORDS[0][:2], (-20, 100), (10, 180)], reward=350, posts=30,
         story="Through the ford at night, following the lit posts.", ford=0),
    dict(track=[(-510, 280), (-500, 360), (-460, 430), (-390, 468), (-320, 470)], reward=400, posts=35,
         story="Round the flank of the north-west hill in the snow.", logs=[(170, 2.8)], rocks=[(260, -3.0)]),
    dict(track=[(-250, -150), (-215, -70), "bridge", (-120, 120), (-90, 190)], reward=450, posts=40,
         story="Over the river on a timber bridge.", bridge=(-158, 34, 32), logs=[(60, 2.6)]),
    dict(track=[(10, 160), (-3, 225), (-5, 290), (8, 350), (40, 405)], reward=500, posts=40,
         story="Across the slope at the mountain's foot, in the rain.", rocks=[(100, 3.0), (200, -3.0)],
         mud=[(150, 0)]),
    dict(track=[(-440, -478), (-340, -488), (-240, -470), (-150, -440), (-60, -400)], reward=550, posts=45,
         story="At night along the southern rim, between fallen rocks.",
         rocks=[(80, 3.0), (160, -3.0), (240, 3.0), (320, -3.0)]),
    dict(track=[(-300, -250), (-230, -185), (-170, -120), t.FORDS[0][:2], (-30, 115), (-40, 175)], reward=600, posts=50,
         story="Off the west plateau and through the ford in the snow.", ford=0,
         logs=[(120, 2.6), (260, -2.6)]),
    dict(track=[(120, -420), (220, -360), t.FORDS[1][:2], (325, -150), (370, -70)], reward=650, posts=55,
         story="The south river bank and its ford.", ford=1, rocks=[(90, -3.0)], mud=[(150, 0)]),
    dict(track=[(170, -90), (250, -100), (330, -110), (400, -100), (460, -70)], reward=700, posts=60,
         story="The meadow under the mountain in the rain, mud all the way.", mud=[(60, 0), (150, 0), (240, 0)],
         logs=[(200, -2.6)]),
    dict(track=[(-160, 100), (-130, 190), (-95, 270), (-50, 330), (-10, 365)], reward=750, posts=70,
         story="A long run at night with few markers.", rocks=[(90, 3.2), (180, -3.0), (260, 3.0)]),
    dict(track=[(190, -478), (260, -410), t.FORDS[1][:2], (330, -140), (300, -40), (230, 10)], reward=800,
         posts=80, story="Cross-country: the meadow, the ford and the mountain's foot.", ford=1,
         logs=[(100, 2.6), (420, -2.6)], rocks=[(200, -3.0)]),
    dict(track=[(-400, -310), (-330, -260), (-260, -200), (-230, -120), (-200, -60), (-150, -45)],
         reward=850, posts=90, story="A long run across the west plateau down to the river bank.",
         logs=[(70, 2.6), (290, -2.6)], rocks=[(140, -3.0), (220, 3.0), (340, -3.0)], mud=[(250, 0)]),
    dict(track=[(440, -470), (380, -400), t.FORDS[1][:2], (330, -130), (230, -60), (140, 20), (80, 110)],
         reward=900, posts=100, story="The longest: meadow, ford, slope and mud in the rain.", ford=1,
         logs=[(120, -2.6), (450, 2.6)], rocks=[(80, 3.0), (360, -3.0), (560, 3.0)], mud=[(250, 0), (620, 0)]),
]


class Track:
    def __init__(self, control, deck=None):
        """deck: (x, z, yaw, half span, half width, top) of a bridge the track crosses."""
        self.pts = resample(catmull_rom(control, 4.0), 2.0)
        self.s = cumulative(self.pts)
        self.deck = deck

    def surface(self, x, z):
        if self.deck:
            bx, bz, yaw, half, width, top = self.deck
            a = math.radians(yaw)
            along = (x - bx) * math.sin(a) + (z - bz) * math.cos(a)
            across = (x - bx) * math.cos(a) - (z - bz) * math.sin(a)
            if abs(along) <= half and abs(across) <= width:
                return top
        return t.surface(x, z)

    @property
    def length(self):
        return self.s[-1]

    def at(self, d, off=0.0):
        d = min(max(d, 0.0), self.length)
        k = min(int(d / 2.0), len(self.pts) - 2)
        while k < len(self.s) - 2 and self.s[k + 1] < d:
            k += 1
        (ax, az), (bx, bz) = self.pts[k], self.pts[k + 1]
        seg = self.s[k + 1] - self.s[k] or 1.0
        f = (d - self.s[k]) / seg
        ux, uz = (bx - ax) / seg, (bz - az) / seg
        x, z = ax + (bx - ax) * f + uz * off, az + (bz - az) * f - ux * off
        return x, self.surface(x, z), z, math.degrees(math.atan2(ux, uz))


RUT = rgba(0.32, 0.25, 0.18)
MUD = rgba(0.28, 0.2, 0.13)


def ruts(track, every=8.0):
    out = []
    d, n = 0.0, 0
    while d + every <= track.length:
        for side in (-0.95, 0.95):
            x0, y0, z0, _ = track.at(d, side)
            x1, y1, z1, _ = track.at(d + every, side)
            run = math.hypot(x1 - x0, z1 - z0)
            out.append(look(f"Rut{n + 1:03d}", ((x0 + x1) / 2, (y0 + y1) / 2 + 0.05, (z0 + z1) / 2), "Plane",
                            (0.5, 1, run + 0.3), RUT, yaw=math.degrees(math.atan2(x1 - x0, z1 - z0)),
                            pitch=-math.degrees(math.atan2(y1 - y0, run)), shadows=False))
            n += 1
        d += every
    return place("Ruts", (0, 0, 0), children=out)


def timber_bridge(cx, cz, yaw, span=64.0, width=5.5):
    """A plank deck on timber trestles over the river, level with the banks at both ends."""
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    ax, az = cx - fx * span / 2, cz - fz * span / 2
    bx, bz = cx + fx * span / 2, cz + fz * span / 2
    ya, yb = t.ground(ax, az), t.ground(bx, bz)
    top = max(ya, yb)
    kids = [place("Deck", (0, 0, 0), box_collider((width, 0.4, span), center=(0, -0.2, 0)), level_fail(), children=[
        look("Planks", (0, -0.2, 0), "Box", (width, 0.4, span), WOOD, texture="wood", tiling=(2, span / 2))])]
    for side in (-1, 1):
        kids.append(place(f"Kerb{'L' if side < 0 else 'R'}", (side * (width / 2 - 0.15), 0, 0),
                          box_collider((0.3, 0.3, span), center=(0, 0.15, 0)), children=[
                              look("Beam", (0, 0.15, 0), "Box", (0.3, 0.3, span), WOOD, texture="wood")]))
    for k in range(1, 5):
        z = -span / 2 + span * k / 5
        h = top - t.RIVER_BED
        for side in (-1, 1):
            kids.append(look(f"Trestle{k}{'L' if side < 0 else 'R'}", (side * 2.2, -h / 2, z), "Box", (0.4, h, 0.4),
                             WOOD, texture="wood"))
    # Ramps from the banks up to the deck where the ground falls short of it.
    ramps = []
    for n, (ex, ez, ey, sgn) in enumerate(((ax, az, ya, -1), (bx, bz, yb, 1))):
        rise = top - ey
        if rise > 0.05:
            length = max(6.0, rise / 0.12)
            mx, mz = ex + fx * sgn * length / 2, ez + fz * sgn * length / 2
            pitch = math.degrees(math.atan2(rise, length)) * sgn
            ramps.append(place(f"Ramp{n + 1}", (mx, ey + rise / 2 - 0.2, mz), box_collider((width, 0.4, length)),
                               level_fail(), yaw=yaw, pitch=pitch, children=[
                                   look("Planks", (0, 0, 0), "Box", (width, 0.4, length), WOOD, texture="wood")]))
    return [place("TimberBridge", (cx, top, cz), yaw=yaw, children=kids)] + ramps, top


def build(index, spec):
    night = LOOKS[index % 4] == "night"
    parts = []
    control = list(spec["track"])
    bridge_top, deck = None, None
    if "bridge" in spec:
        bx, bz, byaw = spec["bridge"]
        fx, fz = math.sin(math.radians(byaw)), math.cos(math.radians(byaw))
        k = control.index("bridge")
        control[k:k + 1] = [(bx - fx * 34, bz - fz * 34), (bx, bz), (bx + fx * 34, bz + fz * 34)]
        objs, bridge_top = timber_bridge(bx, bz, byaw)
        parts += objs
        deck = (bx, bz, byaw, 32.0, 2.75, bridge_top)
    if "ford" in spec:
        # Down the ford's ramps square to the river, whichever way the track crosses.
        fx, fz, fyaw = t.FORDS[spec["ford"]]
        k = control.index((fx, fz))
        ux, uz = math.sin(math.radians(fyaw)), math.cos(math.radians(fyaw))
        before = control[k - 1]
        sgn = -1 if (before[0] - fx) * ux + (before[1] - fz) * uz < 0 else 1
        near, far = t.ford_reach(spec["ford"], sgn) + 8, t.ford_reach(spec["ford"], -sgn) + 8
        # Control points inside the stretch the ramps take would bend the track off them.
        def on_ramps(p):
            along = (p[0] - fx) * ux + (p[1] - fz) * uz
            across = abs((p[0] - fx) * uz - (p[1] - fz) * ux)
            return p != (fx, fz) and across < 45 and -far - 10 < along * sgn < near + 10
        control = [control[0]] + [p for p in control[1:-1] if not on_ramps(p)] + [control[-1]]
        k = control.index((fx, fz))
        control[k:k + 1] = [(fx + sgn * ux * near, fz + sgn * uz * near), (fx + sgn * ux * 30, fz + sgn * uz * 30),
                            (fx, fz), (fx - sgn * ux * 30, fz - sgn * uz * 30),
                            (fx - sgn * ux * far, fz - sgn * uz * far)]
    track = Track(control, deck)
    for kind in ("logs", "rocks", "mud"):
        for d, _ in spec.get(kind, []):
            if not 15 <= d <= track.length - 25:
                raise ValueError(f"Offroad{index + 1:02d}: {kind} at {d} m lie off the {track.length:.0f} m track")
    blocked = []
    for n, (d, off) in enumerate(spec.get("logs", [])):
        x, y, z, yaw = track.at(d, off)
        parts.append(log(f"Log{n + 1}", (x, t.ground(x, z), z), yaw + 75, length=5.0, radius=0.4))
        blocked.append((d - 14, d + 14, off))
    for n, (d, off) in enumerate(spec.get("rocks", [])):
        x, y, z, _ = track.at(d, off)
        parts.append(rock(f"Rock{n + 1}", (x, t.ground(x, z), z), 1.6, material=ROCK_MAT, yaw=37 * n))
        blocked.append((d - 12, d + 12, off))
    for n, (d, _) in enumerate(spec.get("mud", [])):
        x, y, z, yaw = track.at(d)
        parts.append(look(f"Mud{n + 1}", (x, t.ground(x, z) + 0.04, z), "Box", (7.5, 0.05, 16), MUD, yaw=yaw,
                          texture="dirt", tiling=(2, 4), shadows=False, specular=0.6))
    parts.append(ruts(track))
    every = spec["posts"]
    d, n = every / 2, 0
    while d < track.length - 10:
        for side in (-1, 1):
            x, _, z, _ = track.at(d, side * 4.2)
            parts.append(post(f"Post{n + 1:03d}", (x, t.ground(x, z), z), night=night))
            n += 1
        d += every

    zx, zy, zz, zyaw = track.at(track.length)
    parts.append(parking_zone((zx, t.ground(zx, zz), zz), zyaw, bay=(5.0, 14.0), style="depot", night=night))

    xs = [p[0] for p in track.pts]
    zs = [p[1] for p in track.pts]
    for n, (cx, cz, yaw, length) in enumerate(t.water_cells(min(xs) - 100, min(zs) - 100, max(xs) + 100,
                                                             max(zs) + 100)):
        parts.append(water(f"River{n + 1:03d}", (cx, t.WATER_LEVEL + 0.1, cz),
                           (32.0, t.WATER_LEVEL - t.RIVER_BED, length + 0.5), yaw, surface=False))

    pts = []
    d = 0.0
    while d < track.length:
        off = 0.0
        for a, b, o in blocked:
            if a <= d <= b:
                off = -3.2 if o > 0 else 3.2
        x, y, z, _ = track.at(d, off)
        pts.append((x, y, z))
        d += 10.0
    pts.append((zx, t.ground(zx, zz), zz))
    sx, sy, sz, syaw = track.at(0.0)
    walker, truck, trailer = starts(t.surface, sx, sz, syaw, walker_side=-1, walker_ahead=4.0)
    px, _, pz, _ = track.at(12.0, -5.5)
    parts.append(sign("Pointer", (px, t.ground(px, pz), pz)))
    parts.append(start_prop(index + 4, sx, sz, syaw, t.ground, side=1, out=9.0))
    return Level("Offroad", index, spec["reward"], walker, truck, trailer, pts, parts, spec["story"])


def levels():
    return [build(i, spec) for i, spec in enumerate(OFFROAD)]


def corridors():
    """Every track's centre line, so trees and boulders keep off them."""
    out = []
    for spec in OFFROAD:
        control = [p for p in spec["track"] if p != "bridge"]
        out.append(resample(catmull_rom(control, 6.0), 6.0))
    return out
