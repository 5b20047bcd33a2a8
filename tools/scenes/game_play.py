#!/usr/bin/env python3
"""Generates the level scene content/scenes/GamePlay.json and the sixty level layouts
content/prefabs/levels/<Mode><NN>.json it instances.

    tools/scenes/game_play.py            writes the scene and the layouts
    tools/scenes/game_play.py --check    exits 1 if a committed file differs from what this makes

The scene holds everything a level can show, hidden: the three environments, every layout,
the five trucks and three trailers (rig prefabs built by the game from
content/vehicles/rigs.json), the start markers, cameras, minimaps, the arrow, the city's
traffic, the HUD canvases and the cargo panels. LevelManager (on /LevelManager) shows what the
player's choices pick. The HUD, the walk mode and the cargo are other modules' content:
drive_hud.drive_canvas(), walk_hud.fp_canvas() / first_person_character() and
cargo_panels.cargo_panels(); where one of them is missing a plain stand-in takes its place.
"""

import argparse
import glob
import importlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from scene_kit import canvas, dumps, obj, rgba, write_or_check  # noqa: E402
from levels import build as level_build  # noqa: E402
from levels.links import LEVELS_PER_MODE, MODES, PLAY_PANEL, ROAD_MAT, ROAD_SIDES_MAT, ROCK_MAT, level_prefab  # noqa: E402
from levels.pieces import look, place, r3  # noqa: E402
from looks import splash  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "GamePlay.json")
LAYOUTS = os.path.join(ROOT, "content", "prefabs", "levels")
RIGS = os.path.join(ROOT, "content", "vehicles", "rigs.json")

MINIMAP_TEXTURE = "Minimap"
CHASE = "/Cameras/DriveMainCamera"


def optional(module):
    try:
        return importlib.import_module(module)
    except ImportError:
        return None


def registered_types():
    """Component type names the game registers, read from its sources: the scene leaves out
    what the build in this tree cannot load yet (and says so)."""
    names = set()
    for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
        with open(path, encoding="utf-8") as f:
            names.update(re.findall(r'Register<[\w:]+>\("(\w+)"\)', f.read()))
    return names


class Filter:
    def __init__(self):
        self.known = registered_types()
        self.dropped = set()

    def __call__(self, value):
        if isinstance(value, list):
            return [self(v) for v in value if not (isinstance(v, dict) and self._drop(v))]
        if isinstance(value, dict):
            return {k: self(v) for k, v in value.items()}
        return value

    def _drop(self, v):
        kind = v.get("type")
        if isinstance(kind, str) and kind not in self.known:
            self.dropped.add(kind)
            return True
        return False


# ---- rigs ----------------------------------------------------------------------------------


def rig_catalogue():
    with open(RIGS, encoding="utf-8") as f:
        return json.load(f)


