#!/usr/bin/env python3
"""Cargo: the loads a rig can carry, their prefabs and the three cargo-choice panels.

    tools/scenes/cargo_panels.py            writes content/prefabs/cargo/<Carrier>/<Load>.json
    tools/scenes/cargo_panels.py --check    exits 1 if a committed prefab differs from what this makes

Trucks 1 and 2 carry their load on their own bed; trucks 3 to 5 on the trailer. Panel N serves
truck N and trailer N (panel 3 only trailer 3), and its entry i loads entry i of the rig's
cargo list, so each carrier has the same three loads as its panel shows, sized to its bed.

A load is a group of bodies tagged "Cargo" standing on the bed, lashed (CargoLashing): they
ride with the rig through ordinary driving, and a hard swerve, a crash or a roll breaks the
lashing, after which they slide, topple and fall off as loose bodies. What they land on, if it
carries LevelFail, fails the level.

The level scene generator uses:
    cargo_panels()                  the root objects CargoSelectionPanel1..3 (inactive)
    truck_cargo(name)               children for /Trucks/<name>: its "Cargo" group ([] for trucks 3-5)
    trailer_cargo(name)             children for /Trailers/<name>
    cargo_lists(trucks, trailers)   LevelManager's Truck1Cargo .. Trailer3Cargo, as object paths
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import action, button, canvas, dumps, image, label, mesh, obj, rgba, stretch, text, ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RIGS = os.path.join(ROOT, "content", "vehicles", "rigs.json")
PREFABS = os.path.join(ROOT, "content", "prefabs")
LEVEL_MANAGER = "/LevelManager"

# Loose, a piece slides at about 0.55 g: Bullet multiplies the two surfaces' friction, and a
# bed's is 0.6.
FRICTION = 0.9
GAP = 0.08  # m between neighbours, so nothing starts pressed together
SETTLE = 0.01  # m above the bed, so nothing starts inside it

WOOD = rgba(0.8, 0.62, 0.4)
DARK_WOOD = rgba(0.55, 0.4, 0.26)
STEEL = rgba(0.62, 0.66, 0.7)
RUST = rgba(0.62, 0.3, 0.16)
BRICK = rgba(0.72, 0.36, 0.26)
HAY = rgba(0.9, 0.78, 0.42)
RUBBER = rgba(0.1, 0.1, 0.11)
BLUE = rgba(0.16, 0.36, 0.7)
RED = rgba(0.72, 0.16, 0.12)
CONTAINER = rgba(0.18, 0.46, 0.36)


# ---- carriers ------------------------------------------------------------------------------


def _rigs():
    with open(RIGS, encoding="utf-8") as f:
        return json.load(f)


WALLS = 0.1  # m: a carrier's sides, headboard and tailgate, with room to spare


def carriers():
    """Every carrier's load space in its own frame, as the rig builder makes it (src/rigs): top
    of the floor (y), the inside of its headboard and tail (z) and the width between its sides.
    A rigid truck's bed sits on its frame behind the cab; a trailer's deck runs its length."""
    out = {}
    rigs = _rigs()
    for truck in rigs["trucks"]:
        if truck.get("coupling"):
            continue
        frame_top = truck["wheelRadius"] + 0.55
        front = truck["length"] / 2 - truck["cabLength"] - 0.2
        out[truck["name"]] = {"top": frame_top + 0.16, "front": front - WALLS, "back": -truck["length"] / 2 + WALLS,
                              "width": truck["width"] - 2 * WALLS}
    for trailer in rigs["trailers"]:
        out[trailer["name"]] = {"top": trailer["deckHeight"] + 0.4, "front": trailer["length"] / 2 - 0.15 - WALLS,
                                "back": -trailer["length"] / 2 + WALLS, "width": trailer["width"] - 2 * WALLS}
    return out


# ---- items ---------------------------------------------------------------------------------


def _body(mass):
    # Drawn between physics steps, like the rig it rides on.
    return {"type": "RigidBody", "mass": mass, "interpolate": True, "angularDrag": 0.1}


def _box_item(name, pos, size, mass, looks):
    collider = {"type": "BoxCollider", "size": [round(v, 4) for v in size], "friction": FRICTION}
    return obj(name, _body(mass), collider, tag="Cargo", position=pos, children=looks)


def _cylinder_item(name, pos, radius, height, mass, looks, axis="Y"):
    collider = {"type": "CylinderCollider", "radius": radius, "height": height, "friction": FRICTION}
    if axis != "Y":
        collider["direction"] = axis
    return obj(name, _body(mass), collider, tag="Cargo", position=pos, children=looks)


def _look(name, kind, size, color, pos=(0, 0, 0), rotation=None, **material):
    return obj(name, mesh(kind, size, color, **material), position=pos, rotation=rotation)


def crate(name, pos, edge=1.0):
    """A slatted wooden crate."""
    looks = [_look("Box", "Box", (edge, edge, edge), WOOD, texture="wood")]
    for i, y in enumerate((-0.3, 0.3)):
        looks.append(_look(f"Slat{i + 1}", "Box", (edge + 0.02, 0.12, edge + 0.02), DARK_WOOD, (0, y * edge, 0),
                           texture="wood"))
    return _box_item(name, pos, (edge, edge, edge), 180, looks)


def drum_pallet(name, pos, color):
    """Four steel drums strapped to a pallet: tall drums alone would topple at every stop."""
    looks = [_look("Pallet", "Box", (1.04, 0.14, 1.04), DARK_WOOD, (0, -0.48, 0), texture="wood")]
    for i, (x, z) in enumerate(((-0.26, -0.26), (0.26, -0.26), (-0.26, 0.26), (0.26, 0.26))):
        looks.append(_look(f"Drum{i + 1}", "Cylinder", (0.5, 0.88, 0.5), color, (x, 0.03, z), texture="metal",
                           specular=0.5))
        looks.append(_look(f"Hoop{i + 1}", "Cylinder", (0.53, 0.04, 0.53), STEEL, (x, 0.2, z), specular=0.6))
    looks.append(_look("Strap", "Box", (1.06, 0.05, 1.06), RED, (0, 0.3, 0)))
    return _box_item(name, pos, (1.04, 1.1, 1.04), 600, looks)


def brick_pallet(name, pos):
    """Bricks stacked on a pallet, strapped."""
    looks = [_look("Pallet", "Box", (1.0, 0.14, 1.0), DARK_WOOD, (0, -0.43, 0), texture="wood"),
             _look("Bricks", "Box", (0.96, 0.86, 0.96), BRICK, (0, 0.07, 0), texture="bricks", tiling=(2, 2)),
             _look("Strap", "Box", (0.98, 0.87, 0.06), rgba(0.9, 0.9, 0.9), (0, 0.07, 0))]
    return _box_item(name, pos, (1.0, 1.0, 1.0), 800, looks)


def hay_bale(name, pos):
    """A big square bale with its twine."""
    looks = [_look("Bale", "Box", (1.0, 0.8, 1.8), HAY, texture="noise", tiling=(2, 2))]
    for i, z in enumerate((-0.45, 0.45)):
        looks.append(_look(f"Twine{i + 1}", "Box", (1.02, 0.82, 0.04), rgba(0.5, 0.35, 0.2), (0, 0, z)))
    return _box_item(name, pos, (1.0, 0.8, 1.8), 300, looks)


def pipe_bundle(name, pos, length):
    """Steel pipes strapped into a block: it slides as one and does not roll."""
    looks = []
    for row in range(2):
        for col in range(3):
            looks.append(_look(f"Pipe{row * 3 + col + 1}", "Cylinder", (0.3, length, 0.3), STEEL,
                               (-0.33 + 0.33 * col, -0.16 + 0.32 * row, 0), (90, 0, 0), texture="metal", specular=0.7))
    for i, z in enumerate((-length / 3, length / 3)):
        looks.append(_look(f"Strap{i + 1}", "Box", (1.02, 0.68, 0.08), RED, (0, 0, z)))
    return _box_item(name, pos, (1.0, 0.64, length), 300 * length, looks)


def tyre_stack(name, pos, count=3):
    """Truck tyres stacked flat."""
    height = 0.3 * count
    looks = [_look(f"Tyre{i + 1}", "Cylinder", (1.0, 0.28, 1.0), RUBBER, (0, -height / 2 + 0.15 + 0.3 * i, 0),
                   specular=0.05) for i in range(count)]
    looks.append(_look("Hole", "Cylinder", (0.56, height + 0.02, 0.56), rgba(0.03, 0.03, 0.03)))
    return _cylinder_item(name, pos, 0.5, height, 60 * count, looks)


def log_bundle(name, pos, length):
    """Logs chained into a bundle; its box is what they rest and slide on."""
    looks = []
    for row, (count, y) in enumerate(((4, -0.3), (3, 0.2))):
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.5
            looks.append(_look(f"Log{row + 1}{i + 1}", "Cylinder", (0.5, length, 0.5), WOOD if (i + row) % 2 else DARK_WOOD,
                               (x, y, 0), (90, 0, 0), texture="wood"))
    for i, z in enumerate((-length / 3, length / 3)):
        looks.append(_look(f"Chain{i + 1}", "Box", (2.12, 1.06, 0.06), STEEL, (0, -0.05, z), specular=0.6))
    return _box_item(name, pos, (2.1, 1.0, length), 450 * length, looks)


def container(name, pos, length):
    """A shipping container with ribbed sides and doors at the back."""
    looks = [_look("Box", "Box", (2.2, 2.5, length), CONTAINER, specular=0.3)]
    ribs = int(length / 0.6)
    for i in range(ribs):
        z = -length / 2 + 0.3 + i * (length - 0.6) / max(1, ribs - 1)
        looks.append(_look(f"Rib{i + 1}", "Box", (2.24, 2.4, 0.08), rgba(0.14, 0.38, 0.3), (0, 0, z)))
    looks.append(_look("Doors", "Box", (2.1, 2.4, 0.05), rgba(0.16, 0.42, 0.33), (0, 0, -length / 2 - 0.02)))
    return _box_item(name, pos, (2.2, 2.5, length), 330 * length, looks)


def steel_coil(name, pos):
    """A coil of sheet steel standing on its end."""
    looks = [_look("Coil", "Cylinder", (1.6, 1.2, 1.6), STEEL, texture="metal", specular=0.8),
             _look("Eye", "Cylinder", (0.6, 1.22, 0.6), rgba(0.2, 0.2, 0.22))]
    return _cylinder_item(name, pos, 0.8, 1.2, 2000, looks)


# ---- loads ---------------------------------------------------------------------------------


def _rows(bed, depth, pitch_z, count_x, pitch_x, length=None):
    """Centres of a grid of footprints pitch_z apart, filled from the front of the bed (over
    length m of it, or all of it)."""
    out = []
    z = bed["front"] - depth / 2
    end = bed["back"] if length is None else max(bed["back"], bed["front"] - length)
    while z - depth / 2 >= end - 1e-6:
        for i in range(count_x):
            out.append(((i - (count_x - 1) / 2) * pitch_x, z))
        z -= pitch_z
    return out


def _fit(bed, width):
    """How many footprints of this width fit across the bed."""
    return max(1, int((bed["width"] + GAP) // (width + GAP)))


def load_crates(bed):
    top = bed["top"] + 0.5 + SETTLE
    n = _fit(bed, 1.0)
    return [crate(f"Crate{i + 1}", (x, top, z)) for i, (x, z) in enumerate(_rows(bed, 1.0, 1.0 + GAP, n, 1.0 + GAP))]


def load_barrels(bed):
    top = bed["top"] + 0.55 + SETTLE
    n = _fit(bed, 1.04)
    spots = _rows(bed, 1.04, 1.04 + GAP, n, 1.04 + GAP, length=max(2.4, 0.6 * (bed["front"] - bed["back"])))
    return [drum_pallet(f"Drums{i + 1}", (x, top, z), (BLUE, RED)[i % 2]) for i, (x, z) in enumerate(spots)]


def load_bricks(bed):
    top = bed["top"] + 0.5 + SETTLE
    n = _fit(bed, 1.0)
    # Every other row: heavy enough as it is.
    spots = _rows(bed, 1.0, 2 * (1.0 + GAP), n, 1.0 + GAP)
    return [brick_pallet(f"Pallet{i + 1}", (x, top, z)) for i, (x, z) in enumerate(spots)]


def load_hay(bed):
    top = bed["top"] + 0.4 + SETTLE
    n = _fit(bed, 1.0)
    return [hay_bale(f"Bale{i + 1}", (x, top, z)) for i, (x, z) in enumerate(_rows(bed, 1.8, 1.8 + GAP, n, 1.0 + GAP))]


def load_pipes(bed):
    top = bed["top"] + 0.32 + SETTLE
    length = round(bed["front"] - bed["back"] - 0.2, 2)
    n = _fit(bed, 1.0)
    z = (bed["front"] + bed["back"]) / 2
    return [pipe_bundle(f"Bundle{i + 1}", ((i - (n - 1) / 2) * (1.0 + GAP), top, z), length) for i in range(n)]


def load_tyres(bed):
    top = bed["top"] + 0.45 + SETTLE
    n = _fit(bed, 1.0)
    spots = _rows(bed, 1.0, 1.0 + GAP, n, 1.0 + GAP, length=max(4.4, 0.6 * (bed["front"] - bed["back"])))
    return [tyre_stack(f"Stack{i + 1}", (x, top, z)) for i, (x, z) in enumerate(spots)]


def load_logs(bed):
    length = round(bed["front"] - bed["back"] - 0.4, 2)
    z = (bed["front"] + bed["back"]) / 2
    return [log_bundle("Bundle", (0, bed["top"] + 0.5 + SETTLE, z), length)]


def load_container(bed):
    length = 6.0 if bed["front"] - bed["back"] < 12.0 else 12.0
    return [container("Container", (0, bed["top"] + 1.25 + SETTLE, bed["front"] - length / 2), length)]


def load_coils(bed):
    top = bed["top"] + 0.6 + SETTLE
    spots = _rows(bed, 1.6, 1.6 + 1.2, 1, 0)
    return [steel_coil(f"Coil{i + 1}", (x, top, z)) for i, (x, z) in enumerate(spots)]


# Per panel, its three loads: (object name, caption, maker).
PANELS = [
    [("Crates", "Crates", load_crates), ("Barrels", "Barrels", load_barrels), ("Bricks", "Bricks", load_bricks)],
    [("HayBales", "Hay bales", load_hay), ("Pipes", "Steel pipes", load_pipes), ("Tyres", "Tyres", load_tyres)],
    [("Logs", "Logs", load_logs), ("Container", "Container", load_container), ("Coils", "Steel coils", load_coils)],
]
CARRIER_PANEL = {"Truck1": 0, "Truck2": 1, "Trailer1": 0, "Trailer2": 1, "Trailer3": 2}


def load_prefab(carrier, load):
    """The prefab of one load on one carrier: a group in the carrier's frame."""
    bed = carriers()[carrier]
    for name, _, make in PANELS[CARRIER_PANEL[carrier]]:
        if name == load:
            return obj(name, {"type": "CargoLashing"}, children=make(bed))
    raise KeyError(f"{carrier} carries no {load}")


