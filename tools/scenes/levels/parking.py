"""The fifteen Parking levels: short drives across the truck park into a marked bay or a dock,
each a different manoeuvre. Positions are in the lot's own frame (metres from its centre, x
east, z north). A level names its start, the way (points the rig drives through), its goal
(a dock, a truck bay on the west or east row, or a free spot along a kerb) and what stands in
the way: vans in the bays either side, cones, barriers."""

import math

from . import parking_lot as lot
from .layout import Level, starts
from .pieces import barrier, cone, parked_car, parking_zone, place, sign

AISLE_WEST, AISLE_EAST = -46.0, 46.0
SOUTH_AISLE = -47.0
NORTH_AISLE = 19.0


def slalom(x, z0, z1, n, width=3.3):
    """Cones on the line x from z0 to z1 (spaced for a rig with a trailer), and the weave
    that passes them on alternate sides, width metres out."""
    cones, weave = [], []
    for k in range(n):
        z = z0 + (z1 - z0) * k / max(n - 1, 1)
        side = 1 if k % 2 == 0 else -1
        cones.append((x, z))
        weave.append((x - side * width, z))
    return cones, weave


def corridor(x0, z0, x1, z1, every=5.0, half=2.4):
    """Two lines of cones along a narrow way from (x0, z0) to (x1, z1)."""
    out = []
    length = math.hypot(x1 - x0, z1 - z0)
    ux, uz = (x1 - x0) / length, (z1 - z0) / length
    n = int(length // every) + 1
    for k in range(n):
        d = k * every
        for side in (-1, 1):
            out.append((x0 + ux * d + uz * side * half, z0 + uz * d - ux * side * half))
    return out


SL4 = slalom(0, -30, 6, 3)
SL8 = slalom(AISLE_EAST, -30, 2, 3)
SL12 = slalom(-12, -36, 0, 3)
SL15 = slalom(0, -34, 6, 3)

PARKING = [
    dict(start=(12, -44, 0), way=[(12, -20), (12, 20)], goal=("dock", 3), reward=150,
         story="Straight ahead into a wide dock."),
    dict(start=(AISLE_WEST, -44, 0), way=[(AISLE_WEST, -18), (-48, -4), (-55, 1.6), (-62, 2.5)], goal=("west", 7),
         reward=180, story="A left turn into a truck bay."),
    dict(start=(AISLE_EAST, -44, 0), way=[(AISLE_EAST, -26), (48, -14), (55, -9.5), (62, -8.5)], goal=("east", 5),
         vans=[("east", 4), ("east", 6)], reward=210, story="A bay between two vans."),
    dict(start=(0, -50, 0), way=SL4[1] + [(-6, 14), (-12, 22), (-12, 30)], goal=("dock", 2), cones=SL4[0],
         reward=240, story="A slalom of cones up the middle, then the dock."),
    dict(start=(30, -54, -90), way=[(10, -55), (-18, -54.5), (-32, -56.5), (-40, -58.6)], goal=("kerb", -40, -58.6, -90),
         vans=[("at", -16.0, -58.6, -90), ("at", -51.0, -58.6, -90)], reward=270,
         story="Along the kerb into the gap between two vans."),
    dict(start=(AISLE_WEST, -40, 0), way=[(AISLE_WEST, 10), (-40, 18), (-36, 26), (-36, 34)], goal=("dock", 1),
         vans=[("at", -42.6, 38, 0), ("at", -29.4, 38, 0)], reward=300,
         story="Round the row and into a dock between two vans."),
    dict(start=(AISLE_WEST, 16, 180), way=[(AISLE_WEST, -8), (-48, -18), (-55, -24), (-62, -25)], goal=("west", 2),
         vans=[("west", 1), ("west", 3)], cones=corridor(AISLE_WEST - 1, -2, AISLE_WEST - 1, -16, half=3.2),
         reward=330, story="Down the aisle between cones and into a bay flanked by vans."),
    dict(start=(AISLE_EAST, -44, 0), way=SL8[1] + [(44, 12), (40, 20), (36, 28), (36, 36)], goal=("dock", 4),
         cones=SL8[0], reward=360, story="A slalom up the east aisle to the dock in its corner."),
    dict(start=(AISLE_EAST, 2, 180), way=[(AISLE_EAST, -30), (40, -42), (28, -46), (12, -44), (4, -36), (0, -20),
                                          (0, 8), (6, 16), (12, 24), (12, 32)],
         goal=("dock", 3), reward=390, story="A U-turn round the end of the row, then up the middle to the dock."),
    dict(start=(AISLE_EAST, -44, 0), way=[(AISLE_EAST, 0), (48, 12), (55, 18.5), (62, 19)], goal=("east", 10),
         vans=[("east", 9)], cones=corridor(AISLE_EAST, -20, AISLE_EAST, 2, half=3.0), reward=420,
         story="Between lines of cones, then the last bay beside a van and the fence."),
    dict(start=(12, -50, 0), way=[(12, -24), (14, -4), (15, 11), (28, 19), (36, 26), (36, 34)], goal=("dock", 4),
         vans=[("at", 29.4, 38, 0), ("at", 42.6, 38, 0)],
         barriers=[(7, -14, 90), (19, 0, 90)], reward=450,
         story="A chicane of barriers, then a dock between two vans."),
    dict(start=(-12, -50, 0), way=SL12[1] + [(-14, 10), (-24, 15.5), (-38, 15.5), (-47, 17.2), (-54, 19.5)],
         goal=("kerb", -54, 19.5, -90), cones=SL12[0], vans=[("at", -42, 19.5, -90), ("at", -66, 19.5, -90)],
         reward=480, story="A slalom, then into the gap between two vans along the north aisle."),
    dict(start=(0, -50, 0), way=[(0, 6), (-8, 16), (-22, 19), (-40, 19), (AISLE_WEST, 10), (AISLE_WEST, -22), (-50, -32),
                                 (-56, -35.5), (-62, -36)], goal=("west", 0), vans=[("west", 1)],
         cones=corridor(-30, 19, -40, 19, half=3.4), reward=510,
         story="Right round the rows to the far corner bay."),
    dict(start=(30, -54, -90), way=[(14, -50), (4, -54), (-6, -50), (-16, -54), (-26, -50), (-36, -46), (-44, -36),
                                    (AISLE_WEST, -14), (-48, -4), (-55, 1.6), (-62, 2.5)], goal=("west", 7),
         vans=[("west", 6), ("west", 8)],
         cones=[(9, -48), (9, -56), (-1, -47), (-1, -56), (-11, -48), (-11, -57), (-21, -47), (-21, -56)],
         reward=540, story="A maze of cones along the gateway, then a bay between vans."),
    dict(start=(0, -50, 0), way=SL15[1] + [(4, 14), (14, 19), (28, 20), (AISLE_EAST, 12), (AISLE_EAST, -10),
                                           (48, -20), (55, -24.5), (62, -25)],
         goal=("east", 2), cones=SL15[0], vans=[("east", 1), ("east", 3)], barriers=[(AISLE_EAST + 5.0, 2, 0)],
         reward=600, story="Slalom, the north aisle, the barrier and the tightest bay on the east row."),
]


def goal_pose(goal):
    kind = goal[0]
    if kind == "dock":
        return lot.dock_bay(goal[1])
    if kind in ("west", "east"):
        return lot.truck_bay(-1 if kind == "west" else 1, goal[1])
    _, x, z, yaw = goal
    return (*lot.P(x, z), yaw)


def ground(_x, _z):
    return 0.0


def build(index, spec):
    parts = []
    gx, gz, gyaw = goal_pose(spec["goal"])
    kind = spec["goal"][0]
    style = "dock" if kind == "dock" else "bay"
    bay = (lot.DOCK_BAY_W, 14.0) if kind == "dock" else (4.6, 14.0) if kind != "kerb" else (3.6, 14.0)
    zone_at = (gx, gz)
    if kind == "dock":
        # The zone sits at the dock's head, where the truck ends up whatever it pulls.
        zone_at = (gx, lot.PZ + lot.DOCK_FACE - 3.0 - 7.0)
    parts.append(parking_zone((zone_at[0], 0, zone_at[1]), gyaw, bay=bay, style=style,
                              zone=(2.4, 5.0) if index > 6 else (3.0, 6.0)))
    for n, van in enumerate(spec.get("vans", [])):
        if van[0] == "at":
            x, z, yaw = (*lot.P(van[1], van[2]), van[3])
        else:
            x, z, yaw = lot.truck_bay(-1 if van[0] == "west" else 1, van[1])
        parts.append(parked_car(f"Van{n + 1}", (x, 0, z), yaw, color_index=n + index, van=True))
    for n, (x, z) in enumerate(spec.get("cones", [])):
        parts.append(cone(f"Cone{n + 1:02d}", (*_lift(lot.P(x, z)),)))
    for n, (x, z, yaw) in enumerate(spec.get("barriers", [])):
        wx, wz = lot.P(x, z)
        parts.append(barrier(f"Barrier{n + 1}", (wx, 0, wz), yaw, length=3.4))
    sx, sz, syaw = spec["start"]
    wsx, wsz = lot.P(sx, sz)
    pts = [(wsx, 0.0, wsz)] + [(*_lift(lot.P(x, z)),) for x, z in spec["way"]]
    last = pts[-1]
    if math.dist((last[0], last[2]), zone_at) > 1.0:
        pts.append((zone_at[0], 0.0, zone_at[1]))
    walker, truck, trailer = starts(ground, wsx, wsz, syaw, walker_side=1 if sx < 40 else -1)
    fx, fz = math.sin(math.radians(syaw)), math.cos(math.radians(syaw))
    side = 1 if sx < 40 else -1
    parts.append(sign("Pointer", (wsx + fx * 6 + fz * side * 4.5, 0, wsz + fz * 6 - fx * side * 4.5)))
    return Level("Parking", index, spec["reward"], walker, truck, trailer, pts, parts, spec["story"])


def _lift(p):
    return p[0], 0.0, p[1]


def levels():
    return [build(i, spec) for i, spec in enumerate(PARKING)]
