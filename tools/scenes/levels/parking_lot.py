"""The truck park: an asphalt lot west of the valley with painted truck bays down both sides,
two double rows of car bays in the middle, a warehouse with six loading docks along the north
edge, kerbed islands, lamp posts and a fence round it, open at the gateway in the south.

Local frame: the lot's centre at (PX, 0, PZ), x east, z north."""

import functools

from scene_kit import obj, rgba

from .pieces import PAINT_WHITE, PAINT_YELLOW, box_collider, level_fail, look, parked_car, place

PX, PZ = -2000.0, 0.0
HALF_X, HALF_Z = 80.0, 62.0
GATE_HALF = 10.0

# Truck bays: west row heads at x = -78 (bays open to the east), east row heads at x = +78.
TRUCK_BAY_W, TRUCK_BAY_L = 5.5, 16.0
TRUCK_BAY_Z = [-36 + TRUCK_BAY_W * k for k in range(11)]   # centres along z, both rows
# Docks in the warehouse's face (z = +44): bays running south from it.
DOCK_X = [-52, -36, -12, 12, 36, 52]   # each in line with an aisle
DOCK_FACE = 52.0
DOCK_BAY_W, DOCK_BAY_L = 5.0, 22.0
# Car bays: two double rows; each row's bays face away from its spine at x = +-SPINE.
SPINE = 24.0
CAR_BAY_W, CAR_BAY_L = 2.7, 5.4
CAR_BAY_Z = [-28.6 + CAR_BAY_W * k for k in range(14)]


def P(x, z):
    return PX + x, PZ + z


def truck_bay(side, k):
    """(centre x, z, yaw facing into the bay) of truck bay k on the west (-1) or east (1) row."""
    x = side * (HALF_X - 2 - TRUCK_BAY_L / 2)
    return (*P(x, TRUCK_BAY_Z[k]), -90.0 if side < 0 else 90.0)


def dock_bay(k):
    return (*P(DOCK_X[k], DOCK_FACE - DOCK_BAY_L / 2), 0.0)


def car_bay(row, side, k):
    """Car bay k of double row `row` (-1 west, 1 east), on `side` of its spine (-1 west face)."""
    x = row * SPINE + side * CAR_BAY_L / 2
    return (*P(x, CAR_BAY_Z[k]), 90.0 * side)


def _line(name, x, z, sx, sz, color=PAINT_WHITE):
    return look(name, (x, 0.015, z), "Box", (sx, 0.02, sz), color, shadows=False)


def paint():
    kids = []
    n = 0
    for side in (-1, 1):
        x_head = side * (HALF_X - 2)
        x_mid = side * (HALF_X - 2 - TRUCK_BAY_L / 2)
        for k, z in enumerate(TRUCK_BAY_Z):
            zl = z - TRUCK_BAY_W / 2
            kids.append(_line(f"Line{n:03d}", PX + x_mid, PZ + zl, TRUCK_BAY_L, 0.15)); n += 1
        kids.append(_line(f"Line{n:03d}", PX + x_head, PZ + TRUCK_BAY_Z[5], 0.15, TRUCK_BAY_W * 11)); n += 1
        kids.append(_line(f"Line{n:03d}", PX + x_mid, PZ + TRUCK_BAY_Z[-1] + TRUCK_BAY_W / 2, TRUCK_BAY_L, 0.15)); n += 1
    for x in DOCK_X:
        for dx in (-DOCK_BAY_W / 2, DOCK_BAY_W / 2):
            kids.append(_line(f"Line{n:03d}", PX + x + dx, PZ + DOCK_FACE - DOCK_BAY_L / 2, 0.15, DOCK_BAY_L,
                              PAINT_YELLOW)); n += 1
    for row in (-1, 1):
        for side in (-1, 1):
            x_mid = row * SPINE + side * CAR_BAY_L / 2
            for k in range(len(CAR_BAY_Z) + 1):
                z = CAR_BAY_Z[0] - CAR_BAY_W / 2 + k * CAR_BAY_W
                kids.append(_line(f"Line{n:03d}", PX + x_mid, PZ + z, CAR_BAY_L, 0.12)); n += 1
        kids.append(_line(f"Line{n:03d}", PX + row * SPINE, PZ + (CAR_BAY_Z[0] + CAR_BAY_Z[-1]) / 2, 0.15,
                          CAR_BAY_W * len(CAR_BAY_Z))); n += 1
    # Arrows on the aisles, from the gateway north.
    for k, z in enumerate((-50, -20, 10)):
        kids.append(look(f"Arrow{k + 1}", (PX, 0.016, PZ + z), "Box", (0.5, 0.02, 4), PAINT_WHITE, shadows=False))
        kids.append(look(f"ArrowHead{k + 1}", (PX, 0.016, PZ + z + 2.6), "Box", (1.6, 0.02, 1.2), PAINT_WHITE,
                         yaw=45, shadows=False))
    return obj("Paint", children=kids)


