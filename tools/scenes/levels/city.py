"""The fifteen City levels: drives through the street grid to a loading bay or a yard dock.

A level's way is a list of stops through the grid: ("n", i, j) an intersection, or
("m", (i0, j0), (i1, j1), f) a point a fraction f along the street between two
intersections. Along the way (distances in metres from the start, on the street's right or
left kerb) stand parked cars and vans, road works, and walkers who cross at the
intersections named in `walkers`. A level ends in a kerb bay ("bay") or at the dock of one of
the two yards behind its gate ("yard": 0 or 1). Odd level indices are rainy (Part of the
level look, set by LevelManager).
"""

import math

from . import city_map as c
from .layout import Level, starts, walk_ground as truck_walk_ground
from .pieces import barrier, cone, gate, parked_car, parking_zone, place, r3, sign
from .traffic import LOOPS, loop_points
from scene_kit import obj, rgba

DRIVE_LANE = 2.2       # the route's offset right of the centre line: room for a rig beside parked cars
KERB_CAR = 5.3         # parked cars' offset from the centre line, half on the kerb
BAY_OFFSET = 3.9       # a kerb bay's centre from the centre line

CITY = [
    dict(way=[("m", (0, 1), (1, 1), 0.3), ("n", 1, 1), ("m", (1, 1), (1, 2), 0.62)], reward=200,
         story="One turn to a loading bay.", parked=[(30, "left")]),
    dict(way=[("m", (1, 1), (2, 1), 0.3), ("n", 2, 1), ("m", (2, 1), (3, 1), 0.55)], reward=240,
         story="Straight over a busy junction.", walkers=[(2, 1, "W")]),
    dict(way=[("m", (5, 5), (5, 4), 0.25), ("n", 5, 4), ("n", 4, 4), ("m", (4, 4), (4, 3), 0.55)], reward=280,
         story="Two turns with walkers on the crossings.", walkers=[(5, 4, "N"), (4, 4, "E")]),
    dict(way=[("m", (1, 4), (1, 5), 0.2), ("n", 1, 5), ("m", (1, 5), (2, 5), 0.8)], reward=320,
         story="A narrow street between parked cars.",
         parked=[(20, "right"), (30, "right"), (36, "left"), (88, "left"), (98, "right"), (106, "left"),
                 (116, "right")]),
    dict(way=[("m", (3, 1), (3, 2), 0.2), ("n", 3, 2), ("m", (3, 2), (4, 2), 0.6)], reward=360,
         story="Wait for the traffic, then squeeze into the bay between two vans.",
         zone_vans=True, walkers=[(3, 2, "S")]),
    dict(way=[("m", (0, 3), (1, 3), 0.3), ("n", 1, 3), ("n", 1, 4), ("m", (1, 4), (2, 4), 0.5)], reward=400,
         story="Through the gate into the yard.", yard=0, parked=[(100, "right")]),
    dict(way=[("m", (3, 5), (3, 4), 0.2), ("n", 3, 4), ("n", 3, 3), ("m", (3, 3), (3, 2), 0.7)], reward=440,
         story="Market street: stalls, walkers and parked vans.",
         parked=[(30, "left"), (50, "right"), (100, "left"), (120, "right"), (190, "left")], walkers=[(3, 4, "S"), (3, 3, "N"),
                                                                                  (3, 3, "S")]),
    dict(way=[("m", (5, 0), (5, 1), 0.3), ("n", 5, 1), ("n", 5, 2), ("m", (5, 2), (6, 2), 0.5)], reward=480,
         story="Road works: a detour round the barriers.", works=[(45, "right"), (120, "left")]),
    dict(way=[("m", (2, 0), (3, 0), 0.25), ("n", 3, 0), ("n", 4, 0), ("n", 4, 1), ("m", (4, 1), (5, 1), 0.35)],
         reward=520, story="Two junctions, walkers, and the east yard's gate.", yard=1,
         walkers=[(3, 0, "E"), (4, 0, "N")]),
    dict(way=[("m", (5, 3), (5, 4), 0.2), ("n", 5, 4), ("n", 5, 5), ("m", (5, 5), (6, 5), 0.6)], reward=560,
         story="Narrow streets lined with cars, walkers stepping out between them.",
         parked=[(22, "right"), (34, "left"), (46, "right"), (56, "left"), (95, "right"), (108, "left"),
                 (122, "right"), (128, "left"), (180, "right")], walkers=[(5, 4, "N"), (5, 5, "S")]),
    dict(way=[("m", (2, 6), (2, 5), 0.25), ("n", 2, 5), ("n", 1, 5), ("n", 1, 4), ("m", (1, 4), (2, 4), 0.5)],
         reward=600, story="Round the back streets and through the gate to a dock between vans.", yard=0,
         zone_vans=True, parked=[(35, "left"), (115, "right")]),
    dict(way=[("m", (1, 0), (1, 1), 0.3), ("n", 1, 1), ("n", 2, 1), ("n", 2, 2), ("n", 3, 2),
              ("m", (3, 2), (3, 3), 0.4)], reward=640, story="An S through tight streets and road works.",
         works=[(95, "left"), (205, "right")], parked=[(30, "left"), (175, "right")]),
    dict(way=[("m", (4, 5), (4, 4), 0.3), ("n", 4, 4), ("n", 3, 4), ("n", 3, 3), ("m", (3, 3), (2, 3), 0.5)],
         reward=700, story="The busiest crossing in town.",
         walkers=[(4, 4, "W"), (4, 4, "S"), (3, 4, "E"), (3, 4, "S"), (3, 3, "N")]),
    dict(way=[("m", (0, 5), (1, 5), 0.3), ("n", 1, 5), ("n", 1, 4), ("m", (1, 4), (2, 4), 0.5)], reward=760,
         story="Cars on both kerbs, walkers, then the gate and a dock between vans.", yard=0, zone_vans=True,
         parked=[(25, "left"), (28, "right"), (80, "left"), (95, "right"), (115, "left")],
         walkers=[(1, 5, "S"), (1, 4, "N")]),
    dict(way=[("m", (0, 0), (1, 0), 0.3), ("n", 1, 0), ("n", 1, 2), ("n", 3, 2), ("n", 3, 1), ("n", 4, 1),
              ("m", (4, 1), (5, 1), 0.35)], reward=850,
         story="Across town: traffic, walkers, road works and the east yard's dock.", yard=1, zone_vans=True,
         works=[(120, "left")], parked=[(35, "right"), (270, "left"), (300, "right")],
         walkers=[(1, 2, "S"), (3, 2, "W"), (3, 1, "N")]),
]