def truck_entry(truck, index, cargo_module, walk_hud):
    """A truck of the level: the rig prefab with GamePlay, the walker's enter zone, the
    obstacle the city's walkers steer round, the rain that travels with it, the splash shown in
    water and, on a tractor, TrailerAttach at its coupling."""
    name = truck["name"]
    path = f"/Trucks/{name}"
    length, width = truck["length"], truck["width"]
    children = [
        place("Rain", (0, 9, 5), {"type": "ParticleEffect", "rate": 900, "maxParticles": 1400, "lifetime": 1.1,
                                  "prewarm": True, "shape": "Box", "shapeSize": [36, 2, 36],
                                  "velocity": [1.2, -15, 0], "velocitySpread": [0.6, 2, 0.6], "look": "Streak",
                                  "size": 0.025, "streakLength": 0.045, "color": rgba(0.78, 0.82, 0.9, 0.5),
                                  "seed": 11 + index}, active=False),
    ]
    children.append(tire_water(truck))
    if cargo_module:
        children += cargo_module.truck_cargo(name)

    def enter_zone(model):
        if walk_hud:
            return walk_hud.enter_zone(model)
        return {"type": "BoxCollider", "isTrigger": True, "size": r3((width + 3.0, 3.0, length + 3.0)),
                "center": [0, 1.6, 0]}

    overrides = []
    for camera in ("DriverCamera", "TopCamera"):
        overrides.append({"path": camera, "component": "Camera", "field": "farClipPlane", "value": 300})
    if truck.get("coupling") is not None:
        overrides.append({"path": "Coupling", "components": [{"type": "TrailerAttach", "RayCastDistance": 0.3}]})
    components = [
        {"type": "GamePlay", "DriverCamera": f"{path}/DriverCamera", "TopCamera": f"{path}/TopCamera",
         "Headlights": f"{path}/Headlights", "Lights": f"{path}/Lights", "Rain": f"{path}/Rain",
         "DriveCamera": CHASE, "BodyCameraTpsDistance": round(9.0 + 0.5 * index, 2),
         # A tractor's body view looks over the trailer it pulls rather than into its load.
         "BodyCameraTpsHeight": 3.4 if truck.get("coupling") is None else 6.5},
        enter_zone(truck),
        {"type": "NavObstacle", "shape": "Box", "size": r3((width + 0.4, 3.2, length + 0.4)), "center": [0, 1.6, 0]},
        {"type": "WaterParticle", "TireWater": f"{path}/TireWater"},
    ]
    return {"name": name, "prefab": f"rigs/{name}", "tag": "Player", "active": False,
            "overrides": overrides, "components": components, "children": children}


def tire_water(rig):
    """What WaterParticle shows in water: spray across the axles that meet it first, a truck's
    front and rear, a trailer's rearmost. Prewarmed, so it is there in the very step the rig
    drives in, which is also the one the level stops in."""
    axles = rig["axles"]
    is_trailer = "kingpin" in rig
    ends = [("Rear", min(axles))] if is_trailer else [("Front", max(axles)), ("Rear", min(axles))]
    sprays = []
    for i, (name, z) in enumerate(ends):
        spray = splash(name, active=True, width=round(rig["width"] - 0.2, 2), position=(0, 0.25, z), prewarm=True)
        # Seen from the chase camera fifteen metres back: bigger drops thrown higher than a wheel's own.
        spray["components"][0].update({"velocity": [0, 3.6, -2.2], "velocitySpread": [1.6, 1.2, 1.0],
                                       "lifetime": 0.9, "size": 0.38, "sizeSpread": 0.12, "rate": 260,
                                       "maxParticles": 320, "color": rgba(0.86, 0.93, 1.0, 0.8), "seed": 31 + i})
        sprays.append(spray)
    return obj("TireWater", active=False, children=sprays)


# The chase camera's follow distance and height once each trailer is coupled.
TRAILER_VIEW = {"Trailer1": (20.0, 6.5), "Trailer2": (22.0, 7.0), "Trailer3": (24.0, 7.5)}


def trailer_entry(trailer, catalogue, cargo_module):
    """A trailer of the level: the rig prefab with its path-finding obstacle and splash, and on
    each coupling point the TrailerAttachPoint that joins it to that truck."""
    name = trailer["name"]
    path = f"/Trailers/{name}"
    distance, height = TRAILER_VIEW[name]
    overrides = []
    for truck in catalogue["trucks"]:
        if truck.get("coupling") is None:
            continue
        overrides.append({"path": f"For{truck['name']}", "components": [{
            "type": "TrailerAttachPoint", "TrailerNavObstacle": path, "TrailerWheels": f"{path}/Wheels",
            "RootBody": path, "AttachingJoint": path, "DriveTrailerScript": path,
            "TractorConnectedAnchor": [0.0, catalogue["jointHeight"], truck["coupling"][0]],
            "DriveCamera": CHASE, "PickPoint": f"{path}/PickPoint", "TpsDistance": distance, "TpsHeight": height}]})
    entry = {"name": name, "prefab": f"rigs/{name}", "active": False, "overrides": overrides,
             "components": [{"type": "GameFail"}, {"type": "Trailer", "trailerJoint": path},
                            {"type": "NavObstacle", "shape": "Box",
                             "size": r3((trailer["width"] + 0.4, 3.4, trailer["length"] + 0.4)),
                             "center": [0, 1.7, 0]},
                            {"type": "WaterParticle", "TireWater": f"{path}/TireWater"}],
             "children": [tire_water(trailer)]}
    if cargo_module:
        entry["children"] += cargo_module.trailer_cargo(name)
    return entry


