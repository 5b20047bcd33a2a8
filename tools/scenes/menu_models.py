"""The showroom's vehicle models, built from boxes and cylinders. Each faces +Z with its origin
on the ground under its middle, in the catalogue's proportions (content/vehicles/rigs.json):
five trucks that read as different machines at a glance, three different trailers."""

from scene_kit import mesh, obj, rgba

TIRE = rgba(0.07, 0.07, 0.08)
HUB = rgba(0.72, 0.74, 0.78)
CHASSIS = rgba(0.12, 0.12, 0.13)
GLASS = rgba(0.12, 0.2, 0.3)
CHROME = rgba(0.82, 0.84, 0.88)
LAMP = rgba(1.0, 0.96, 0.8)
LAMP_GLOW = rgba(0.9, 0.85, 0.6)
TAIL = rgba(0.8, 0.08, 0.06)
TAIL_GLOW = rgba(0.6, 0.05, 0.03)
WOOD = rgba(0.78, 0.6, 0.4)


def part(name, pos, size, color, kind="Box", rotation=None, **material):
    return obj(name, mesh(kind, size, color, **material), position=pos, rotation=rotation)


def wheel(name, x, z, r, width=0.42):
    """A tyre with its hub; the cylinder's axis is turned from Y onto X."""
    return obj(name, mesh("Cylinder", [2 * r, width, 2 * r], TIRE, specular=0.05), position=(x, r, z),
               rotation=(0, 0, 90),
               children=[obj("Hub", mesh("Cylinder", [1.15 * r, width + 0.03, 1.15 * r], HUB, specular=0.6))])


def axles(zs, r, track, twin=False):
    """Wheels on both sides of each axle; twin rear wheels for the heavy ones."""
    out = []
    for i, z in enumerate(zs):
        for side, sx in (("L", -1), ("R", 1)):
            out.append(wheel(f"Wheel{i + 1}{side}", sx * track / 2, z, r))
            if twin and i > 0:
                out.append(wheel(f"Wheel{i + 1}{side}Inner", sx * (track / 2 - 0.46), z, r))
    return out


def lights(front_z, rear_z, y, half_width, front=True):
    out = []
    for side, sx in (("L", -1), ("R", 1)):
        if front:
            out.append(part(f"Headlight{side}", (sx * half_width, y, front_z), (0.36, 0.2, 0.06), LAMP,
                            emission=LAMP_GLOW))
        out.append(part(f"Taillight{side}", (sx * half_width, 0.9, rear_z), (0.26, 0.16, 0.06), TAIL,
                        emission=TAIL_GLOW))
    return out


def cab(front_z, length, width, bottom, height, color, roof_color=None, nose=True):
    """A cab with a windscreen and side windows, its front face at front_z; with nose, also the
    bumper and grille of a flat-fronted truck."""
    cz = front_z - length / 2
    parts = [
        part("Cab", (0, bottom + height / 2, cz), (width, height, length), color, specular=0.35),
        part("Roof", (0, bottom + height + 0.04, cz - 0.05), (width - 0.1, 0.08, length - 0.2), roof_color or color),
        part("Windscreen", (0, bottom + height * 0.7, front_z + 0.01), (width - 0.25, height * 0.38, 0.04), GLASS,
             specular=0.9),
        part("SideWindowL", (-width / 2 - 0.01, bottom + height * 0.7, cz + 0.2), (0.04, height * 0.34, length * 0.4),
             GLASS, specular=0.9),
        part("SideWindowR", (width / 2 + 0.01, bottom + height * 0.7, cz + 0.2), (0.04, height * 0.34, length * 0.4),
             GLASS, specular=0.9),
    ]
    if nose:
        parts += [
            part("Bumper", (0, 0.55, front_z + 0.08), (width + 0.05, 0.32, 0.22), CHASSIS),
            part("Grille", (0, bottom + height * 0.28, front_z + 0.02), (width * 0.55, height * 0.3, 0.04),
                 CHASSIS),
        ]
    return parts


def fifth_wheel(z, y):
    return part("FifthWheel", (0, y, z), (1.4, 0.12, 1.3), CHASSIS, kind="Cylinder")


def fuel_tanks(z, r=0.32, length=1.3, x=1.05):
    return [part(f"FuelTank{side}", (sx * x, 0.85, z), (2 * r, length, 2 * r), CHROME, kind="Cylinder",
                 rotation=(90, 0, 0), specular=0.8) for side, sx in (("L", -1), ("R", 1))]


