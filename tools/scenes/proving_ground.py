#!/usr/bin/env python3
"""Generates content/scenes/ProvingGround.json, the test track.

    tools/scenes/proving_ground.py            writes the scene
    tools/scenes/proving_ground.py --check    exits 1 if the committed scene differs from what this makes

A long flat strip, a 10 degree hill with a plateau, a bump course, rolling ground, a pool of water
(a trigger tagged "Water") and a zone (a trigger tagged "Parking") across the strip; Truck3 ready to
drive by hand with Trailer1 standing behind it, watched by a chase camera. The rigs are prefab
references: the game's rig builder makes them from content/vehicles/rigs.json. The tests read
the landmarks below (tests/rigs/rig_fixture.h).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import (CONTENT, box_collider, main, mesh, obj, override, ref, rgba,  # noqa: E402
                       rig_model, rigs_catalogue)

OUT = os.path.join(CONTENT, "scenes", "ProvingGround.json")

HILL_X = 40.0        # centre line of the hill lane
BUMPS_X = -40.0      # bump course lane
PARKING_Z = 120.0    # centre of the zone across the strip
STRIP_LENGTH = 1700  # m of flat strip from z = -100

WHITE = rgba(1, 1, 1)
PAINT = rgba(0.95, 0.85, 0.2)
KERB = rgba(0.6, 0.6, 0.58)


def solid(name, position, collider, *shown, rotation=(0, 0, 0), tag=None, children=None):
    """Something that stands in the way: a collider and what the eye sees of it."""
    return obj(name, collider, *shown, position=position, rotation=rotation, tag=tag, children=children)


def shown(name, position, renderer, rotation=None):
    return obj(name, renderer, position=position, rotation=rotation)


def ground():
    return solid("Ground", (0, -0.5, 750), box_collider((300, 1, 1800)), children=[
        shown("Grass", (0, 0.5, 0), mesh("Plane", (300, 1, 1800), WHITE, texture="grass", tiling=(30, 180))),
        # Down the middle, from z = -100.
        shown("Strip", (0, 0.52, -100 + 0.5 * STRIP_LENGTH - 750),
              mesh("Plane", (12, 1, STRIP_LENGTH), WHITE, texture="road", tiling=(1, STRIP_LENGTH / 8))),
    ])


def posts():
    """Every 25 m beside the strip, so speed shows."""
    return obj("Posts", children=[
        shown(f"Post{i + 1}{'Left' if side < 0 else 'Right'}", (side * 7.5, 0.6, -75 + 25 * i),
              mesh("Box", (0.2, 1.2, 0.2), WHITE, texture="stripes"))
        for i in range(40) for side in (-1, 1)])


def hill():
    """Up 60 m at 10 degrees, a 30 m plateau, down again, on piers."""
    pitch, ramp = 10.0, 60.0
    rad = math.radians(pitch)
    rise, run = ramp * math.sin(rad), ramp * math.cos(rad)
    mid_y, off_z = 0.5 * rise - 0.5 * math.cos(rad), 0.5 * math.sin(rad)
    x = HILL_X

    def slab(name, position, length, rotation, tiling):
        return solid(name, position, box_collider((12, 1, length)),
                     mesh("Box", (12, 1, length), WHITE, texture="concrete", tiling=tiling), rotation=rotation)

    parts = [
        slab("Up", (x, mid_y, 0.5 * run + off_z), ramp, (-pitch, 0, 0), (2, 10)),
        slab("Plateau", (x, rise - 0.5, run + 15), 30, (0, 0, 0), (2, 5)),
        slab("Down", (x, mid_y, run + 30 + 0.5 * run - off_z), ramp, (pitch, 0, 0), (2, 10)),
    ]
    length = 2 * run + 30
    i = 1
    while 10 * i < length:
        z = 10.0 * i
        top = min(rise, min(z, length - z) * math.tan(rad)) - 1 / math.cos(rad)
        if top >= 0.6:
            for side in (-1, 1):
                parts.append(solid(f"Pier{i}{'Left' if side < 0 else 'Right'}", (x + side * 4.5, 0.5 * top, z),
                                   box_collider((1, top, 1)),
                                   mesh("Box", (1, top, 1), rgba(0.7, 0.7, 0.68), texture="concrete")))
        i += 1
    return obj("Hill", children=parts)


def bumps():
    """Half-buried logs across the lane."""
    return obj("BumpCourse", children=[
        solid(f"Bump{i + 1}", (BUMPS_X, 0, 20 + 6 * i),
              {"type": "CylinderCollider", "radius": 0.3, "height": 10, "direction": "X"}, children=[
                  shown("Log", (0, 0, 0), mesh("Cylinder", (0.6, 10, 0.6), rgba(0.75, 0.55, 0.35), texture="wood"),
                        rotation=(0, 0, 90))])
        for i in range(15)])


def rolling_ground():
    """A height field that meets the flat ground at its edges."""
    n = 33
    heights = []
    for zi in range(n):
        for xi in range(n):
            u, v = xi / (n - 1), zi / (n - 1)
            edge = math.sin(math.pi * u) * math.sin(math.pi * v)
            heights.append(round(edge * edge * (0.6 + 0.4 * math.sin(12 * u) * math.cos(9 * v)), 3))
    size = [64, 2.5, 64]
    return obj("RollingGround",
               {"type": "TerrainCollider", "samplesX": n, "samplesZ": n, "size": size, "heights": heights},
               {"type": "Terrain", "size": size, "resolution": n, "heights": heights,
                "layers": [{"texture": "grass", "tileSize": 8}, {"texture": "dirt", "tileSize": 6, "fromHeight": 0.45}]},
               position=(70, 0, 0))


def water():
    """A trigger over the ground and the blue surface the eye sees, in a low kerb."""
    kerb = [("KerbLeft", (-7.15, -0.44, 0), (0.3, 0.14, 20.6)), ("KerbRight", (7.15, -0.44, 0), (0.3, 0.14, 20.6)),
            ("KerbNear", (0, -0.44, -10.15), (14, 0.14, 0.3)), ("KerbFar", (0, -0.44, 10.15), (14, 0.14, 0.3))]
    return solid("Water", (BUMPS_X, 0.5, 160), box_collider((14, 2, 20), trigger=True), tag="Water", children=[
        shown("Surface", (0, -0.44, 0),
              mesh("Plane", (14, 1, 20), rgba(0.25, 0.5, 0.85), texture="water", tiling=(3, 4), specular=0.8)),
        *[shown(name, at, mesh("Box", size, KERB)) for name, at, size in kerb]])


def parking_zone():
    """Painted bay lines and a faint green glow where the trigger is."""
    lines = [("LineLeft", (-3.9, -0.985, 0), (0.2, 0.02, 20)), ("LineRight", (3.9, -0.985, 0), (0.2, 0.02, 20)),
             ("LineNear", (0, -0.985, -9.9), (8, 0.02, 0.2)), ("LineFar", (0, -0.985, 9.9), (8, 0.02, 0.2))]
    return solid("ParkingZone", (0, 1, PARKING_Z), box_collider((8, 2, 20), trigger=True), tag="Parking", children=[
        shown("Glow", (0, 0, 0), mesh("Box", (8, 2, 20), rgba(0.3, 0.95, 0.4, 0.22), emission=rgba(0.05, 0.3, 0.08),
                                      shadows=False, receive_shadows=False)),
        *[shown(name, at, mesh("Box", size, PAINT, shadows=False)) for name, at, size in lines]])


def rig(catalogue):
    """Truck3 at the start of the strip, ready to drive by hand (the engine runs, backing onto the
    trailer couples it), and Trailer1 standing 6 m behind its coupling."""
    truck, trailer = rig_model(catalogue, "Truck3"), rig_model(catalogue, "Trailer1")
    coupling_z = truck["coupling"][0]
    hitch = {"type": "TrailerHitch", "pointTag": "Trailer", "trailerWheels": "Wheels",
             "connectedAnchor": [0, catalogue["jointHeight"], coupling_z],
             "camera": "/ChaseCamera", "coupledDistance": 24, "coupledHeight": 7.5}
    return [
        ref("Truck3", "rigs/Truck3", overrides=[
            override("", "VehicleController", "engineOnAtStart", True),
            override("Coupling", components=[hitch])]),
        ref("Trailer1", "rigs/Trailer1", position=(0, 0, coupling_z - 6 - trailer["kingpin"]),
            overrides=[override("ForTruck3", active=True)]),
    ]


def scene():
    catalogue = rigs_catalogue()
    return {"objects": [
        obj("Sky", {"type": "RenderSettings", "sky": "Cube", "skyCube": "Clouds", "fogStart": 250, "fogEnd": 700}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 1.1, "shadows": "Soft", "shadowDistance": 90},
            rotation=(50, -35, 0)),
        ground(), posts(), hill(), bumps(), rolling_ground(), water(), parking_zone(),
        *rig(catalogue),
        obj("ChaseCamera", {"type": "ChaseCamera", "target": "/Truck3", "distance": 16, "height": 5.5},
            {"type": "Camera", "fieldOfView": 55, "farClipPlane": 800}, {"type": "AudioListener"},
            position=(0, 5, -14)),
    ]}


if __name__ == "__main__":
    sys.exit(main(scene, OUT, __doc__.splitlines()[0]))