KERB_GREY = rgba(0.7, 0.7, 0.68)


def _kerb(name, x, z, sx, sz, grass=False):
    kids = [look("Kerb", (0, 0.09, 0), "Box", (sx, 0.18, sz), KERB_GREY, texture="concrete")]
    if grass:
        kids.append(look("Grass", (0, 0.185, 0), "Plane", (sx - 0.4, 1, sz - 0.4), rgba(0.75, 0.85, 0.7),
                         texture="grass", tiling=(sx / 3, sz / 3), shadows=False))
    return place(name, (PX + x, 0, PZ + z), box_collider((sx, 0.18, sz), center=(0, 0.09, 0)), children=kids)


def kerbs():
    """Islands at the ends of the car rows and along the spines, and the edge of the lot."""
    kids = []
    z0, z1 = CAR_BAY_Z[0] - CAR_BAY_W / 2, CAR_BAY_Z[-1] + CAR_BAY_W / 2
    for row in (-1, 1):
        x = row * SPINE
        kids.append(_kerb(f"IslandSouth{row + 1}", x, z0 - 2, 2 * CAR_BAY_L + 1, 4, grass=True))
        kids.append(_kerb(f"IslandNorth{row + 1}", x, z1 + 2, 2 * CAR_BAY_L + 1, 4, grass=True))
    kids.append(_kerb("EdgeWest", -HALF_X - 0.5, 0, 1, 2 * HALF_Z))
    kids.append(_kerb("EdgeEast", HALF_X + 0.5, 0, 1, 2 * HALF_Z))
    kids.append(_kerb("EdgeSouthWest", -(HALF_X + GATE_HALF) / 2, -HALF_Z - 0.5, HALF_X - GATE_HALF, 1))
    kids.append(_kerb("EdgeSouthEast", (HALF_X + GATE_HALF) / 2, -HALF_Z - 0.5, HALF_X - GATE_HALF, 1))
    return obj("Kerbs", children=kids)


def fence():
    kids = []
    grey = rgba(0.5, 0.52, 0.55)
    for n, (x, z, sx, sz) in enumerate(((-HALF_X - 2, 0, 0.2, 2 * HALF_Z + 30), (HALF_X + 2, 0, 0.2, 2 * HALF_Z + 30),
                                        (-(HALF_X + GATE_HALF) / 2 - 1, -HALF_Z - 2, HALF_X - GATE_HALF + 2, 0.2),
                                        ((HALF_X + GATE_HALF) / 2 + 1, -HALF_Z - 2, HALF_X - GATE_HALF + 2, 0.2))):
        kids.append(place(f"Fence{n + 1}", (PX + x, 0, PZ + z), box_collider((sx, 2.4, sz), center=(0, 1.2, 0)),
                          children=[look("Mesh", (0, 1.2, 0), "Box", (sx, 2.4, sz), grey, texture="grid",
                                         tiling=(max(sx, sz) / 2, 1))]))
    return obj("Fence", children=kids)


