"""Building blocks of level layouts: solid things, hurdles, water, gates, the rock slide, the
parking zone, the route and the level's reward. Positions are world positions (a layout's
root stands at the origin); yaw is degrees about +y, 0 facing +z."""

import math

from scene_kit import obj, rgba

from .links import LEVEL_MANAGER, PLAY_PANEL

WHITE = rgba(1, 1, 1)
PAINT_WHITE = rgba(0.95, 0.95, 0.92)
PAINT_YELLOW = rgba(0.98, 0.8, 0.12)
CONE_ORANGE = rgba(1.0, 0.42, 0.08)
STRIPE_RED = rgba(0.85, 0.12, 0.1)
ZONE_GREEN = rgba(0.3, 0.95, 0.4, 0.25)
DARK = rgba(0.12, 0.12, 0.13)
WOOD = rgba(0.62, 0.45, 0.3)
ROCK = rgba(0.56, 0.54, 0.5)
REFLECTOR = rgba(1.0, 0.55, 0.1)


def r3(v, n=3):
    return [round(float(c), n) for c in v]


def renderer(kind, size, color=WHITE, texture=None, tiling=None, emission=None, material=None, shadows=True,
             specular=None, segments=None):
    c = {"type": "MeshRenderer", "mesh": kind, "size": r3(size)}
    if material:
        c["material"] = material
    c["color"] = color
    if texture:
        c["texture"] = texture
    if tiling:
        c["tiling"] = r3(tiling, 2)
    if emission:
        c["emission"] = emission
    if specular is not None:
        c["specular"] = specular
    if segments:
        c["segments"] = segments
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size, center=None, trigger=False, friction=None):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def level_fail():
    """Fails the level a moment after dropped cargo lands on this object."""
    return {"type": "LevelFail", "PlayPanel": PLAY_PANEL}


def place(name, pos, *components, yaw=0.0, pitch=0.0, roll=0.0, tag=None, children=None, active=True):
    return obj(name, *components, position=r3(pos) if any(pos) else None, rotation=[round(pitch, 2), round(yaw, 2), round(roll, 2)]
               if (yaw or pitch or roll) else None, tag=tag, children=children, active=active)


def solid(name, pos, size, color=WHITE, yaw=0.0, pitch=0.0, texture=None, tiling=None, tag=None, material=None,
          cargo_fails=False, children=None, emission=None):
    """A box that is seen and felt; pos is the centre of its bottom face."""
    comps = [renderer("Box", size, color, texture, tiling, material=material, emission=emission),
             box_collider(size, center=(0, size[1] / 2, 0))]
    comps[0] = dict(comps[0])
    body = obj("Body", comps[0], position=[0, round(size[1] / 2, 3), 0])
    own = [comps[1]]
    if cargo_fails:
        own.append(level_fail())
    return place(name, pos, *own, yaw=yaw, pitch=pitch, tag=tag, children=[body] + (children or []))


def look(name, pos, kind, size, color=WHITE, yaw=0.0, pitch=0.0, roll=0.0, texture=None, tiling=None, material=None,
         emission=None, shadows=True, segments=None, specular=None):
    """Something only seen."""
    return place(name, pos, renderer(kind, size, color, texture, tiling, emission, material, shadows,
                                     specular=specular, segments=segments), yaw=yaw, pitch=pitch, roll=roll)


# ---- hurdles: touching one fails the level ---------------------------------------------------


def cone(name, pos):
    return place(name, pos, {"type": "CylinderCollider", "radius": 0.22, "height": 0.75, "center": [0, 0.375, 0]},
                 tag="Hurdle", children=[
                     look("Cone", (0, 0.36, 0), "Cone", (0.44, 0.72, 0.44), CONE_ORANGE, segments=12),
                     look("Band", (0, 0.42, 0), "Cylinder", (0.3, 0.09, 0.3), PAINT_WHITE, segments=12),
                     look("Foot", (0, 0.02, 0), "Box", (0.56, 0.04, 0.56), DARK)])


def barrier(name, pos, yaw, length=3.0):
    """A red and white road-works barrier on two feet."""
    return place(name, pos, box_collider((length, 1.1, 0.4), center=(0, 0.55, 0)), yaw=yaw, tag="Hurdle", children=[
        look("Board", (0, 0.8, 0), "Box", (length, 0.35, 0.08), WHITE, texture="stripes",
             tiling=(length / 1.2, 1)),
        look("FootLeft", (-length / 2 + 0.2, 0.3, 0), "Box", (0.08, 0.6, 0.5), DARK),
        look("FootRight", (length / 2 - 0.2, 0.3, 0), "Box", (0.08, 0.6, 0.5), DARK)])