def stacks(z, top, x=0.95, r=0.09):
    return [part(f"Stack{side}", (sx * x, top / 2 + 0.6, z), (2 * r, top, 2 * r), CHROME, kind="Cylinder",
                 specular=0.9) for side, sx in (("L", -1), ("R", 1))]


# ---- trucks --------------------------------------------------------------------------------


def truck1():
    """A light dropside truck carrying crates: white cab, blue bed."""
    L, W, r = 7.0, 2.4, 0.5
    blue = rgba(0.15, 0.35, 0.75)
    front, rear = L / 2, -L / 2
    bed_front, bed_len = 1.0, 4.4
    bed_z = bed_front - bed_len / 2
    crates = [part(f"Crate{i + 1}", (x, 1.55, z), (0.9, 0.85, 0.9), WOOD, texture="wood")
              for i, (x, z) in enumerate([(-0.5, -0.1), (0.5, -0.2), (-0.45, -1.3), (0.5, -1.4), (0.0, -2.5)])]
    return [
        part("Chassis", (0, 0.72, -0.1), (1.6, 0.3, L - 0.4), CHASSIS),
        *cab(front, 2.2, W, 0.85, 1.75, rgba(0.93, 0.94, 0.95)),
        part("CabStripe", (0, 1.15, front - 1.1), (W + 0.02, 0.18, 2.22), blue),
        part("BedFloor", (0, 1.05, bed_z), (W, 0.15, bed_len), blue),
        part("BedSideL", (-W / 2 + 0.04, 1.35, bed_z), (0.08, 0.5, bed_len), blue),
        part("BedSideR", (W / 2 - 0.04, 1.35, bed_z), (0.08, 0.5, bed_len), blue),
        part("Tailgate", (0, 1.35, rear + 0.1), (W, 0.5, 0.08), blue),
        part("Headboard", (0, 1.6, bed_front - 0.05), (W, 1.1, 0.08), CHASSIS),
        *crates,
        *lights(front + 0.02, rear + 0.05, 1.05, 0.9),
        *axles([2.6, -2.0], r, 2.0),
    ]


def truck2():
    """A box truck: green cab, tall white box with a green stripe."""
    L, W, r = 7.6, 2.45, 0.5
    green = rgba(0.12, 0.55, 0.32)
    front, rear = L / 2, -L / 2
    box_front = front - 2.45
    box_len = box_front - rear
    box_z = box_front - box_len / 2
    return [
        part("Chassis", (0, 0.72, -0.1), (1.6, 0.3, L - 0.4), CHASSIS),
        *cab(front, 2.3, W, 0.85, 1.85, green),
        part("CargoBox", (0, 2.3, box_z), (W + 0.05, 2.7, box_len), rgba(0.95, 0.95, 0.93), specular=0.25),
        part("BoxStripe", (0, 1.55, box_z), (W + 0.08, 0.35, box_len - 0.1), green),
        part("BoxDoorSeam", (0, 2.3, rear - 0.01), (0.04, 2.5, 0.02), CHASSIS),
        part("AirDeflector", (0, 3.1, front - 1.75), (W - 0.2, 0.95, 0.9), green, rotation=(-30, 0, 0)),
        *lights(front + 0.02, rear - 0.02, 1.05, 0.9),
        *axles([2.8, -2.2], r, 2.0, twin=True),
    ]


def truck3():
    """A long-hood tractor in red with chrome stacks and tanks."""
    L, W, r = 6.2, 2.5, 0.52
    red = rgba(0.78, 0.1, 0.08)
    front, rear = L / 2, -L / 2
    return [
        part("Chassis", (0, 0.75, -0.2), (1.5, 0.32, L - 0.3), CHASSIS),
        part("Hood", (0, 1.45, front - 0.85), (W - 0.5, 1.1, 1.7), red, specular=0.5),
        part("HoodGrille", (0, 1.35, front + 0.06), (1.3, 0.95, 0.06), CHROME, specular=0.9),
        part("FenderL", (-W / 2 + 0.2, 1.1, front - 0.9), (0.5, 0.35, 1.5), red),
        part("FenderR", (W / 2 - 0.2, 1.1, front - 0.9), (0.5, 0.35, 1.5), red),
        *cab(front - 1.7, 1.9, W, 1.0, 1.9, red, nose=False),
        part("Bumper", (0, 0.6, front + 0.1), (W, 0.34, 0.24), CHROME, specular=0.9),
        part("Sleeper", (0, 2.05, front - 3.95), (W, 2.1, 0.75), red),
        fifth_wheel(-1.9, 1.05),
        *fuel_tanks(0.1),
        *stacks(front - 3.5, 3.2),
        *lights(front + 0.02, rear + 0.05, 1.2, 0.85),
        *axles([2.1, -1.4, -2.7], r, 2.05, twin=True),
    ]