def stop_point(stop):
    if stop[0] == "n":
        return c.node(stop[1], stop[2])
    _, a, b, f = stop
    (ax, az), (bx, bz) = c.node(*a), c.node(*b)
    return ax + (bx - ax) * f, az + (bz - az) * f


class Drive:
    """The polyline the rig follows, on the right lane, corners rounded."""

    def __init__(self, stops, lane=DRIVE_LANE):
        self.nodes = [stop_point(s) for s in stops]
        self.pts = c.lane_path(self.nodes, lane=lane, corner=9.0, step=2.0)
        self.s = [0.0]
        for a, b in zip(self.pts, self.pts[1:]):
            self.s.append(self.s[-1] + math.dist(a, b))

    @property
    def length(self):
        return self.s[-1]

    def turns(self):
        """Distances along the drive of the intersections it turns at."""
        out = []
        for k in range(1, len(self.nodes) - 1):
            (ax, az), (bx, bz), (cx, cz) = self.nodes[k - 1], self.nodes[k], self.nodes[k + 1]
            if abs((bx - ax) * (cz - bz) - (bz - az) * (cx - bx)) > 1e-6:
                out.append(min(range(len(self.pts)), key=lambda i: math.dist(self.pts[i], (bx, bz))))
        return [self.s[i] for i in out]

    def at(self, d, off=0.0):
        """(x, z, yaw) at distance d, shifted off metres right of the route."""
        d = min(max(d, 0.0), self.length)
        k = 0
        while k < len(self.s) - 2 and self.s[k + 1] < d:
            k += 1
        (ax, az), (bx, bz) = self.pts[k], self.pts[k + 1]
        seg = self.s[k + 1] - self.s[k]
        f = (d - self.s[k]) / seg if seg else 0.0
        dx, dz = (bx - ax) / (seg or 1), (bz - az) / (seg or 1)
        x, z = ax + (bx - ax) * f + dz * off, az + (bz - az) * f - dx * off
        return x, z, math.degrees(math.atan2(dx, dz))


def kerb(side):
    """Offset from the route to a kerb-side spot on that side of the street."""
    return KERB_CAR - DRIVE_LANE if side == "right" else -(KERB_CAR + DRIVE_LANE)


def flat(_x, _z):
    return 0.0


