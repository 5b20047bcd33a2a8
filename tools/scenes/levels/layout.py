"""One level: its layout prefab, where the walker, truck and trailer start, its route and its
reward, and the checks every level must pass (a route that fits the time limit, a start with
room to couple)."""

import math
from dataclasses import dataclass, field

from .links import level_name
from .pieces import level_root, r3, route

# Catalogue time limits in seconds (the game's catalogue), by mode and level index.
TIMES = {
    "Hill": [220, 250, 250, 250, 300, 250, 350, 300, 350, 400, 300, 300, 400, 400, 400],
    "Offroad": [220, 300, 250, 250, 250, 270, 250, 300, 220, 250, 250, 300, 300, 300, 300],
    "City": [150, 150, 200, 170, 160, 200, 200, 170, 200, 200, 200, 170, 180, 190, 300],
    "Parking": [150, 150, 200, 170, 160, 200, 200, 170, 200, 200, 200, 170, 180, 190, 300],
}

# The rig's ordinary pace, as the autopilot drives (m/s): cruising, in tight bends, and the
# time coupling takes (lining up, backing on, settling, loading the cargo).
CRUISE = 20 / 3.6
CORNER = 10 / 3.6
COUPLING_SECONDS = 45.0
SPARE = 0.2     # a fifth of the time limit left at the end

TRAILER_BACK = 13.0   # trailer marker behind the truck's: room for the longest trailer and a gap
WALKER_SIDE = 7.0


@dataclass
class Pose:
    x: float
    y: float
    z: float
    yaw: float
    pitch: float = 0.0
    ground_patch: dict = None   # the walker's: navigation ground from here to the truck

    def marker(self, name):
        return {"name": name, "position": r3((self.x, self.y, self.z)),
                "rotation": [round(self.pitch, 2), round(self.yaw, 2), 0.0]}


def forward(yaw):
    return math.sin(math.radians(yaw)), math.cos(math.radians(yaw))


def pose_on(ground, x, z, yaw, length=7.0, lift=0.0):
    """A pose standing on the ground, pitched to the slope between its ends."""
    fx, fz = forward(yaw)
    front = ground(x + fx * length / 2, z + fz * length / 2)
    back = ground(x - fx * length / 2, z - fz * length / 2)
    pitch = -math.degrees(math.atan2(front - back, length))
    return Pose(x, ground(x, z) + lift, z, yaw, pitch)


def starts(ground, x, z, yaw, walker_side=-1, walker_ahead=3.0):
    """Truck at x, z facing yaw; the trailer straight behind it, so backing onto it is plain;
    the walker beside the truck, facing it. walker_side: -1 left of the truck, 1 right."""
    fx, fz = forward(yaw)
    rx, rz = fz, -fx
    truck = pose_on(ground, x, z, yaw, lift=0.15)
    tx, tz = x - fx * TRAILER_BACK, z - fz * TRAILER_BACK
    trailer = pose_on(ground, tx, tz, yaw, length=12.0)
    wx = x + rx * walker_side * WALKER_SIDE + fx * walker_ahead
    wz = z + rz * walker_side * WALKER_SIDE + fz * walker_ahead
    walker = Pose(wx, ground(wx, wz), wz, math.degrees(math.atan2(x - wx, z - wz)),
                  ground_patch=walk_ground(ground, (wx + x) / 2, (wz + z) / 2))
    return walker, truck, trailer


WALK_PATCH = 24.0    # m square around the walk, sampled every metre
WALK_SAMPLES = 25


def walk_ground(ground, cx, cz):
    """The navigation ground under the walk to the truck: a height field following the ground,
    so a planned walk has a mesh to run on. It lives in the layout, on only while the level is."""
    half = WALK_PATCH / 2
    step = WALK_PATCH / (WALK_SAMPLES - 1)
    rows = [[ground(cx - half + i * step, cz - half + k * step) for i in range(WALK_SAMPLES)]
            for k in range(WALK_SAMPLES)]
    low = min(min(r) for r in rows)
    rise = max(max(r) for r in rows) - low
    scale = rise if rise > 1e-3 else 1.0
    heights = [round((h - low) / scale, 4) for r in rows for h in r]
    return {"name": "WalkToTruck", "position": r3((cx, low, cz)),
            "components": [{"type": "NavWalkable", "shape": "HeightField",
                            "size": [WALK_PATCH, round(scale, 4), WALK_PATCH],
                            "samplesX": WALK_SAMPLES, "samplesZ": WALK_SAMPLES, "heights": heights}]}


def route_seconds(points):
    """Time to drive the route at the ordinary pace: cruise on the straights, slower in bends
    tighter than 30 m, and a moment to pull away and to stop."""
    total = 0.0
    for i in range(1, len(points)):
        a, b = points[i - 1], points[i]
        seg = math.dist((a[0], a[2]), (b[0], b[2]))
        speed = CRUISE
        if 0 < i < len(points) - 1:
            c = points[i + 1]
            h1 = math.atan2(b[0] - a[0], b[2] - a[2])
            h2 = math.atan2(c[0] - b[0], c[2] - b[2])
            turn = abs((h2 - h1 + math.pi) % (2 * math.pi) - math.pi)
            seg2 = math.dist((b[0], b[2]), (c[0], c[2]))
            radius = (seg + seg2) / 2 / turn if turn > 1e-3 else 1e9
            if radius < 30:
                speed = CORNER
        total += seg / speed
    return total + 8.0


@dataclass
class Level:
    mode: str
    index: int
    reward: int
    walker: Pose
    truck: Pose
    trailer: Pose
    route: list
    parts: list = field(default_factory=list)
    story: str = ""

    @property
    def name(self):
        return level_name(self.mode, self.index)

    @property
    def time_limit(self):
        return TIMES[self.mode][self.index]

    def drive_seconds(self):
        return route_seconds(self.route) + COUPLING_SECONDS

    def check(self):
        budget = (1 - SPARE) * self.time_limit
        if self.drive_seconds() > budget:
            raise ValueError(f"{self.name}: the route takes {self.drive_seconds():.0f} s at the ordinary pace, "
                             f"more than {budget:.0f} s ({self.time_limit} s less a fifth)")
        if len(self.route) < 2:
            raise ValueError(f"{self.name}: a route needs at least two points")

    def prefab(self):
        walk = [self.walker.ground_patch] if self.walker.ground_patch else []
        return {"objects": [level_root(self.name, self.reward, self.parts + [route(self.route)] + walk)]}