def truck4():
    """A flat-fronted cab-over tractor in blue with a roof fairing and side skirts."""
    L, W, r = 6.6, 2.5, 0.53
    blue = rgba(0.1, 0.3, 0.7)
    front, rear = L / 2, -L / 2
    return [
        part("Chassis", (0, 0.75, -0.2), (1.5, 0.32, L - 0.3), CHASSIS),
        *cab(front, 2.3, W, 0.95, 2.45, blue, roof_color=rgba(0.9, 0.9, 0.92)),
        part("RoofFairing", (0, 3.75, front - 1.3), (W - 0.1, 0.7, 1.9), rgba(0.9, 0.9, 0.92)),
        part("SkirtL", (-W / 2 + 0.05, 0.8, -0.2), (0.06, 0.5, 1.6), blue),
        part("SkirtR", (W / 2 - 0.05, 0.8, -0.2), (0.06, 0.5, 1.6), blue),
        part("Stripe", (0, 1.45, front - 1.15), (W + 0.02, 0.16, 2.32), rgba(1.0, 0.72, 0.1)),
        fifth_wheel(-2.0, 1.08),
        *stacks(front - 2.5, 3.4, x=1.1),
        *lights(front + 0.02, rear + 0.05, 1.1, 0.85),
        *axles([2.3, -1.5, -2.8], r, 2.05, twin=True),
    ]


def truck5():
    """A heavy-haul tractor in yellow and black: bull bar, light bar, tall twin stacks."""
    L, W, r = 7.0, 2.55, 0.54
    yellow = rgba(0.96, 0.72, 0.05)
    black = rgba(0.08, 0.08, 0.09)
    front, rear = L / 2, -L / 2
    return [
        part("Chassis", (0, 0.78, -0.2), (1.6, 0.36, L - 0.3), black),
        part("Hood", (0, 1.6, front - 0.95), (W - 0.4, 1.35, 1.9), yellow, specular=0.5),
        part("HoodGrille", (0, 1.5, front + 0.06), (1.5, 1.15, 0.06), black),
        part("BullBar", (0, 1.05, front + 0.35), (W + 0.1, 0.9, 0.12), CHROME, specular=0.9),
        part("BullBarTop", (0, 1.5, front + 0.3), (W + 0.1, 0.1, 0.3), CHROME, specular=0.9),
        *cab(front - 1.9, 2.0, W, 1.1, 2.0, yellow, nose=False),
        part("Bumper", (0, 0.62, front + 0.1), (W, 0.36, 0.24), black),
        part("Sleeper", (0, 2.35, front - 4.35), (W, 2.5, 1.0), black),
        part("LightBar", (0, 3.2, front - 1.95), (W - 0.3, 0.14, 0.2), LAMP, emission=LAMP_GLOW),
        part("Stripe", (0, 1.3, front - 2.9), (W + 0.02, 0.2, 2.0), black),
        fifth_wheel(-2.1, 1.12),
        *fuel_tanks(-0.4, r=0.36, length=1.5, x=1.1),
        *stacks(front - 4.0, 3.8, x=1.15, r=0.11),
        *lights(front + 0.02, rear + 0.05, 1.25, 0.9),
        *axles([2.5, -1.6, -3.0], r, 2.1, twin=True),
    ]


# ---- trailers ------------------------------------------------------------------------------