# ---- cameras, minimaps, arrow, sun -------------------------------------------------------------


def cameras():
    return obj("Cameras", children=[
        place("DriveMainCamera", (0, 6, -14),
              {"type": "ChaseCamera", "distance": 15.0, "height": 5.5, "lookHeight": 1.6},
              {"type": "Camera", "fieldOfView": 58, "nearClipPlane": 0.3, "farClipPlane": 300},
              {"type": "AudioListener"}, active=False)])


def minimaps():
    def minimap(name, size):
        return place(name, (0, 150, 0),
                     {"type": "Camera", "orthographic": True, "orthographicSize": size, "farClipPlane": 400,
                      "nearClipPlane": 1, "clearFlags": "SolidColor", "backgroundColor": rgba(0.1, 0.12, 0.1),
                      "targetTexture": MINIMAP_TEXTURE, "targetSize": [256, 256]},
                     {"type": "MinimapFollow", "targetTag": "Player", "height": 150, "turnWithTarget": True},
                     pitch=90, active=False)
    return obj("Minimaps", children=[minimap("HillMinimap", 70), minimap("OffroadMinimap", 70),
                                     minimap("CityMinimap", 55)])


def arrow():
    yellow = rgba(1.0, 0.78, 0.1)
    glow = rgba(0.45, 0.32, 0.0)
    return obj("Arrow", {"type": "ArrowFollow", "ArrowHeightFromPlayer": 2.25}, active=False, children=[
        look("Shaft", (0, 2.0, 0.1), "Box", (0.5, 0.3, 1.6), yellow, emission=glow, shadows=False),
        look("Head", (0, 2.0, 1.3), "Cone", (1.3, 1.0, 0.35), yellow, pitch=90, emission=glow, shadows=False,
             segments=4)])


def sun():
    return place("Sun", (0, 100, 0),
                 {"type": "DirectionalLight", "intensity": 1.0, "shadows": "Soft", "shadowDistance": 80},
                 {"type": "AudioSource", "enabled": False, "clip": "Rain", "loop": True, "playOnAwake": True,
                  "volume": 0.55, "spatial": False},
                 pitch=48, yaw=-35)


def materials():
    def material(name, texture, tiling=None):
        c = {"type": "Material", "mainTexture": texture}
        if tiling:
            c["tiling"] = tiling
        return obj(name, c)
    return obj("Materials", children=[material("RockMat", "rock"), material("RoadMat", "road", [1, 1]),
                                      material("RoadSidesMat", "road_side")])


SKIES = {
    "GreenSky": {"sky": "Cube", "cube": "Clouds", "ambientColor": rgba(0.45, 0.48, 0.52),
                 "fogColor": rgba(0.74, 0.84, 0.93)},
    "SnowSky": {"sky": "Cube", "cube": "Winter", "ambientColor": rgba(0.55, 0.58, 0.64),
                "fogColor": rgba(0.86, 0.89, 0.93)},
    "RainSky": {"sky": "Cube", "cube": "Storm", "ambientColor": rgba(0.3, 0.32, 0.36),
                "groundAmbientColor": rgba(0.16, 0.16, 0.17), "fogColor": rgba(0.42, 0.45, 0.5)},
    # Moonlight enough to see the land's shape; the road ahead is the headlights' to show.
    "NightSky": {"sky": "Cube", "cube": "Night", "ambientColor": rgba(0.2, 0.23, 0.34),
                 "groundAmbientColor": rgba(0.08, 0.08, 0.11), "fogColor": rgba(0.06, 0.07, 0.12)},
}


def skies():
    return obj("Skies", children=[obj(name, {"type": "SkyMaterial", **fields}) for name, fields in SKIES.items()])


