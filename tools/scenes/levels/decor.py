"""Props beside a level's start, one of several by level, so that each start looks like its
own place: a hut, a log pile, a water tank, a camp, a container, a hay stack, a windmill. Only
seen, never in the way (no colliders), a few metres off the rig's right."""

import math

from scene_kit import obj, rgba

from .pieces import look, place

TIMBER = rgba(0.5, 0.36, 0.22)
TIN = rgba(0.62, 0.64, 0.66)
RUST = rgba(0.6, 0.3, 0.16)
CANVAS = rgba(0.75, 0.65, 0.35)
HAY = rgba(0.88, 0.76, 0.4)
RED = rgba(0.7, 0.15, 0.12)
WHITE = rgba(0.92, 0.92, 0.9)


def hut():
    return [look("Walls", (0, 1.3, 0), "Box", (4, 2.6, 3), TIMBER, texture="wood", tiling=(2, 1)),
            look("Roof", (0, 2.9, 0), "Box", (4.6, 0.3, 3.8), RUST, texture="metal", roll=8),
            look("Door", (0, 1.0, 1.51), "Box", (0.9, 2.0, 0.05), rgba(0.3, 0.2, 0.12)),
            look("Window", (1.2, 1.5, 1.51), "Box", (0.8, 0.6, 0.05), rgba(0.9, 0.85, 0.5), emission=rgba(0.4, 0.35, 0.1))]


def log_pile():
    out = []
    for row in range(3):
        for k in range(4 - row):
            out.append(look(f"Log{row}{k}", (0, 0.3 + row * 0.52, -0.8 + k * 0.55 + row * 0.27), "Cylinder",
                            (0.55, 5.0, 0.55), TIMBER, texture="wood", roll=90, segments=8))
    return out


def water_tank():
    out = [look("Tank", (0, 4.2, 0), "Cylinder", (2.6, 2.4, 2.6), TIN, texture="metal", segments=12),
           look("Lid", (0, 5.5, 0), "Cone", (2.8, 0.6, 2.8), TIN, segments=12)]
    for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        out.append(look(f"Leg{i}", (x * 0.9, 1.5, z * 0.9), "Box", (0.15, 3.0, 0.15), TIMBER))
    return out


def camp():
    return [look("Tent", (0, 0.9, 0), "Cone", (2.6, 1.8, 2.6), CANVAS, segments=4),
            look("Fire", (2.4, 0.12, 0.6), "Cylinder", (0.8, 0.24, 0.8), rgba(0.3, 0.2, 0.15), segments=8),
            look("Embers", (2.4, 0.3, 0.6), "Cone", (0.5, 0.4, 0.5), rgba(1, 0.5, 0.1),
                 emission=rgba(0.9, 0.35, 0.05), segments=6),
            look("Bench", (3.6, 0.25, 0.6), "Cylinder", (0.4, 2.0, 0.4), TIMBER, texture="wood", pitch=90,
                 segments=8)]


def container():
    return [look("Box", (0, 1.3, 0), "Box", (2.4, 2.6, 6.0), RUST, texture="metal", tiling=(1, 3)),
            look("Doors", (0, 1.3, 3.01), "Box", (2.3, 2.5, 0.05), rgba(0.5, 0.24, 0.12)),
            look("Barrel", (1.9, 0.45, -1.5), "Cylinder", (0.6, 0.9, 0.6), rgba(0.15, 0.35, 0.7), texture="metal",
                 segments=10)]


def hay():
    out = []
    for k in range(5):
        out.append(look(f"Bale{k}", ((k % 3) * 1.3 - 1.3, 0.55 + (k // 3) * 1.1, 0), "Cylinder", (1.1, 1.2, 1.1), HAY,
                        roll=90, segments=10))
    return out


def windmill():
    out = [look("Tower", (0, 4, 0), "Cylinder", (0.5, 8, 0.5), WHITE, segments=8),
           look("Hub", (0, 8, 0.35), "Sphere", (0.5, 0.5, 0.5), RED, segments=8)]
    for k in range(3):
        a = k * 120
        out.append(look(f"Blade{k}", (1.4 * math.sin(math.radians(a)), 8 + 1.4 * math.cos(math.radians(a)), 0.4),
                        "Box", (0.35, 2.8, 0.06), WHITE, roll=-a))
    return out


PROPS = [hut, log_pile, water_tank, camp, container, hay, windmill]


def start_prop(index, x, z, yaw, ground, side=1, out=11.0, ahead=4.0):
    """The prop of level index, out metres to the side of a start at x, z facing yaw."""
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    rx, rz = fz * side, -fx * side
    px, pz = x + rx * out + fx * ahead, z + rz * out + fz * ahead
    kind = PROPS[(index * 3) % len(PROPS)]
    return place("StartProp", (px, ground(px, pz), pz), yaw=yaw + 20 * ((index % 3) - 1), children=kind())