def trailer_base(L, deck, kingpin_z, axle_zs, r, color):
    front, rear = L / 2, -L / 2
    return [
        part("Frame", (0, deck - 0.35, 0), (1.2, 0.35, L - 0.3), CHASSIS),
        part("Kingpin", (0, deck - 0.6, kingpin_z), (0.2, 0.3, 0.2), CHASSIS, kind="Cylinder"),
        part("LandingLegL", (-0.85, (deck - 0.4) / 2, kingpin_z - 1.4), (0.14, deck - 0.4, 0.14), color),
        part("LandingLegR", (0.85, (deck - 0.4) / 2, kingpin_z - 1.4), (0.14, deck - 0.4, 0.14), color),
        part("RearBumper", (0, 0.65, rear + 0.1), (2.2, 0.15, 0.12), CHASSIS),
        *lights(front, rear, deck - 0.6, 0.95, front=False),
        *axles(axle_zs, r, 2.05, twin=True),
    ]


def trailer1():
    """A flatbed stacked with timber under straps."""
    L, deck, r = 9.0, 1.6, 0.48
    grey = rgba(0.35, 0.38, 0.42)
    stacks_ = []
    for i, z in enumerate([2.6, -0.2, -3.0]):
        stacks_.append(part(f"Timber{i + 1}", (0, deck + 0.55, z), (2.2, 1.0, 2.4), WOOD, texture="wood",
                            tiling=(2, 1)))
        stacks_.append(part(f"Strap{i + 1}", (0, deck + 0.56, z), (2.24, 1.04, 0.1), rgba(0.95, 0.5, 0.05)))
    return [
        part("Deck", (0, deck, 0), (2.5, 0.16, L), grey, texture="metal"),
        part("Headboard", (0, deck + 0.7, L / 2 - 0.1), (2.5, 1.3, 0.12), grey),
        *stacks_,
        *trailer_base(L, deck, 3.9, [-2.6, -3.9], r, grey),
    ]


def trailer2():
    """A white box van with an orange stripe."""
    L, deck, r = 11.0, 1.6, 0.48
    white = rgba(0.94, 0.94, 0.92)
    orange = rgba(0.95, 0.45, 0.08)
    return [
        part("Box", (0, deck + 1.4, 0), (2.5, 2.8, L), white, specular=0.25),
        part("StripeL", (-1.26, deck + 0.5, 0), (0.03, 0.35, L - 0.2), orange),
        part("StripeR", (1.26, deck + 0.5, 0), (0.03, 0.35, L - 0.2), orange),
        part("DoorSeam", (0, deck + 1.4, -L / 2 - 0.01), (0.04, 2.6, 0.02), CHASSIS),
        part("Reefer", (0, deck + 2.2, L / 2 + 0.2), (1.8, 1.0, 0.4), rgba(0.3, 0.32, 0.36)),
        *trailer_base(L, deck, 4.9, [-3.6, -4.9], r, white),
    ]


def trailer3():
    """A polished tanker with a walkway and ladder."""
    L, deck, r = 13.0, 1.6, 0.48
    tank_r = 1.15
    tank_y = deck + tank_r - 0.1
    return [
        part("Tank", (0, tank_y, 0), (2 * tank_r, L - 1.2, 2 * tank_r), CHROME, kind="Cylinder",
             rotation=(90, 0, 0), specular=0.95, texture="metal"),
        part("TankFront", (0, tank_y, L / 2 - 0.6), (2 * tank_r, 2 * tank_r, 0.9), CHROME, kind="Sphere",
             specular=0.95),
        part("TankRear", (0, tank_y, -L / 2 + 0.6), (2 * tank_r, 2 * tank_r, 0.9), CHROME, kind="Sphere",
             specular=0.95),
        part("Walkway", (0, tank_y + tank_r + 0.05, 0), (0.6, 0.06, L - 3.0), CHASSIS),
        part("Band1", (0, tank_y, 3.0), (2 * tank_r + 0.04, 0.15, 2 * tank_r + 0.04), CHASSIS, kind="Cylinder",
             rotation=(90, 0, 0)),
        part("Band2", (0, tank_y, -3.0), (2 * tank_r + 0.04, 0.15, 2 * tank_r + 0.04), CHASSIS, kind="Cylinder",
             rotation=(90, 0, 0)),
        part("Ladder", (1.05, tank_y, -L / 2 + 0.9), (0.08, 2 * tank_r, 0.4), CHASSIS),
        *trailer_base(L, deck, 5.9, [-4.2, -5.4, -6.6 + 0.6], r, rgba(0.3, 0.32, 0.36)),
    ]


TRUCKS = [truck1, truck2, truck3, truck4, truck5]
TRAILERS = [trailer1, trailer2, trailer3]
