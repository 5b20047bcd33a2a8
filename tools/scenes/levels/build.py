"""All sixty levels and the environments they stand in."""

from . import city, hill, offroad, parking
from .city_map import city_environment
from .links import LEVELS_PER_MODE, MODES
from .parking_lot import parking_environment
from .traffic import city_traffic  # noqa: F401
from .valley import GREEN_TEXTURES, SNOW_TEXTURES, hill_and_offroad_environment  # noqa: F401


def all_levels():
    out = {"Hill": hill.levels(), "Offroad": offroad.levels(), "City": city.levels(), "Parking": parking.levels()}
    for mode in MODES:
        if len(out[mode]) != LEVELS_PER_MODE:
            raise ValueError(f"{mode} has {len(out[mode])} levels, not {LEVELS_PER_MODE}")
        for L in out[mode]:
            L.check()
    return out


def environments():
    return [hill_and_offroad_environment(), city_environment(), parking_environment()]
