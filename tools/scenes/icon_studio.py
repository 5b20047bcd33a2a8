#!/usr/bin/env python3
"""Generates content/scenes/IconStudio.json, where the game photographs its own truck for its icons.

    tools/scenes/icon_studio.py            writes the scene
    tools/scenes/icon_studio.py --check    exits 1 if the committed scene differs from what this makes

Truck3 from the rig builder, three-quarters from the front and a little above, with nothing
else in view. Two cameras share one place: one clears to black, the other (inactive) to white;
tools/desktop/make_icons.py takes a picture through each and works out the transparency from
the difference, so the edges keep their smoothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import CONTENT, look_rotation, main, obj, ref  # noqa: E402

OUT = os.path.join(CONTENT, "scenes", "IconStudio.json")
TRUCK = "Truck3"
EYE = (7.6, 3.7, 8.4)
LOOK_AT = (0.0, 1.45, -0.45)


def camera(name, background, active):
    return obj(name, {"type": "Camera", "fieldOfView": 38, "nearClipPlane": 1, "farClipPlane": 60,
                      "clearFlags": "SolidColor", "backgroundColor": background},
               active=active, position=EYE, rotation=look_rotation(EYE, LOOK_AT))


def scene():
    return {"objects": [
        # No fog and even light from all round: the picture is the truck alone.
        obj("Light", {"type": "RenderSettings", "fog": False, "sunSize": 0,
                      "ambientColor": [0.62, 0.62, 0.66, 1], "groundAmbientColor": [0.34, 0.33, 0.32, 1]}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 1.05, "shadows": "None"}, rotation=(42, -150, 0)),
        camera("CameraOnBlack", [0, 0, 0, 1], True),
        camera("CameraOnWhite", [1, 1, 1, 1], False),
        ref(TRUCK, f"rigs/{TRUCK}/display"),
    ]}


if __name__ == "__main__":
    sys.exit(main(scene, OUT, __doc__.splitlines()[0]))
