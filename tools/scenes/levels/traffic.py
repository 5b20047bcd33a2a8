"""City traffic: cars driving clockwise loops round groups of blocks, each loop on the lane
nearest the blocks, so loops touch only at diagonal corners and never cut across each other.
They brake for whatever stands ahead (TrafficCar)."""

from scene_kit import obj

from . import city_map as c
from .pieces import CAR_COLOURS, box_collider, car_body, place

# (first line, last line) along x and along z of each loop's rectangle, and its cars.
LOOPS = [((0, 2), (0, 2), 2), ((4, 6), (0, 2), 2), ((0, 2), (4, 6), 2), ((4, 6), (4, 6), 2), ((2, 4), (2, 4), 3)]
SPEED = 8.0


def loop_points(xs, zs):
    (i0, i1), (j0, j1) = xs, zs
    nw, ne, se, sw = c.node(i0, j1), c.node(i1, j1), c.node(i1, j0), c.node(i0, j0)
    start = ((nw[0] + ne[0]) / 2, nw[1])
    return c.lane_path([start, ne, se, sw, nw, start], lane=c.LANE, corner=8.0, step=6.0)[:-1]


def loop_length(points):
    return sum(((points[k][0] - points[k - 1][0]) ** 2 + (points[k][1] - points[k - 1][1]) ** 2) ** 0.5
               for k in range(len(points)))


def city_traffic():
    loops, cars = [], []
    n = 0
    for k, (xs, zs, count) in enumerate(LOOPS):
        pts = loop_points(xs, zs)
        name = f"Loop{k + 1}"
        loops.append(obj(name, children=[place(f"P{m + 1:03d}", (x, 0, z)) for m, (x, z) in enumerate(pts)]))
        total = loop_length(pts)
        for m in range(count):
            van = (n % 4) == 3
            parts, size = car_body(CAR_COLOURS[n % len(CAR_COLOURS)], van)
            cars.append(place(f"Car{n + 1:02d}", (pts[0][0], 0, pts[0][1]),
                              {"type": "RigidBody", "isKinematic": True, "mass": 1200},
                              box_collider(size, center=(0, size[1] / 2 + 0.1, 0)),
                              {"type": "TrafficCar", "loop": f"/CityTraffic/Loops/{name}",
                               "startDistance": round(total * m / count + 7 * k, 2),
                               "speed": SPEED - 0.6 * (n % 3), "length": size[2], "width": size[0]},
                              tag="Hurdle", children=parts))
            n += 1
    return obj("CityTraffic", {"type": "CityTraffic", "Cars": "/CityTraffic/Cars"}, children=[
        obj("Loops", children=loops), obj("Cars", active=False, children=cars)])