def prefab_name(carrier, load):
    return f"cargo/{carrier}/{load}"


def load_mass(carrier, load):
    return sum(child["components"][0]["mass"] for child in load_prefab(carrier, load)["children"])


def _cargo_group(carrier):
    loads = [{"name": name, "prefab": prefab_name(carrier, name), "active": False}
             for name, _, _ in PANELS[CARRIER_PANEL[carrier]]]
    return [obj("Cargo", children=loads)]


def truck_cargo(truck):
    return _cargo_group(truck) if truck in CARRIER_PANEL else []


def trailer_cargo(trailer):
    return _cargo_group(trailer)


def cargo_lists(trucks="/Trucks", trailers="/Trailers"):
    out = {}
    for carrier, panel in CARRIER_PANEL.items():
        parent = trucks if carrier.startswith("Truck") else trailers
        out[carrier + "Cargo"] = [f"{parent}/{carrier}/Cargo/{name}" for name, _, _ in PANELS[panel]]
    return out


# ---- panels --------------------------------------------------------------------------------

SHADE = rgba(0.0, 0.0, 0.0, 0.55)
CARD = rgba(0.06, 0.08, 0.12)
WHITE = rgba(1, 1, 1)
MUTED = rgba(0.72, 0.76, 0.82)
AMBER = rgba(1.0, 0.72, 0.1)
GREEN = rgba(0.16, 0.62, 0.3)