def log(name, pos, yaw, length=6.0, radius=0.35, pitch=0.0):
    """A felled trunk lying across (yaw 0: along x)."""
    return place(name, (pos[0], pos[1] + radius, pos[2]),
                 {"type": "CylinderCollider", "radius": radius, "height": length, "direction": "X"},
                 yaw=yaw, roll=pitch, tag="Hurdle",
                 children=[look("Trunk", (0, 0, 0), "Cylinder", (2 * radius, length, 2 * radius), WOOD,
                                texture="wood", roll=90, segments=10)])


def rock(name, pos, radius, material=None, squash=0.7, yaw=0.0):
    """A boulder sunk a little into the ground."""
    h = radius * squash
    return place(name, pos, {"type": "SphereCollider", "radius": round(radius * 0.85, 3),
                             "center": [0, round(h * 0.55, 3), 0]}, yaw=yaw, tag="Hurdle",
                 children=[look("Stone", (0, h * 0.55, 0), "Sphere", (2 * radius, 2 * h, 1.7 * radius),
                                ROCK, texture="rock", material=material, segments=7)])


def barrel(name, pos, color=rgba(0.15, 0.35, 0.7)):
    return place(name, pos, {"type": "CylinderCollider", "radius": 0.3, "height": 0.9, "center": [0, 0.45, 0]},
                 tag="Hurdle", children=[look("Drum", (0, 0.45, 0), "Cylinder", (0.6, 0.9, 0.6), color,
                                              texture="metal", segments=12)])


CAR_COLOURS = [rgba(0.75, 0.12, 0.1), rgba(0.12, 0.3, 0.7), rgba(0.85, 0.85, 0.82), rgba(0.15, 0.15, 0.16),
               rgba(0.2, 0.5, 0.3), rgba(0.9, 0.7, 0.1), rgba(0.5, 0.52, 0.56), rgba(0.45, 0.2, 0.45)]


def car_body(color, van=False):
    """The look of a car (or van), origin on the ground under its middle, facing +z."""
    length, width = (5.2, 2.0) if van else (4.3, 1.8)
    parts = [look("Body", (0, 0.65, 0), "Box", (width, 0.7, length), color, specular=0.5)]
    if van:
        parts.append(look("Box", (0, 1.45, -0.4), "Box", (width, 1.2, length - 1.4), color, specular=0.4))
        parts.append(look("Windscreen", (0, 1.3, length / 2 - 1.0), "Box", (width * 0.92, 0.8, 0.5),
                          rgba(0.15, 0.2, 0.28), specular=0.9))
    else:
        parts.append(look("Cabin", (0, 1.25, -0.2), "Box", (width * 0.9, 0.55, length * 0.5),
                          rgba(0.15, 0.2, 0.28), specular=0.9))
    for i, (x, z) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
        parts.append(look(f"Wheel{i + 1}", (x * (width / 2 - 0.05), 0.33, z * (length / 2 - 0.8)), "Cylinder",
                          (0.66, 0.24, 0.66), DARK, roll=90, segments=10))
    return parts, (width, 1.6 if not van else 2.1, length)


def parked_car(name, pos, yaw, color_index=0, van=False):
    parts, size = car_body(CAR_COLOURS[color_index % len(CAR_COLOURS)], van)
    return place(name, pos, box_collider(size, center=(0, size[1] / 2 + 0.1, 0)), yaw=yaw, tag="Hurdle",
                 children=parts)


def post(name, pos, night=False):
    """A marker post beside a track, with a reflector that glows in the dark."""
    kids = [look("Pole", (0, 0.6, 0), "Box", (0.14, 1.2, 0.14), PAINT_WHITE, shadows=False),
            look("Band", (0, 1.05, 0), "Box", (0.15, 0.18, 0.15), REFLECTOR,
                 emission=rgba(0.9, 0.4, 0.05) if night else None, shadows=False)]
    return place(name, pos, children=kids)


# ---- water, gates, rock slides ---------------------------------------------------------------


def water(name, pos, size, yaw=0.0, surface=True):
    """A trigger tagged "Water" from pos (the surface's centre) down size[1] metres; driving
    into it fails the level."""
    kids = []
    if surface:
        kids.append(look("Surface", (0, 0, 0), "Plane", (size[0], 1, size[2]), rgba(0.25, 0.48, 0.7, 0.85),
                         texture="water", tiling=(size[0] / 8, size[2] / 8), shadows=False))
    return place(name, pos, box_collider((size[0], size[1] + 0.6, size[2]), center=(0, -size[1] / 2 + 0.3, 0),
                                         trigger=True), yaw=yaw, tag="Water", children=kids)


