"""Paths and names that the level content shares with the rest of the "GamePlay" scene."""

LEVEL_MANAGER = "/LevelManager"
PLAY_PANEL = "/DriveCanvas/PlayPanel"   # the driving HUD; LevelFail hides it

# Shared materials (their objects sit under /Materials) whose main texture the look swaps.
ROCK_MAT = "/Materials/RockMat"
ROAD_MAT = "/Materials/RoadMat"
ROAD_SIDES_MAT = "/Materials/RoadSidesMat"

MODES = ("Hill", "Offroad", "City", "Parking")
LEVELS_PER_MODE = 15


def level_name(mode, index):
    """"Hill01" .. "Parking15" for level index 0 .. 14."""
    return f"{mode}{index + 1:02d}"


def level_prefab(mode, index):
    return f"levels/{level_name(mode, index)}"
