"""Small building blocks for scene files: objects, UI widgets, meshes, and a writer that keeps
the JSON compact and diff-friendly (one line per component where it fits).

An object is a plain dict in the scene-file format. Helpers return objects so that a scene
reads as a tree of calls:

    obj("Play", ui(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(520, 150)),
        image(GREEN), button(action("/Menu", "MainMenu", "OnPlayClick")),
        children=[label("PLAY", 80)])
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---- objects -------------------------------------------------------------------------------


def obj(name, *components, children=None, active=True, position=None, rotation=None, scale=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    comps = [c for c in components if c]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = [c for c in children if c]
    return o


def ref(name, prefab, *components, children=None, overrides=None, active=True, position=None, rotation=None,
        tag=None):
    """A prefab reference: the prefab's object tree under this name, with overrides on top."""
    o = obj(name, *components, children=children, active=active, position=position, rotation=rotation, tag=tag)
    o = {"name": o.pop("name"), "prefab": prefab, **o}
    if overrides:
        o["overrides"] = list(overrides)
    return o


def override(path, component=None, field=None, value=None, components=None, **properties):
    """One override of a prefab reference: a component field, or properties and additions."""
    o = {"path": path}
    if component:
        o.update({"component": component, "field": field, "value": value})
    o.update(properties)
    if components:
        o["components"] = list(components)
    return o


def rgba(r, g, b, a=1.0):
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


def rigs_catalogue():
    """content/vehicles/rigs.json, the one description of the trucks and trailers."""
    with open(os.path.join(CONTENT, "vehicles", "rigs.json"), encoding="utf-8") as f:
        return json.load(f)


def rig_model(catalogue, name):
    for model in catalogue["trucks"] + catalogue["trailers"]:
        if model["name"] == name:
            return model
    raise KeyError(f"no rig named {name} in rigs.json")


# ---- UI ------------------------------------------------------------------------------------


def ui(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    """A UiRect. anchor is anchorMin (and anchorMax unless given); pivot defaults to the anchor."""
    anchor_max = anchor_max if anchor_max is not None else anchor
    pivot = pivot if pivot is not None else anchor
    rect = {"type": "UiRect"}
    # Fields at the widget's defaults are left out.
    for key, value, default in (("anchorMin", anchor, (0.5, 0.5)), ("anchorMax", anchor_max, (0.5, 0.5)),
                                ("pivot", pivot, (0.5, 0.5)), ("anchoredPosition", pos, (0, 0)),
                                ("sizeDelta", size, (100, 100))):
        if tuple(value) != default:
            rect[key] = list(value)
    return rect


def stretch(inset=0):
    """A rect that fills its parent, less inset on every side."""
    return ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(-2 * inset, -2 * inset))


def image(color, sprite=None, fill=None, method=None, raycast=None):
    c = {"type": "UiImage", "color": color}
    if sprite:
        c["sprite"] = sprite
    if fill is not None:
        c["fillAmount"] = fill
    if method:
        c["fillMethod"] = method
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(value, size=40, color=None, align=None):
    c = {"type": "UiText", "text": value, "fontSize": size}
    if color:
        c["color"] = color
    if align:
        c["align"] = align
    return c


def action(target, component, method, arg=None, dynamic=False):
    a = {"target": target, "component": component, "method": method}
    if arg is not None:
        a["arg"] = arg
    if dynamic:
        a["dynamic"] = True
    return a


def button(*on_click, interactable=True, disabled=None):
    c = {"type": "UiButton", "onClick": list(on_click)}
    if not interactable:
        c["interactable"] = False
    if disabled:
        c["disabledColor"] = disabled
    return c


def canvas(sort_order=0):
    return {"type": "UiCanvas", "sortOrder": sort_order}


def label(value, size=40, color=None, name="Label", align=None, rect=None):
    """A text that fills its parent (or the given rect)."""
    return obj(name, rect or stretch(), text(value, size, color, align))


# ---- 3D ------------------------------------------------------------------------------------


def box_collider(size, trigger=False, center=None):
    c = {"type": "BoxCollider", "size": [round(v, 4) for v in size]}
    if center is not None:
        c["center"] = [round(v, 4) for v in center]
    if trigger:
        c["isTrigger"] = True
    return c


def mesh(kind, size, color, texture=None, tiling=None, emission=None, specular=None, shadows=True,
         receive_shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "size": [round(v, 4) for v in size], "color": color}
    if texture:
        c["texture"] = texture
    if tiling:
        c["tiling"] = list(tiling)
    if emission:
        c["emission"] = emission
    if specular is not None:
        c["specular"] = specular
    if not shadows:
        c["castShadows"] = False
    if not receive_shadows:
        c["receiveShadows"] = False
    return c


def look_rotation(frm, to):
    """Euler angles (pitch, yaw, 0) in degrees that turn +Z from frm towards to."""
    dx, dy, dz = (to[0] - frm[0], to[1] - frm[1], to[2] - frm[2])
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0.0]


# ---- writing -------------------------------------------------------------------------------

LINE = 116


def _flat(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _one_line(value):
    """Components (short of a very long one) and lists of plain values stay on one line."""
    if isinstance(value, dict):
        return "type" in value and len(_flat(value)) <= 400
    return all(not isinstance(v, (dict, list)) for v in value)


def dumps(value, indent=0):
    """JSON with short values on one line and objects' children indented below them."""
    pad = " " * indent
    one = _flat(value)
    if len(one) + indent <= LINE or not isinstance(value, (dict, list)) or _one_line(value):
        return one
    inner = " " * (indent + 1)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k) + ": "
        items.append(inner + key + dumps(v, indent + 1 + len(key)).lstrip() if not isinstance(v, (dict, list))
                     else inner + key + dumps(v, indent + 1))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main(scene, default_out, description, prefabs=None):
    """The command line every generator shares: write the scene (and the prefabs it references,
    content/prefabs/<name>.json, one object entry each), or --check them."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    parser.add_argument("--out", default=default_out, help=f"scene file (default: {os.path.relpath(default_out, ROOT)})")
    args = parser.parse_args()
    status = write_or_check(scene(), os.path.normpath(args.out), args.check)
    for name, entry in (prefabs() if prefabs else {}).items():
        status |= write_or_check(entry, os.path.join(CONTENT, "prefabs", name + ".json"), args.check)
    return status


def write_or_check(scene, path, check):
    """Writes the scene, or with check compares it to the file; returns an exit status."""
    out = dumps(scene) + "\n"
    if check:
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current != out:
            print(f"{path} is stale: run {sys.argv[0]} to regenerate it")
            return 1
        return 0
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    return 0