def render_settings():
    return obj("RenderSettings", {"type": "RenderSettings", "skyMaterial": "/Skies/GreenSky", "fog": True,
                                  "fogStart": 150, "fogEnd": 300})


# ---- levels, markers ---------------------------------------------------------------------------

MARKER_LISTS = [(f"FPStartPosition{m}Levels", f"TruckStartPosition{m}Levels", f"TrailerStartPosition{m}Levels", m)
                for m in ("Offroad", "Hill", "City", "Parking")]


# Scene objects a layout's parts point at: the shared materials and the HUD. A layout's own
# paths cannot leave it, so the generator lifts these fields out of the layout file and the
# scene's reference to the layout sets them (an override each).
SCENE_PATHS = ("/Materials/", "/DriveCanvas/")


def split_scene_fields(o, prefix="", overrides=None):
    """Removes fields that point into the scene from a layout's objects, in place; returns the
    overrides that put them back."""
    overrides = [] if overrides is None else overrides
    for c in o.get("components", []):
        for field in [f for f, v in c.items() if isinstance(v, str) and v.startswith(SCENE_PATHS)]:
            overrides.append({"path": prefix, "component": c["type"], "field": field, "value": c.pop(field)})
    for child in o.get("children", []):
        split_scene_fields(child, f"{prefix}/{child['name']}" if prefix else child["name"], overrides)
    return overrides


def layout(L):
    """The layout file of a level and the overrides its reference carries."""
    data = L.prefab()
    return data, split_scene_fields(data["objects"][0])


def level_refs(levels):
    groups = []
    for mode in MODES:
        refs = []
        for L in levels[mode]:
            _, overrides = layout(L)
            ref = {"name": L.name, "prefab": level_prefab(mode, L.index), "active": False}
            if overrides:
                ref["overrides"] = overrides
            refs.append(ref)
        groups.append(obj(mode, children=refs))
    return obj("Levels", children=groups)


def markers(levels):
    lists = []
    for fp, truck, trailer, mode in MARKER_LISTS:
        for list_name, pick in ((fp, "walker"), (truck, "truck"), (trailer, "trailer")):
            lists.append(obj(list_name, children=[getattr(L, pick).marker(f"{L.index + 1:02d}")
                                                  for L in levels[mode]]))
    return obj("Markers", children=lists)


# ---- other modules' content --------------------------------------------------------------------


def hud(drive_hud):
    """The PlayUI object and the driving canvas."""
    if drive_hud:
        return [drive_hud.play_ui(), drive_hud.drive_canvas()]
    return [obj("DriveCanvas", canvas(1), active=False, children=[obj("PlayPanel", active=False)])]


def walk_content(walk_hud):
    if walk_hud:
        return walk_hud.fp_canvas(), walk_hud.first_person_character(), walk_hud.FP_CAMERA
    fp_canvas = obj("FPCanvas", canvas(1), active=False)
    character = obj("FirstPersonCharacter", active=False, children=[
        place("FPCamera", (0, 1.7, 0), {"type": "Camera", "fieldOfView": 60, "farClipPlane": 300})])
    return fp_canvas, character, "/FirstPersonCharacter/FPCamera"


def cargo_content(cargo):
    if cargo:
        return cargo.cargo_panels()
    return [obj(f"CargoSelectionPanel{i}", canvas(2), active=False) for i in (1, 2, 3)]


# ---- the controller ----------------------------------------------------------------------------