def _icon_crates():
    return [obj(f"Crate{i + 1}", ui(pos=pos, size=(110, 110)), image(WOOD, raycast=False), children=[
        obj("Slat", ui(size=(110, 18)), image(DARK_WOOD, raycast=False))])
        for i, pos in enumerate(((-60, -55), (60, -55), (0, 60)))]


def _icon_barrels():
    return [obj(f"Barrel{i + 1}", ui(pos=(x, 0), size=(90, 150)), image(color, raycast=False), children=[
        obj("Hoop1", ui(pos=(0, 35), size=(96, 10)), image(STEEL, raycast=False)),
        obj("Hoop2", ui(pos=(0, -35), size=(96, 10)), image(STEEL, raycast=False))])
        for i, (x, color) in enumerate(((-100, BLUE), (0, RED), (100, BLUE)))]


def _icon_bricks():
    rows = []
    for r in range(4):
        for c in range(3):
            rows.append(obj(f"Brick{r * 3 + c + 1}", ui(pos=((c - 1) * 70 + (18 if r % 2 else 0), 60 - r * 38),
                                                         size=(64, 32)), image(BRICK, raycast=False)))
    rows.append(obj("Pallet", ui(pos=(0, -100), size=(230, 22)), image(DARK_WOOD, raycast=False)))
    return rows


