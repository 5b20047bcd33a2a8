"""The level looks as scene data: the four skies, the rock, road and road-side materials with
their snow and plain textures, terrain layer sets, headlights, street lamps, rain, a wheel's
splash, falling stones and a gate's "GateOpen" motion. Scene generators import these so every
scene names the same assets the same way (docs/architecture.md, "Lights, particles, animation").

    from looks import looks_root, headlights, rain
    obj("Looks", active=False, children=looks_root())   # /Looks/GreenSky, /Looks/RockMat, ...
"""

from scene_kit import obj, rgba

# ---- skies ---------------------------------------------------------------------------------

# name: (built-in cube sky, ambient on faces up, ambient on faces down, fog colour)
SKIES = {
    "GreenSky": ("Clouds", rgba(0.42, 0.45, 0.50), rgba(0.25, 0.24, 0.22), rgba(0.74, 0.84, 0.93)),
    "SnowSky": ("Winter", rgba(0.55, 0.58, 0.64), rgba(0.42, 0.43, 0.46), rgba(0.86, 0.90, 0.95)),
    "RainSky": ("Storm", rgba(0.30, 0.32, 0.35), rgba(0.16, 0.16, 0.17), rgba(0.45, 0.48, 0.52)),
    # Dark, yet the road and the truck still read: headlights do the rest.
    "NightSky": ("Night", rgba(0.10, 0.12, 0.20), rgba(0.03, 0.03, 0.05), rgba(0.05, 0.07, 0.13)),
}


def sky(name):
    cube, ambient, ground, fog = SKIES[name]
    return obj(name, {"type": "SkyMaterial", "sky": "Cube", "cube": cube, "ambientColor": ambient,
                      "groundAmbientColor": ground, "fogColor": fog})


# ---- materials and textures ----------------------------------------------------------------

# The texture names each material swaps between: (snow, plain).
MATERIAL_TEXTURES = {
    "RockMat": ("rock_snow", "rock"),
    "RoadMat": ("road_snow", "road"),
    "RoadSidesMat": ("road_side_snow", "road_side"),
}
# LevelManager's texture fields by name.
TEXTURES = {
    "RockSnowTex": "rock_snow", "RockSimpleTex": "rock",
    "RoadSnowTex": "road_snow", "RoadSimpleTex": "road",
    "RoadSideSnowTex": "road_side_snow", "RoadSideSimpleTex": "road_side",
}
# One texture per terrain layer, in layer order: ground, track, slope, accent.
SNOW_TEXTURES = ["snow", "snow_dirt", "rock_snow", "snow_grass"]
GREEN_TEXTURES = ["grass", "dirt", "rock", "meadow"]


def material(name, texture, tiling=(1, 1), specular=0.1):
    return obj(name, {"type": "Material", "mainTexture": texture, "tiling": list(tiling), "specular": specular})


def looks_root(snow=False):
    """The children of an inactive asset object: the four skies and the three materials."""
    pick = 0 if snow else 1
    return [sky(name) for name in SKIES] + [material(name, textures[pick]) for name, textures in MATERIAL_TEXTURES.items()]


def terrain_layers(textures, tile=8.0):
    return [{"texture": t, "tileSize": tile} for t in textures]


# ---- lights --------------------------------------------------------------------------------


def spot(name, position, rotation, intensity=10.0, range_=40.0, angle=60.0, inner=40.0, color=None):
    c = {"type": "SpotLight", "intensity": intensity, "range": range_, "spotAngle": angle, "innerSpotAngle": inner}
    if color:
        c["color"] = color
    return obj(name, c, position=position, rotation=rotation)


def headlights(front_z, height=1.0, half_width=0.8, active=True):
    """The beams of a truck whose front is at front_z (local): two spots tipped a little down."""
    return obj("Headlights", active=active, children=[
        spot("LeftBeam", (-half_width, height, front_z), (6, -3, 0), color=rgba(1.0, 0.96, 0.86)),
        spot("RightBeam", (half_width, height, front_z), (6, 3, 0), color=rgba(1.0, 0.96, 0.86)),
    ])


