#!/usr/bin/env python3
"""Generates content/scenes/WalkYard.json, a yard to try walk mode in.

    tools/scenes/walk_yard.py            writes the scene
    tools/scenes/walk_yard.py --check    exits 1 if the committed scene differs from what this makes

The walker starts on foot with the walk HUD (tools/scenes/walk_hud.py) and Truck1 parked across
the yard, 24 m ahead, with its enter zone. On the way: a kerb, a 0.3 m step up to a loading
dock with a ramp down its far side, a 1 m wall, and crates, a row of them as a fence (loose
bodies, which the walker can neither enter nor shove). Getting in switches to the chase camera
and a small driving canvas with the engine's start button; Skip turns walk mode off in the
saved game, as in a level. The ground and everything solid is also walkable ground or an
obstacle for the navigation mesh, so tests can plan a walk.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import (CONTENT, action, box_collider, button, canvas, image, label, main, mesh, obj,  # noqa: E402
                       ref, rgba, rig_model, rigs_catalogue, ui)
from walk_hud import enter_zone, first_person_character, fp_canvas  # noqa: E402

OUT = os.path.join(CONTENT, "scenes", "WalkYard.json")

TRUCK_AT = (0, 0, 24)    # the truck's middle, broadside to the walker
TRUCK_YAW = 90
WHITE = rgba(1, 1, 1)
CONCRETE = rgba(0.78, 0.78, 0.76)
BRICK = rgba(0.75, 0.45, 0.35)
CRATE = rgba(0.8, 0.62, 0.38)


def solid(name, position, size, color, texture, tiling=(1, 1), rotation=(0, 0, 0)):
    """A static block the walker meets, and the navigation mesh sees as ground to stand on."""
    return obj(name, box_collider(size), mesh("Box", size, color, texture=texture, tiling=tiling),
               {"type": "NavWalkable", "shape": "Box", "size": list(size)}, position=position, rotation=rotation)


def crate(name, position, size=1.0):
    s = (size, size, size)
    return obj(name, {"type": "RigidBody", "mass": 40}, box_collider(s), mesh("Box", s, CRATE, texture="wood"),
               {"type": "NavObstacle", "shape": "Box", "size": list(s)}, position=position)


def yard():
    return obj("Yard", children=[
        obj("Ground", box_collider((300, 1, 300)), {"type": "NavWalkable", "shape": "Box", "size": [80, 1, 80]},
            position=(0, -0.5, 10), children=[
                obj("Surface", mesh("Plane", (300, 1, 300), WHITE, texture="asphalt", tiling=(40, 40)),
                    position=(0, 0.5, 0))]),
        solid("Kerb", (0, 0.06, 4), (6, 0.12, 0.4), CONCRETE, "concrete"),
        # The dock: a 0.3 m step up from the near side, a ramp down on the far side.
        solid("Dock", (-7, 0.15, 8), (6, 0.3, 6), CONCRETE, "concrete", (2, 2)),
        solid("DockRamp", (-7, 0.15 - 0.05, 12.4), (6, 0.2, 3.2), CONCRETE, "concrete", (2, 1), rotation=(5.4, 0, 0)),
        solid("Wall", (7, 0.5, 9), (6, 1.0, 0.4), BRICK, "bricks", (3, 1)),
        crate("Crate1", (4, 0.5, 15)),
        crate("Crate2", (5.2, 0.5, 15.3)),
        crate("Crate3", (4.6, 1.5, 15.1)),
        obj("Fence", children=[crate(f"Crate{i + 4}", (-14 + 1.6 * i, 0.4, 18), 0.8) for i in range(6)]),
    ])


def truck(catalogue):
    model = rig_model(catalogue, "Truck1")
    return ref("Truck1", "rigs/Truck1", enter_zone(model),
               {"type": "GamePlay", "DriverCamera": "/Truck1/DriverCamera", "TopCamera": "/Truck1/TopCamera",
                "Headlights": "/Truck1/Headlights", "Lights": "/Truck1/Lights",
                "DriveCamera": "/Cameras/DriveMainCamera"},
               {"type": "NavObstacle", "shape": "Box", "size": [model["width"], 3, model["length"]],
                "center": [0, 1.5, 0]},
               position=TRUCK_AT, rotation=(0, TRUCK_YAW, 0))


def drive_canvas():
    """What the yard shows once in the cab: the engine's start button and the keys."""
    return obj("DriveCanvas", canvas(1), active=False, children=[
        obj("StartEngine", ui(anchor=(1, 0), pos=(-250, 250), size=(320, 160)), image(rgba(0.74, 0.16, 0.14)),
            button(action("/Truck1", "GamePlay", "StartEngine")), children=[label("START", 56)]),
        label("Arrows or WASD drive, space brakes", 36, WHITE, name="Keys",
              rect=ui(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(1200, 60))),
    ])


def scene():
    catalogue = rigs_catalogue()
    return {"objects": [
        # The run's singletons, as the loading scene brings them: the game state (Skip turns
        # walk mode off in the saved game) and the click.
        obj("GameManager", {"type": "GameManager"}),
        obj("SoundManager", {"type": "SoundManager", "buttonClick": "Click"},
            {"type": "AudioSource", "spatial": False, "playOnAwake": False}),
        obj("Sky", {"type": "RenderSettings", "sky": "Cube", "skyCube": "Clouds", "fogStart": 150, "fogEnd": 400}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 1.1, "shadows": "Soft", "shadowDistance": 60},
            rotation=(50, -35, 0)),
        yard(),
        truck(catalogue),
        obj("Cameras", children=[
            obj("DriveMainCamera", {"type": "ChaseCamera", "target": "/Truck1", "distance": 12, "height": 4.5},
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 300}, {"type": "AudioListener"},
                active=False, position=(-12, 5, 24)),
        ]),
        drive_canvas(),
        fp_canvas(),
        first_person_character(active=True),
    ]}


if __name__ == "__main__":
    sys.exit(main(scene, OUT, __doc__.splitlines()[0]))