def gate(name, pos, yaw, width=9.0, approach=14.0):
    """A boom gate across the way at pos, facing yaw (the way through). It opens while a ready
    rig with its engine running stands in its trigger, which reaches approach metres out on
    both sides; the boom itself is a hurdle."""
    half = width / 2
    bar_len = width - 0.6
    motion = {"parameter": "GateOpen", "target": "Pivot", "ease": "InOutSine",
              "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1.2, "rotation": [0, 0, -82]}]}
    return place(name, pos,
                 box_collider((width + 2, 4, 2 * approach), center=(0, 2, 0), trigger=True),
                 {"type": "Animator", "parameters": [{"name": "GateOpen", "value": False}], "motions": [motion]},
                 yaw=yaw, tag="Gate", children=[
                     look("Housing", (-half - 0.5, 0.6, 0), "Box", (0.8, 1.2, 0.8), PAINT_YELLOW),
                     look("Rest", (half + 0.3, 0.5, 0), "Box", (0.25, 1.0, 0.25), PAINT_YELLOW),
                     place("Pivot", (-half - 0.5, 1.15, 0), children=[
                         place("Bar", (bar_len / 2 + 0.4, 0, 0),
                               {"type": "RigidBody", "isKinematic": True},
                               box_collider((bar_len, 0.25, 0.25)), tag="Hurdle", children=[
                                   look("Boom", (0, 0, 0), "Box", (bar_len, 0.16, 0.16), WHITE, texture="stripes",
                                        tiling=(bar_len / 1.5, 1))])])])


def rock_slide(trigger_pos, trigger_yaw, trigger_size, stones):
    """The "LandSliding" trigger and the "LandSlidingThings" it sets off. stones: (x, y, z,
    radius) of each stone where it starts; they are hidden until the rig drives into the
    trigger, then fall as loose bodies, and hitting one fails the level."""
    trig = place("LandSliding", trigger_pos, box_collider(trigger_size, center=(0, trigger_size[1] / 2, 0),
                                                         trigger=True), yaw=trigger_yaw, tag="LandSliding")
    kids = []
    for i, (x, y, z, r) in enumerate(stones):
        kids.append(place(f"Stone{i + 1:02d}", (x, y, z), {"type": "RigidBody", "mass": round(900 * r ** 3, 1),
                                                           "angularDrag": 0.6, "drag": 0.05},
                          box_collider((1.5 * r, 1.3 * r, 1.5 * r), friction=0.9), tag="Hurdle",
                          yaw=(i * 47) % 360, children=[
                              look("Look", (0, 0, 0), "Sphere", (1.7 * r, 1.5 * r, 1.7 * r), ROCK, texture="rock",
                                   segments=8)]))
    cx = sum(s[0] for s in stones) / len(stones)
    cy = max(s[1] for s in stones)
    cz = sum(s[2] for s in stones) / len(stones)
    dust = place("Dust", (cx, cy, cz), {"type": "ParticleEffect", "rate": 40, "maxParticles": 160,
                                        "lifetime": 2.5, "shape": "Box", "shapeSize": [8, 2, 8],
                                        "velocity": [0, -1.5, 0], "velocitySpread": [1.5, 1.0, 1.5],
                                        "gravity": 0.4, "worldSpace": True, "look": "Mesh", "mesh": "Box",
                                        "size": 0.25, "sizeSpread": 0.1, "color": ROCK, "texture": "rock",
                                        "spin": 200, "seed": 7})
    things = place("LandSlidingThings", (0, 0, 0), children=[
        obj("Stones", active=False, children=kids + [dust])])
    return [trig, things]


# ---- the goal --------------------------------------------------------------------------------


def parking_zone(pos, yaw, bay=(4.6, 12.0), style="bay", night=False, zone=(3.0, 6.0)):
    """The "Parking" trigger with "ParkingPoint" at its centre, in a painted bay. pos is the
    bay's centre on the ground, yaw the way in. style: "bay" (lines and corner cones), "dock"
    (a loading dock with bumpers at the head) or "depot" (a gravel pad behind posts)."""
    w, l = bay
    line = 0.15
    kids = [place("ParkingPoint", (0, 0, 0)),
            place("Flag", (0, 0, 0), tag="LevelEnd"),
            look("Glow", (0, 1.0, 0), "Box", (zone[0], 2.0, zone[1]), ZONE_GREEN,
                 emission=rgba(0.05, 0.35, 0.1), shadows=False)]
    paint = PAINT_YELLOW if style != "bay" else PAINT_WHITE
    for n, (x, z, sx, sz) in {"LineLeft": (-w / 2, 0, line, l), "LineRight": (w / 2, 0, line, l),
                              "LineHead": (0, l / 2, w + line, line)}.items():
        kids.append(look(n, (x, 0.03, z), "Box", (sx, 0.02, sz), paint, shadows=False))
    kids.append(look("Cross", (0, 0.03, 0), "Box", (w * 0.6, 0.02, 0.3), paint, shadows=False))
    if style == "bay":
        for i, (x, z) in enumerate(((-w / 2 - 0.5, -l / 2), (w / 2 + 0.5, -l / 2))):
            kids.append(look(f"Cone{i + 1}", (x, 0.36, z), "Cone", (0.44, 0.72, 0.44), CONE_ORANGE, segments=12))
    elif style == "dock":
        kids.append(place("Dock", (0, 0, l / 2 + 1.5), box_collider((w + 6, 1.3, 3), center=(0, 0.65, 0)),
                          level_fail(), children=[
                              look("Platform", (0, 0.65, 0), "Box", (w + 6, 1.3, 3), rgba(0.6, 0.6, 0.58),
                                   texture="concrete"),
                              look("Edge", (0, 1.2, -1.52), "Box", (w + 6, 0.2, 0.05), PAINT_YELLOW,
                                   texture="stripes", tiling=(4, 1)),
                              look("BumperLeft", (-1.1, 0.7, -1.6), "Box", (0.4, 0.5, 0.25), DARK),
                              look("BumperRight", (1.1, 0.7, -1.6), "Box", (0.4, 0.5, 0.25), DARK),
                              look("Door", (0, 2.6, 1.3), "Box", (3.6, 3.0, 0.2), rgba(0.75, 0.75, 0.78),
                                   texture="metal", tiling=(1, 3)),
                              look("Wall", (0, 2.6, 1.55), "Box", (w + 6, 3.2, 0.3), rgba(0.82, 0.8, 0.74),
                                   texture="concrete"),
                              look("Lamp", (0, 4.4, 1.2), "Box", (0.6, 0.2, 0.3), rgba(1, 0.95, 0.8),
                                   emission=rgba(1, 0.9, 0.6))] + ([place("Light", (0, 4.2, 0), {
                                       "type": "SpotLight", "color": rgba(1, 0.92, 0.75), "intensity": 2.5,
                                       "range": 18, "spotAngle": 80, "innerSpotAngle": 50}, pitch=70)]
                                       if night else [])))
    else:  # depot
        for i in range(6):
            side = -1 if i % 2 == 0 else 1
            z = -l / 2 + (i // 2) * l / 2
            kids.append(post(f"Post{i + 1}", (side * (w / 2 + 0.8), 0, z), night))
    if night and style != "dock":
        kids.append(place("Lamp", (w / 2 + 1.2, 0, l / 2), children=[
            look("Pole", (0, 2.5, 0), "Cylinder", (0.16, 5, 0.16), DARK, segments=8),
            look("Head", (0, 5.0, 0), "Box", (0.5, 0.2, 0.5), rgba(1, 0.95, 0.8), emission=rgba(1, 0.9, 0.6)),
            place("Light", (0, 4.9, 0), {"type": "PointLight", "color": rgba(1, 0.9, 0.7), "intensity": 2.0,
                                        "range": 16})]))
    return place("Parking", pos, box_collider((zone[0], 2.0, zone[1]), center=(0, 1.0, 0), trigger=True),
                 yaw=yaw, tag="Parking", children=kids)


def route(points):
    """The autopilot's way, as empty objects "P01", "P02", ... (data only, never drawn)."""
    return obj("Route", children=[place(f"P{i + 1:02d}", p) for i, p in enumerate(points)])


def sign(name, pos):
    """A pointer at the start that keeps turned towards the level's end ("LevelEnd")."""
    return place(name, pos, children=[
        look("Pole", (0, 1.1, 0), "Box", (0.12, 2.2, 0.12), DARK),
        place("Pointer", (0, 2.3, 0), {"type": "LookAt"}, children=[
            look("Arrow", (0, 0, 0.35), "Box", (0.5, 0.35, 0.9), PAINT_YELLOW, emission=rgba(0.3, 0.22, 0.0)),
            look("Tip", (0, 0, 0.95), "Cone", (0.6, 0.5, 0.35), PAINT_YELLOW, pitch=90,
                 emission=rgba(0.3, 0.22, 0.0), segments=4)])])


def reward(amount):
    """Binds the level's reward: showing the layout hands the amount to LevelManager (named,
    since a layout's own paths cannot leave it)."""
    return {"type": "EnableActions", "onEnable": [{"targetName": LEVEL_MANAGER.strip("/"), "component": "LevelManager",
                                                   "method": "SetRewardAmount", "arg": amount}]}


def level_root(name, amount, children):
    return obj(name, reward(amount), children=children)


def yaw_between(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