def street_lamp(name, position, height=5.5, intensity=3.0, range_=11.0, color=rgba(1.0, 0.85, 0.6)):
    """A post with a glowing head and the pool of light under it."""
    x, y, z = position
    return obj(name, position=(x, y, z), children=[
        obj("Post", {"type": "MeshRenderer", "mesh": "Cylinder", "size": [0.16, height, 0.16],
                     "color": rgba(0.25, 0.26, 0.28), "texture": "metal"}, position=(0, height / 2, 0)),
        obj("Head", {"type": "MeshRenderer", "mesh": "Sphere", "size": [0.45, 0.3, 0.45], "color": rgba(1, 0.9, 0.7),
                     "emission": rgba(1.0, 0.85, 0.55), "castShadows": False}, position=(0, height, 0)),
        obj("Light", {"type": "PointLight", "intensity": intensity, "range": range_, "color": color},
            position=(0, height - 0.4, 0)),
    ])


# ---- particles -----------------------------------------------------------------------------


def rain(name="Rain", active=True, position=(0, 9, 4)):
    """Streaks falling in a box over the object they hang under, travelling with it."""
    return obj(name, {"type": "ParticleEffect", "look": "Streak", "shape": "Box", "shapeSize": [36, 0, 44],
                      "velocity": [0, -14, 0], "velocitySpread": [0.4, 1.5, 0.4], "rate": 1400, "maxParticles": 1600,
                      "lifetime": 0.9, "prewarm": True, "size": 0.035, "streakLength": 0.05,
                      "color": rgba(0.75, 0.8, 0.9, 0.55), "worldSpace": False}, active=active, position=position)


def splash(name="TireWater", active=False, width=None, position=None, prewarm=False):
    """Spray thrown up and back from a wheel in water; stays where it was thrown. With width, a
    sheet of it across a whole axle; prewarmed, it shows full at once (even in a stopped game)."""
    effect = {"type": "ParticleEffect", "look": "Billboard", "shape": "Sphere", "shapeSize": [0.6, 0.2, 0.6],
              "velocity": [0, 2.5, -1.5], "velocitySpread": [1.2, 1.0, 0.8], "gravity": 1, "rate": 90,
              "maxParticles": 120, "lifetime": 0.7, "size": 0.22, "sizeSpread": 0.08,
              "color": rgba(0.8, 0.88, 0.95, 0.7), "worldSpace": True}
    if width is not None:
        effect.update({"shape": "Box", "shapeSize": [width, 0.2, 0.8]})
    if prewarm:
        effect["prewarm"] = True
    return obj(name, effect, active=active, position=position)


def stones(name="Stones", active=False, area=(8, 2, 3), floor=-8.0, count_rate=14):
    """Rocks tumbling down from above the object and coming to rest on the ground below."""
    return obj(name, {"type": "ParticleEffect", "look": "Mesh", "mesh": "Box", "texture": "rock", "shape": "Box",
                      "shapeSize": list(area), "velocity": [0, -1, 2], "velocitySpread": [1, 1, 1], "gravity": 1,
                      "floor": floor, "rate": count_rate, "maxParticles": 40, "lifetime": 8, "size": 0.7,
                      "sizeSpread": 0.25, "color": rgba(0.7, 0.68, 0.65), "worldSpace": True}, active=active)


# ---- animation -----------------------------------------------------------------------------


def gate_animator(target="Bar", open_angle=80.0, seconds=1.5):
    """An Animator whose "GateOpen" swings the target child up about its local Z."""
    return {"type": "Animator", "parameters": [{"name": "GateOpen", "value": False}],
            "motions": [{"parameter": "GateOpen", "target": target, "ease": "InOutSine",
                         "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": seconds, "rotation": [0, 0, open_angle]}]}]}