def walker_patrol(name, i, j, arm, index):
    """A walker crossing the arm ("N", "S", "E" or "W") of intersection i, j, from one
    sidewalk corner to the other and back, and the ground it walks on."""
    x, z = c.node(i, j)
    d = c.HALF + 1.6
    edge = c.HALF + c.WALK / 2
    if arm in ("N", "S"):
        cz = z + (d if arm == "N" else -d)
        a, b = (x - edge - 2, cz), (x + edge + 2, cz)
        crossing = (x, cz, 2 * c.HALF + 0.4, 3.2)
    else:
        cx = x + (d if arm == "E" else -d)
        a, b = (cx, z - edge - 2), (cx, z + edge + 2)
        crossing = (cx, z, 3.2, 2 * c.HALF + 0.4)
    if index % 2:
        a, b = b, a
    walkables = [place(f"{name}Crossing", (crossing[0], 0, crossing[1]),
                       {"type": "NavWalkable", "shape": "Box", "size": r3((crossing[2], 0.05, crossing[3])),
                        "center": [0, 0.02, 0]})]
    for k, (px, pz) in enumerate((a, b)):
        walkables.append(place(f"{name}Corner{k + 1}", (px, 0, pz),
                               {"type": "NavWalkable", "shape": "Box", "size": [8.0, c.KERB, 8.0],
                                "center": [0, c.KERB / 2, 0]}))
    tint = [rgba(0.8, 0.2, 0.2), rgba(0.2, 0.35, 0.8), rgba(0.9, 0.75, 0.2), rgba(0.3, 0.6, 0.3)][index % 4]
    points = obj(f"{name}Points", children=[place("A", (a[0], c.KERB, a[1])), place("B", (b[0], c.KERB, b[1]))])
    walker = place(name, (a[0], c.KERB, a[1]),
                   {"type": "RigidBody", "isKinematic": True, "mass": 70},
                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.75, "center": [0, 0.9, 0]},
                   {"type": "NavAgent", "speed": 1.3 + 0.15 * (index % 3), "radius": 0.35, "height": 1.8,
                    "acceleration": 4.0, "angularSpeed": 360},
                   {"type": "Patrol", "points": [f"/{{LEVEL}}/Walkers/{name}Points/A", f"/{{LEVEL}}/Walkers/{name}Points/B"]},
                   {"type": "WalkerCaution"},
                   tag="Hurdle", children=[
                       place("Legs", (0, 0.45, 0), {"type": "MeshRenderer", "mesh": "Box", "size": [0.36, 0.9, 0.22],
                                                    "color": rgba(0.2, 0.22, 0.3)}),
                       place("Body", (0, 1.2, 0), {"type": "MeshRenderer", "mesh": "Box", "size": [0.46, 0.62, 0.26],
                                                   "color": tint}),
                       place("Head", (0, 1.66, 0), {"type": "MeshRenderer", "mesh": "Sphere", "size": [0.24, 0.27, 0.24],
                                                    "color": rgba(0.85, 0.68, 0.55), "segments": 10})])
    return walker, points, walkables


def loop_clearance(x, z):
    """Distance from a point to the nearest traffic lane."""
    best = float("inf")
    for xs, zs, _ in LOOPS:
        pts = loop_points(xs, zs)
        for a, b in zip(pts, pts[1:] + pts[:1]):
            dx, dz = b[0] - a[0], b[1] - a[1]
            ln = dx * dx + dz * dz
            f = 0 if ln == 0 else max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / ln))
            best = min(best, math.hypot(a[0] + dx * f - x, a[1] + dz * f - z))
    return best