def warehouse():
    w, d, h = 2 * HALF_X + 4, 18.0, 11.0
    kids = [look("Walls", (0, h / 2, d / 2), "Box", (w, h, d), rgba(0.8, 0.78, 0.72), texture="concrete",
                 tiling=(w / 4, h / 3)),
            look("Roof", (0, h + 0.3, d / 2), "Box", (w + 1, 0.6, d + 1), rgba(0.32, 0.34, 0.38)),
            look("Platform", (0, 0.65, -1.5), "Box", (w, 1.3, 3), rgba(0.62, 0.62, 0.6), texture="concrete")]
    for k, x in enumerate(DOCK_X):
        kids.append(look(f"Door{k + 1}", (x, 2.9, -0.05), "Box", (4.0, 3.4, 0.1), rgba(0.6, 0.62, 0.66),
                         texture="metal", tiling=(1, 3)))
        kids.append(look(f"Number{k + 1}", (x, 5.2, -0.06), "Box", (1.2, 0.8, 0.05), PAINT_YELLOW))
        for dx in (-1.2, 1.2):
            kids.append(look(f"Bumper{k + 1}{'L' if dx < 0 else 'R'}", (x + dx, 0.75, -3.1), "Box", (0.4, 0.5, 0.25),
                             rgba(0.1, 0.1, 0.1)))
    return place("Warehouse", (PX, 0, PZ + DOCK_FACE + 3.0),
                 box_collider((w, h, d), center=(0, h / 2, d / 2)),
                 box_collider((w, 1.3, 3), center=(0, 0.65, -1.5)), level_fail(), children=kids)


def lamps():
    kids = []
    # On the islands at the ends of the car rows and along the lot's sides, clear of the aisles.
    z0, z1 = CAR_BAY_Z[0] - CAR_BAY_W / 2 - 2, CAR_BAY_Z[-1] + CAR_BAY_W / 2 + 2
    spots = [(x, z) for x in (-SPINE, SPINE) for z in (z0, z1)] + \
            [(x, z) for x in (-HALF_X - 1.5, HALF_X + 1.5) for z in (-45, -12, 20)]
    for n, (x, z) in enumerate(spots):
        kids.append(place(f"LampPost{n + 1:02d}", (PX + x, 0, PZ + z),
                          {"type": "CylinderCollider", "radius": 0.2, "height": 9, "center": [0, 4.5, 0]}, children=[
                              look("Base", (0, 0.4, 0), "Cylinder", (0.8, 0.8, 0.8), PAINT_YELLOW, segments=10),
                              look("Pole", (0, 4.5, 0), "Cylinder", (0.25, 9, 0.25), rgba(0.25, 0.27, 0.3),
                                   segments=8),
                              look("Head", (0, 9.0, 0), "Box", (1.6, 0.3, 0.5), rgba(1, 0.96, 0.8),
                                   emission=rgba(0.9, 0.85, 0.6), shadows=False)]))
    return obj("LampPosts", children=kids)


def resident_cars():
    """Cars that are always parked, in the far corners of the car rows."""
    kids = []
    n = 0
    for row in (-1, 1):
        for side in (-1, 1):
            for k in (0, 1, 12, 13):
                x, z, yaw = car_bay(row, side, k)
                kids.append(parked_car(f"Car{n + 1:02d}", (x, 0, z), yaw, color_index=n + 3))
                n += 1
    return obj("ParkedCars", children=kids)


@functools.lru_cache(maxsize=None)
def parking_environment():
    size_x, size_z = 2 * HALF_X + 60, 2 * HALF_Z + 80
    ground = place("Ground", (PX, -0.5, PZ), box_collider((size_x, 1.0, size_z)), level_fail(), children=[
        look("Asphalt", (0, 0.5, 0), "Plane", (2 * HALF_X + 2, 1, 2 * HALF_Z + 2), rgba(0.9, 0.9, 0.9),
             texture="asphalt", tiling=(40, 30)),
        look("Verge", (0, 0.49, 0), "Plane", (size_x, 1, size_z), rgba(0.7, 0.8, 0.65), texture="grass",
             tiling=(30, 30))])
    return obj("ParkingEnvironment", active=False, children=[
        ground, paint(), kerbs(), fence(), warehouse(), lamps(), resident_cars()])
