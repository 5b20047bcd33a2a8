#!/usr/bin/env python3
"""Writes content/scenes/NightLookBook.json: a rainy night on a valley road, to look at and to
time the renderer's lights and particles — a truck with its headlights on and rain around it,
street lamps, a splash, stones coming down a slope, a gate with its "GateOpen" motion, and the
materials, skies and terrain layers that the level looks swap.

    tools/scenes/night_look_book.py            writes the scene
    tools/scenes/night_look_book.py --check    exits 1 if the committed scene differs from what this makes
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from looks import GREEN_TEXTURES, gate_animator, headlights, looks_root, rain, splash, stones, street_lamp, terrain_layers  # noqa: E402
from scene_kit import CONTENT, look_rotation, main, mesh, obj, rgba  # noqa: E402

OUT = os.path.join(CONTENT, "scenes", "NightLookBook.json")

# The terrain: a valley 160 m wide and long, the road along its floor at world x = 0.
SIZE, HEIGHT, GRID, WEIGHT_GRID = 160.0, 24.0, 33, 33
ORIGIN = (-80.0, 0.0, -20.0)


def valley_height(x, z):
    """0..1 at a point of the terrain (local metres): flat by the road, rising to the sides."""
    across = abs(x - SIZE / 2)
    rise = max(across - 10.0, 0.0) / (SIZE / 2 - 10.0)
    ripple = 0.04 * math.sin(z * 0.09) * math.sin(x * 0.13)
    return round(min(max(rise * rise * 0.9 + ripple * rise, 0.0), 1.0), 4)


def terrain():
    step = SIZE / (GRID - 1)
    heights = [valley_height(x * step, z * step) for z in range(GRID) for x in range(GRID)]
    weights = []
    wstep = SIZE / (WEIGHT_GRID - 1)
    for z in range(WEIGHT_GRID):
        for x in range(WEIGHT_GRID):
            lx, lz = x * wstep, z * wstep
            h = valley_height(lx, lz)
            track = max(0.0, 1.0 - abs(lx - SIZE / 2) / 14.0)          # worn dirt beside the road
            rock = min(max((h - 0.35) * 3.0, 0.0), 1.0)                   # bare rock up the slopes
            meadow = 0.5 + 0.5 * math.sin(lx * 0.21) * math.cos(lz * 0.17)  # lighter patches
            grass = max(1.0 - track - rock, 0.0)
            weights += [round(v, 3) for v in (grass * (1.0 - 0.6 * meadow), track, rock, grass * 0.6 * meadow)]
    return obj("trn", {"type": "Terrain", "size": [SIZE, HEIGHT, SIZE], "resolution": GRID, "heights": heights,
                       "layers": terrain_layers(GREEN_TEXTURES), "weightResolution": WEIGHT_GRID, "weights": weights},
               position=ORIGIN)


def road():
    length = 160.0
    centre = ORIGIN[2] + length / 2
    return obj("Road", children=[
        obj("Surface", {"type": "MeshRenderer", "mesh": "Box", "size": [8, 0.2, length], "material": "/Looks/RoadMat",
                        "tiling": [1, length / 8]}, position=(0, 0.1, centre)),
        obj("LeftSide", {"type": "MeshRenderer", "mesh": "Box", "size": [3, 0.15, length], "material": "/Looks/RoadSidesMat",
                         "tiling": [1, length / 6]}, position=(-5.5, 0.08, centre)),
        obj("RightSide", {"type": "MeshRenderer", "mesh": "Box", "size": [3, 0.15, length], "material": "/Looks/RoadSidesMat",
                          "tiling": [1, length / 6]}, position=(5.5, 0.08, centre)),
    ])


def rocks():
    spots = [(-11, 18, 2.2), (12, 30, 1.6), (-13, 46, 2.8), (10, 62, 2.0), (-9, 80, 1.4), (14, 96, 3.0)]
    return obj("Rocks", children=[
        obj(f"Rock{i + 1}", {"type": "MeshRenderer", "mesh": "Sphere", "size": [s, s * 0.7, s * 1.1],
                             "material": "/Looks/RockMat", "segments": 10}, position=(x, s * 0.25, z), rotation=(0, i * 37, 0))
        for i, (x, z, s) in enumerate(spots)])


def truck():
    body = rgba(0.75, 0.12, 0.1)
    return obj("Truck", position=(0, 0, 0), children=[
        obj("Body", mesh("Box", (2.5, 1.2, 6.5), body, specular=0.4), position=(0, 1.4, 0)),
        obj("Cab", mesh("Box", (2.4, 1.4, 2.0), body, specular=0.4), position=(0, 2.6, 2.1)),
        obj("Glass", mesh("Box", (2.2, 0.6, 0.05), rgba(0.1, 0.12, 0.16), specular=0.9), position=(0, 2.9, 3.11)),
        *[obj(f"Wheel{i}", mesh("Cylinder", (1.1, 0.45, 1.1), rgba(0.08, 0.08, 0.08)), position=(x, 0.55, z),
              rotation=(0, 0, 90)) for i, (x, z) in enumerate([(-1.2, 2.0), (1.2, 2.0), (-1.2, -2.2), (1.2, -2.2)])],
        *[obj(f"Lamp{i}", mesh("Box", (0.4, 0.2, 0.05), rgba(1, 1, 0.9), emission=rgba(1, 0.95, 0.8), shadows=False),
              position=(x, 1.1, 3.28)) for i, x in enumerate((-0.8, 0.8))],
        headlights(front_z=3.3),
        rain(),
        obj("RearWheel", position=(1.2, 0.1, -2.2), children=[splash(active=True)]),
    ])


def gate():
    post = rgba(0.6, 0.6, 0.62)
    return obj("Gate", gate_animator(), tag="Gate", position=(-4.2, 0, 30), children=[
        obj("Post", mesh("Box", (0.4, 1.4, 0.4), post, texture="metal"), position=(0, 0.7, 0)),
        obj("Bar", position=(0, 1.2, 0), children=[
            obj("Boom", mesh("Box", (8.0, 0.18, 0.18), rgba(1, 1, 1), texture="stripes", tiling=(4, 1)), position=(4.0, 0, 0))]),
    ])


def scene():
    eye, target = (0.0, 5.0, -10.0), (0.0, 1.5, 10.0)
    return {"objects": [
        obj("Looks", active=False, children=looks_root(snow=False)),
        obj("Settings", {"type": "RenderSettings", "skyMaterial": "/Looks/NightSky", "fogStart": 50, "fogEnd": 170}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 0.0, "shadows": "None"}, rotation=(50, -30, 0)),
        obj("Cameras", children=[
            obj("Chase", {"type": "Camera", "fieldOfView": 60, "farClipPlane": 300}, position=eye,
                rotation=look_rotation(eye, target))]),
        terrain(),
        road(),
        rocks(),
        obj("Lamps", children=[street_lamp(f"Lamp{i + 1}", (6.8 if i % 2 else -6.8, 0, 12 + 18 * i)) for i in range(6)]),
        truck(),
        gate(),
        obj("LandSlidingThings", position=(18, 12, 44), children=[stones(active=True, floor=-11.6)]),
    ]}


if __name__ == "__main__":
    sys.exit(main(scene, OUT, __doc__.splitlines()[0]))