def build(index, spec):
    drive = Drive(spec["way"])
    name = f"City{index + 1:02d}"
    parts, lanes = [], []   # lanes: (from, to, offset) where the route moves over

    def keep_off_lanes(what, x, z, reach):
        if loop_clearance(x, z) < reach:
            raise ValueError(f"{name}: {what} at {x:.0f}, {z:.0f} stands in a traffic lane")

    turns = drive.turns()
    for n, (d, side) in enumerate(spec.get("parked", [])):
        # A trailer cuts the corner behind its truck: no parked car just before or after a turn.
        for at in turns:
            if at - 26 < d < at + 14:
                raise ValueError(f"{name}: parked car {n + 1} at {d} m stands in the sweep of the turn at {at:.0f} m")
        x, z, yaw = drive.at(d, kerb(side))
        keep_off_lanes("a parked car", x, z, 1.9)
        parts.append(parked_car(f"Parked{n + 1}", (x, 0, z), yaw + (180 if side == "left" else 0), color_index=n + index,
                                van=(n + index) % 3 == 0))
    for n, (d, side) in enumerate(spec.get("works", [])):
        off = 1.0 if side == "right" else -3.6
        x, z, yaw = drive.at(d, off)
        keep_off_lanes("road works", x, z, 2.5)
        parts.append(barrier(f"Works{n + 1}", (x, 0, z), yaw, length=3.6))
        for k in range(4):
            cx, cz, _ = drive.at(d - 5 - 3.5 * k, off + (1.5 - 0.45 * k) * (1 if side == "right" else -1))
            parts.append(cone(f"Works{n + 1}Cone{k + 1}", (cx, 0, cz)))
        lanes.append((d - 30, d + 12, -2.4 if side == "right" else 1.6))

    # The goal: a kerb bay on the right, or the dock of a yard behind its gate.
    if "yard" in spec:
        (i, j) = sorted(c.YARDS)[spec["yard"]]
        x0, z0, x1, z1 = c.block_bounds(i, j)
        gx = (x0 + x1) / 2
        parts.append(gate("YardGate", (gx, 0, z0), 0.0, width=12.0, approach=12.0))
        bay_z = z1 - 17 - 3 - 7
        zone = (gx, bay_z, 0.0)
        zl = c.Z(j) - DRIVE_LANE
        entry = [(gx - 7, zl + 1.2), (gx - 2, zl + 5.5), (gx, z0 + 2), (gx, bay_z)]
        parts.append(parking_zone((gx, 0, bay_z), 0.0, bay=(4.6, 14.0), style="dock"))
    else:
        x, z, yaw = drive.at(drive.length, BAY_OFFSET - DRIVE_LANE)
        zone = (x, z, yaw)
        entry = []
        parts.append(parking_zone((x, 0, z), yaw, bay=(4.4, 14.0), style="bay"))
    if spec.get("zone_vans"):
        zx, zz, zyaw = zone
        fx, fz = math.sin(math.radians(zyaw)), math.cos(math.radians(zyaw))
        for k, sgn in enumerate((-1, 1)):
            if "yard" in spec:
                px, pz = zx + sgn * 5.2, zz
                vyaw = zyaw
            else:
                # At the kerb, with room behind the bay for a trailer to swing in after its truck.
                along, out = (12.0 if sgn > 0 else -28.0), KERB_CAR - BAY_OFFSET
                px, pz = zx + fx * along + fz * out, zz + fz * along - fx * out
                vyaw = zyaw
            parts.append(parked_car(f"Van{k + 1}", (px, 0, pz), vyaw, color_index=k + 2, van=True))

    walkers, points, walk_ground = [], [], []
    for n, (i, j, arm) in enumerate(spec.get("walkers", [])):
        w, p, g = walker_patrol(f"Walker{n + 1}", i, j, arm, n + index)
        walkers.append(w)
        points.append(p)
        walk_ground += g
    if walkers:
        for w in walkers:
            for comp in w["components"]:
                if comp["type"] == "Patrol":
                    comp["points"] = [p.replace("{LEVEL}", name) for p in comp["points"]]
        parts.append(obj("Walkers", children=walkers + points))
        parts.append(obj("WalkGround", children=walk_ground))

    # Between vans at a kerb bay the rig keeps out from the kerb until it turns in.
    if spec.get("zone_vans") and "yard" not in spec:
        lanes.append((drive.length - 40, drive.length - 6, -1.2))

    # Route: along the drive (moving over round works), then into the yard or the bay.
    pts = []
    d = 0.0
    end = drive.length - (14.0 if entry else 0.0)
    while d < end:
        off = 0.0
        for a, b, o in lanes:
            if a <= d <= b:
                off = o
        x, z, _ = drive.at(d, off)
        pts.append((x, 0.0, z))
        d += 8.0
    for x, z in entry:
        pts.append((x, 0.0, z))
    if not entry:
        x, z, _ = drive.at(drive.length, BAY_OFFSET - DRIVE_LANE)
        pts.append((x, 0.0, z))

    sx, sz, syaw = drive.at(0.0)
    walker, truck, trailer = starts(flat, sx, sz, syaw, walker_side=1, walker_ahead=2.0)
    # The walker starts on the kerb beside the truck.
    wx, wz, _ = drive.at(3.0, c.HALF - DRIVE_LANE + 1.5)
    walker.x, walker.z, walker.y = wx, wz, c.KERB
    walker.yaw = math.degrees(math.atan2(sx - wx, sz - wz))
    walker.ground_patch = truck_walk_ground(flat, (wx + sx) / 2, (wz + sz) / 2)
    px, pz, _ = drive.at(10.0, c.HALF - DRIVE_LANE + 2.0)
    parts.append(sign("Pointer", (px, c.KERB, pz)))
    return Level("City", index, spec["reward"], walker, truck, trailer, pts, parts, spec["story"])


def levels():
    return [build(i, spec) for i, spec in enumerate(CITY)]