def _icon_hay():
    return [obj(f"Bale{i + 1}", ui(pos=pos, size=(130, 90)), image(HAY, raycast=False), children=[
        obj("Twine", ui(size=(10, 90)), image(rgba(0.5, 0.35, 0.2), raycast=False))])
        for i, pos in enumerate(((-70, -50), (70, -50), (0, 48)))]


def _icon_pipes():
    return [obj(f"Pipe{i + 1}", ui(pos=((i % 3 - 1) * 66, 36 - (i // 3) * 66), size=(60, 60)),
                image(STEEL, sprite="ring", raycast=False)) for i in range(6)]


def _icon_tyres():
    """Three tyres leant on each other, seen face on: the rubber, the steel rim and the hub."""
    rubber, hub = rgba(0.24, 0.24, 0.27), rgba(0.35, 0.35, 0.38)
    return [obj(f"Tyre{i + 1}", ui(pos=pos, size=(120, 120)), image(rubber, sprite="circle", raycast=False),
                children=[obj("Rim", ui(size=(64, 64)), image(STEEL, sprite="circle", raycast=False), children=[
                    obj("Hub", ui(size=(22, 22)), image(hub, sprite="circle", raycast=False))])])
            for i, pos in enumerate(((-64, -50), (64, -50), (0, 56)))]


def _icon_logs():
    return [obj(f"Log{i + 1}", ui(pos=((i % 3 - 1) * 70 + (35 if i >= 3 else 0), -40 + (i // 3) * 62), size=(64, 64)),
                image(WOOD if i % 2 else DARK_WOOD, sprite="circle", raycast=False)) for i in range(5)]


def _icon_container():
    return [obj("Box", ui(size=(240, 130)), image(CONTAINER, raycast=False),
                children=[obj(f"Rib{i + 1}", ui(pos=(-100 + 40 * i, 0), size=(8, 120)),
                              image(rgba(0.12, 0.34, 0.27), raycast=False)) for i in range(6)])]


def _icon_coils():
    return [obj(f"Coil{i + 1}", ui(pos=(x, 0), size=(120, 120)), image(STEEL, sprite="circle", raycast=False),
                children=[obj("Eye", ui(size=(44, 44)), image(rgba(0.2, 0.2, 0.22), sprite="circle", raycast=False))])
            for i, x in enumerate((-66, 66))]


ICONS = {"Crates": _icon_crates, "Barrels": _icon_barrels, "Bricks": _icon_bricks, "HayBales": _icon_hay,
         "Pipes": _icon_pipes, "Tyres": _icon_tyres, "Logs": _icon_logs, "Container": _icon_container,
         "Coils": _icon_coils}


def _weight(panel, load):
    """The load's weight as the card shows it: the lightest and heaviest of its carriers."""
    masses = sorted(load_mass(c, load) for c, p in CARRIER_PANEL.items() if p == panel)
    tonnes = [f"{m / 1000:.1f}" for m in masses]
    return f"{tonnes[0]} t" if tonnes[0] == tonnes[-1] else f"{tonnes[0]} - {tonnes[-1]} t"


def _card(panel, index, load, caption):
    x = (index - 1) * 500
    return obj(load, ui(pos=(x, -110), size=(440, 560)), image(CARD), button(action(LEVEL_MANAGER, "LevelManager",
                                                                                   "SelectCargo", index)),
               children=[
                   obj("Picture", ui(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(300, 260)),
                       children=ICONS[load]()),
                   obj("Name", ui(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 170), size=(420, 70)), text(caption, 52, WHITE)),
                   obj("Weight", ui(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(420, 50)),
                       text(_weight(panel, load), 38, MUTED)),
                   obj("Load", ui(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(300, 80)), image(GREEN),
                       children=[label("LOAD", 44)]),
               ])


def cargo_panel(panel):
    cards = [_card(panel, i, name, caption) for i, (name, caption, _) in enumerate(PANELS[panel])]
    return obj(f"CargoSelectionPanel{panel + 1}", canvas(sort_order=5), active=False, children=[
        obj("Shade", stretch(), image(SHADE)),
        obj("Title", ui(anchor=(0.5, 1), pos=(0, -190), size=(1200, 90)), text("CHOOSE YOUR CARGO", 70, AMBER)),
        obj("Hint", ui(anchor=(0.5, 1), pos=(0, -262), size=(1400, 60)),
            text("Heavier loads pull harder on the hills. Drive gently: a load that falls off ends the level.", 36,
                 WHITE)),
        obj("Cards", stretch(), children=cards),
    ])


def cargo_panels():
    return [cargo_panel(p) for p in range(len(PANELS))]


# ---- writing -------------------------------------------------------------------------------


def prefabs():
    """Every load prefab by file path under content/prefabs."""
    out = {}
    for carrier, panel in CARRIER_PANEL.items():
        for name, _, _ in PANELS[panel]:
            out[os.path.join(PREFABS, prefab_name(carrier, name) + ".json")] = load_prefab(carrier, name)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed prefabs instead of writing")
    args = parser.parse_args()
    stale = 0
    for path, prefab in prefabs().items():
        out = dumps(prefab) + "\n"
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except FileNotFoundError:
                current = None
            if current != out:
                print(f"{path} is stale: run tools/scenes/cargo_panels.py to regenerate it")
                stale = 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
    return stale


if __name__ == "__main__":
    sys.exit(main())