def level_manager(levels, catalogue, fp_camera, cargo):
    trucks = [f"/Trucks/{t['name']}" for t in catalogue["trucks"]]
    trailers = [f"/Trailers/{t['name']}" for t in catalogue["trailers"]]
    fields = {
        "type": "LevelManager",
        "DirectionalLight": "/Sun", "DriveCanvas": "/DriveCanvas", "FPCanvas": "/FPCanvas",
        "DriveMainCamera": CHASE,
        "RockMat": ROCK_MAT, "RoadMat": ROAD_MAT, "RoadSidesMat": ROAD_SIDES_MAT,
        "RockSnowTex": "rock_snow", "RockSimpleTex": "rock", "RoadSnowTex": "road_snow", "RoadSimpleTex": "road",
        "RoadSideSnowTex": "road_side_snow", "RoadSideSimpleTex": "road_side",
        "GreenSky": "/Skies/GreenSky", "NightSky": "/Skies/NightSky", "SnowSky": "/Skies/SnowSky",
        "RainSky": "/Skies/RainSky",
        "SnowTrees": f"{HILL_ENV}/SnowTrees", "GreenTrees": f"{HILL_ENV}/GreenTrees", "RainTrees": f"{HILL_ENV}/RainTrees",
        "trn": f"{HILL_ENV}/trn", "SnowTextures": level_build.SNOW_TEXTURES, "GreenTextures": level_build.GREEN_TEXTURES,
        "HillAndOffroadEnvironment": HILL_ENV, "CityEnvironment": "/Environment/CityEnvironment",
        "ParkingEnvironment": "/Environment/ParkingEnvironment", "Road": f"{HILL_ENV}/Road",
        "CityTraffic": "/CityTraffic",
        "CargoSelectionPanel1": "/CargoSelectionPanel1", "CargoSelectionPanel2": "/CargoSelectionPanel2",
        "CargoSelectionPanel3": "/CargoSelectionPanel3",
        "FirstPersonCharacter": "/FirstPersonCharacter", "DriveCamera": CHASE, "FPCamera": fp_camera,
        "Arrow": "/Arrow", "OffroadMinimap": "/Minimaps/OffroadMinimap", "HillMinimap": "/Minimaps/HillMinimap",
        "CityMinimap": "/Minimaps/CityMinimap",
        "Trucks": trucks, "Trailers": trailers,
    }
    for n, trailer in enumerate(trailers, start=1):
        fields[f"Trailer{n}AttachPoints"] = [f"{trailer}/For{t}" for t in ("Truck3", "Truck4", "Truck5")]
    if cargo:
        fields.update(cargo.cargo_lists("/Trucks", "/Trailers"))
    for mode in MODES:
        fields[f"{mode}Levels"] = [f"/Levels/{mode}/{L.name}" for L in levels[mode]]
    for fp, truck, trailer, mode in MARKER_LISTS:
        for list_name in (fp, truck, trailer):
            fields[list_name] = [f"/Markers/{list_name}/{i + 1:02d}" for i in range(LEVELS_PER_MODE)]
    return obj("LevelManager", fields)


HILL_ENV = "/Environment/HillAndOffroadEnvironment"


def scene(levels):
    catalogue = rig_catalogue()
    drive_hud, walk_hud, cargo = optional("drive_hud"), optional("walk_hud"), optional("cargo_panels")
    fp_canvas, character, fp_camera = walk_content(walk_hud)
    objects = [
        level_manager(levels, catalogue, fp_camera, cargo),
        render_settings(), skies(), materials(), sun(),
        obj("Environment", children=level_build.environments()),
        level_refs(levels),
        markers(levels),
        obj("Trucks", children=[truck_entry(t, i, cargo, walk_hud) for i, t in enumerate(catalogue["trucks"])]),
        obj("Trailers", children=[trailer_entry(t, catalogue, cargo) for t in catalogue["trailers"]]),
        cameras(), arrow(), minimaps(),
        level_build.city_traffic(),
        character, *hud(drive_hud), fp_canvas, *cargo_content(cargo),
    ]
    return {"objects": objects}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = parser.parse_args()
    levels = level_build.all_levels()
    keep = Filter()
    status = 0
    os.makedirs(LAYOUTS, exist_ok=True)
    for mode in MODES:
        for L in levels[mode]:
            status |= write_or_check(keep(layout(L)[0]), os.path.join(LAYOUTS, f"{L.name}.json"), args.check)
    status |= write_or_check(keep(scene(levels)), SCENE, args.check)
    if keep.dropped:
        print("left out, not registered in this tree yet: " + ", ".join(sorted(keep.dropped)), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
