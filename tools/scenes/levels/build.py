"""All sixty levels and the environments they stand in."""

from scene_kit import obj

from . import hill
from .layout import Level, starts
from .links import LEVELS_PER_MODE, MODES
from .pieces import parking_zone
from .valley import GREEN_TEXTURES, SNOW_TEXTURES, hill_and_offroad_environment  # noqa: F401


def _stand_in(mode, index):
    x, z = 40.0 * index, 0.0
    walker, truck, trailer = starts(lambda _x, _z: 0.0, x, z, 0.0)
    zone = parking_zone((x, 0, z + 60), 0.0)
    return Level(mode, index, 100 * (index + 1), walker, truck, trailer,
                 [(x, 0, z), (x, 0, z + 30), (x, 0, z + 60)], [zone], "")


def all_levels():
    out = {"Hill": hill.levels()}
    for mode in MODES:
        if mode not in out:
            out[mode] = [_stand_in(mode, i) for i in range(LEVELS_PER_MODE)]
    for mode in MODES:
        for L in out[mode]:
            L.check()
    return out


def environments():
    return [hill_and_offroad_environment(), obj("CityEnvironment", active=False),
            obj("ParkingEnvironment", active=False)]


def city_traffic():
    return obj("CityTraffic")
