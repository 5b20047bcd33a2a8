#!/usr/bin/env python3
"""Generates content/scenes/MainMenu.json, the menu scene.

    tools/scenes/main_menu.py            writes the scene
    tools/scenes/main_menu.py --check    exits 1 if the committed scene differs from what this makes

The menu controller sits on /Menu. The canvas holds the sliding panels (all active; the one on
show is at x 0, the others wait at x -4000), the always-visible top bar, the loading panel,
and the overlays, which start inactive. The 3D part is a truck yard with the showroom stand,
one model per catalogue truck and trailer, and the two cameras.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import (CONTENT, action, button, canvas, image, label, look_rotation, main, mesh, obj,  # noqa: E402
                       override, ref, rgba, rigs_catalogue, stretch, text, ui)

OUT = os.path.join(CONTENT, "scenes", "MainMenu.json")
# The models on the stand, one per catalogue entry in catalogue order.
TRUCKS = [model["name"] for model in rigs_catalogue()["trucks"]]
TRAILERS = [model["name"] for model in rigs_catalogue()["trailers"]]

MENU = "/Menu"
AWAY_X = -4000

# Palette.
PANEL = rgba(0.06, 0.08, 0.12, 0.86)
SHADE = rgba(0.0, 0.0, 0.0, 0.62)
WHITE = rgba(1, 1, 1)
INK = rgba(0.1, 0.12, 0.16)
MUTED = rgba(0.72, 0.76, 0.82)
AMBER = rgba(1.0, 0.72, 0.1)
GREEN = rgba(0.16, 0.62, 0.3)
BLUE = rgba(0.18, 0.42, 0.78)
SLATE = rgba(0.26, 0.3, 0.38)
RED = rgba(0.74, 0.16, 0.14)
LOCKED_TINT = rgba(0.45, 0.45, 0.5)  # opaque: the yard must not show through a locked tile
MODES = [  # code, name, colour, what the mode is about
    (1, "Hill", rgba(0.2, 0.5, 0.28), "Steep climbs and sharp drops"),
    (2, "Offroad", rgba(0.55, 0.36, 0.18), "Mud, rocks and river banks"),
    (3, "City", rgba(0.2, 0.38, 0.66), "Traffic and tight streets"),
    (4, "Parking", rgba(0.5, 0.28, 0.6), "Back it in between the lines"),
]


def call(method, arg=None):
    return action(MENU, "MainMenu", method, arg)


def plain_button(name, rect, color, caption, size, *on_click, children=None, caption_color=None, components=()):
    return obj(name, rect, image(color), button(*on_click), *components,
               children=[label(caption, size, caption_color)] + (children or []))


# Escape and the gamepad's B work the back or close button of whatever panel is on top.
BACK_KEYS = {"type": "KeyShortcut", "keys": ["Escape"], "padButtons": ["East"]}


def outline(name="Glow", thickness=8, color=AMBER, active=True, grow=10):
    """A frame drawn around its parent, grow pixels outside it."""
    t, g = thickness, grow
    bars = [
        ("Top", ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 0), pos=(0, g - t), size=(2 * g, t))),
        ("Bottom", ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 1), pos=(0, -g + t), size=(2 * g, t))),
        ("Left", ui(anchor=(0, 0), anchor_max=(0, 1), pivot=(1, 0.5), pos=(-g + t, 0), size=(t, 2 * g))),
        ("Right", ui(anchor=(1, 0), anchor_max=(1, 1), pivot=(0, 0.5), pos=(g - t, 0), size=(t, 2 * g))),
    ]
    return obj(name, stretch(), active=active,
               children=[obj(n, r, image(color, raycast=False)) for n, r in bars])


def padlock(name="Lock", rect=None, color=WHITE, active=True, k=1.0):
    """A padlock drawn from a ring (the shackle) and a body over its lower half, k times the
    usual 60 x 70."""
    def px(*v):
        return tuple(round(n * k) for n in v)
    rect = rect or ui(size=px(60, 70))
    return obj(name, rect, active=active, children=[
        obj("Shackle", ui(anchor=(0.5, 1), pivot=(0.5, 1), size=px(40, 44)), image(color, sprite="ring", raycast=False)),
        obj("Body", ui(anchor=(0.5, 0), pivot=(0.5, 0), size=px(56, 42)), image(color, raycast=False)),
        obj("Keyhole", ui(anchor=(0.5, 0), pivot=(0.5, 0), pos=px(0, 12), size=px(10, 16)),
            image(rgba(0.1, 0.1, 0.12), raycast=False)),
    ])


def coin(name="Coin", rect=None, on_amber=False):
    """A coin; on an amber button it is drawn dark so that it shows."""
    rect = rect or ui(size=(60, 60))
    body, rim = (INK, AMBER) if on_amber else (AMBER, rgba(0.85, 0.55, 0.05))
    return obj(name, rect, image(body, sprite="circle", raycast=False), children=[
        obj("Rim", ui(size=(-14, -14), anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5)),
            image(rim, sprite="ring", raycast=False)),
    ])


def tick(name):
    """A check mark from two rotated strokes."""
    return obj(name, stretch(), children=[
        obj("Short", ui(pos=(-14, -8), size=(12, 34)), image(AMBER, raycast=False), rotation=(0, 0, 45)),
        obj("Long", ui(pos=(8, 4), size=(12, 62)), image(AMBER, raycast=False), rotation=(0, 0, -38)),
    ])


def header(caption):
    # Below the banner strip that the ads manager keeps at the top centre; opaque, so the stand
    # and the yard do not show through the words.
    return obj("Header", ui(anchor=(0.5, 1), pos=(0, -175), size=(1100, 90)), image(rgba(0.1, 0.12, 0.17),
                                                                               raycast=False), text(caption, 66, WHITE))


def back_button(code):
    return plain_button("Back", ui(anchor=(0, 1), pos=(30, -150), size=(260, 100)), SLATE, "BACK", 44,
                        call("OnBackClick", code), components=[BACK_KEYS])


def sliding_panel(name, children, shown=False):
    return obj(name, stretch(), position=(0 if shown else AWAY_X, 0, 0), children=children)


# ---- panels --------------------------------------------------------------------------------


def home_panel():
    links = [("RateUs", "RATE US", call("RateUs")), ("MoreGames", "MORE GAMES", call("OnMoreGamesClick")),
             ("Privacy", "PRIVACY", call("OnGdprClick")), ("Exit", "EXIT", call("OnExitClick"))]
    link_buttons = [plain_button(n, ui(anchor=(0, 0), pos=(40, 40 + (len(links) - 1 - i) * 110), size=(340, 90)),
                                 RED if n == "Exit" else SLATE, caption, 38, a)
                    for i, (n, caption, a) in enumerate(links)]
    return sliding_panel("MainMenuPanel", shown=True, children=[
        obj("TitleBackdrop", ui(anchor=(0, 1), pos=(30, -170), size=(1000, 250)), image(rgba(0.04, 0.05, 0.08, 0.55),
                                                                                      raycast=False)),
        obj("Title", ui(anchor=(0, 1), pos=(60, -190), size=(980, 140)), text("CARGO HAUL", 120, AMBER, "Left")),
        obj("Tagline", ui(anchor=(0, 1), pos=(64, -330), size=(980, 60)),
            text("Heavy trucks. Steep roads. Tight parking.", 40, WHITE, "Left")),
        plain_button("Play", ui(anchor=(0.5, 0), pos=(0, 110), size=(560, 160)), GREEN, "PLAY", 84,
                     call("OnPlayClick")),
        obj("WatchVideo", ui(anchor=(1, 0), pos=(-40, 40), size=(460, 150)), image(BLUE), button(call("OnWatchAdClick")),
            children=[
                label("WATCH A VIDEO", 36, name="Caption", rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1),
                                                                   pos=(0, -14), size=(0, 50))),
                coin(rect=ui(anchor=(0.5, 0), pos=(-80, 22), size=(56, 56))),
                label("+300", 52, AMBER, name="Amount", rect=ui(anchor=(0.5, 0), pos=(40, 18), size=(200, 66))),
            ]),
        *link_buttons,
        cross_promo_icon(),
    ])


def stat_row(i, caption, bar_name):
    return obj(bar_name, ui(anchor=(0, 1), pos=(30, -70 - i * 62), size=(580, 46)), children=[
        obj("Caption", ui(anchor=(0, 0.5), size=(250, 46)), text(caption, 32, MUTED, "Left")),
        obj("Bar", ui(anchor=(1, 0.5), size=(320, 26)), image(rgba(0.18, 0.2, 0.25), raycast=False), children=[
            obj("Fill", stretch(), image(AMBER, fill=0.0, method="Horizontal", raycast=False)),
        ]),
    ])


def arrows(kind):
    return [
        obj("LeftArrow", ui(anchor=(0, 0.5), pos=(60, 0), size=(150, 150)), image(SLATE, sprite="circle"),
            button(call(f"On{kind}SelectionLeftArrowButtonClicked")), children=[label("<", 100)]),
        obj("RightArrow", ui(anchor=(1, 0.5), pos=(-60, 0), size=(150, 150)), image(SLATE, sprite="circle"),
            button(call(f"On{kind}SelectionRightArrowButtonClicked")), children=[label(">", 100)]),
    ]


def buy_group(name, buy_method, vehicle):
    """Shown only while the vehicle on the stand is locked: the Buy button with its price and,
    right above it, a LOCKED sign, clear of the model on the stand."""
    return obj(name, stretch(), active=False, children=[
        obj("LockedSign", ui(anchor=(1, 0), pos=(-40, 210), size=(440, 96)), image(RED, raycast=False), children=[
            padlock(rect=ui(anchor=(0, 0.5), pos=(34, 0), size=(60, 70))),
            label(f"{vehicle} LOCKED", 40, rect=ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), pos=(50, 0),
                                                   size=(-120, 0))),
        ]),
        obj("Button", ui(anchor=(1, 0), pos=(-40, 40), size=(440, 150)), image(AMBER), button(call(buy_method)),
            children=[
                label("BUY", 50, INK, name="Caption", rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1),
                                                            pos=(0, -10), size=(0, 62))),
                coin(rect=ui(anchor=(0.5, 0), pos=(-100, 20), size=(52, 52)), on_amber=True),
                obj("Price", ui(anchor=(0.5, 0), pos=(30, 14), size=(240, 64)), text("0", 50, INK)),
            ]),
    ])


def play_button(name, method):
    return plain_button(name, ui(anchor=(1, 0), pos=(-40, 40), size=(440, 150)), GREEN, "PLAY", 70, call(method))


def name_line():
    """The vehicle on the stand and its place in the catalogue ("2 / 5"): a panel's top line."""
    return [
        obj("Name", ui(anchor=(0, 1), pos=(30, -12), size=(400, 56)), text("", 44, AMBER, "Left")),
        obj("Place", ui(anchor=(1, 1), pos=(-30, -12), size=(170, 56)), text("", 38, MUTED, "Right")),
    ]


def truck_panel():
    stats = obj("Stats", ui(anchor=(0, 0), pos=(40, 40), size=(640, 330)), image(PANEL, raycast=False), children=[
        *name_line(),
        stat_row(0, "POWER", "Power"), stat_row(1, "TORQUE", "Torque"), stat_row(2, "BRAKES", "Brakes"),
        stat_row(3, "SUSPENSION", "Suspension"),
    ])
    return sliding_panel("TruckSelectionPanel", [
        header("CHOOSE YOUR TRUCK"), back_button(1), stats, *arrows("Truck"),
        play_button("PlayTruck", "OnTruckSelectionPlayClick"),
        buy_group("BuyTruck", "OnBuyTruckButtonClicked", "TRUCK"),
    ])


def trailer_panel():
    return sliding_panel("TrailerSelectionPanel", [
        header("CHOOSE YOUR TRAILER"), back_button(4),
        obj("Plate", ui(anchor=(0, 0), pos=(40, 40), size=(640, 150)), image(PANEL, raycast=False), children=[
            *name_line(),
            obj("Hint", ui(anchor=(0, 0), pos=(30, 16), size=(580, 50)),
                text("Couples behind the big trucks", 32, MUTED, "Left")),
        ]),
        *arrows("Trailer"),
        play_button("PlayTrailer", "OnTrailerSelectionPlayClick"),
        buy_group("BuyTrailer", "OnBuyTrailerButtonClicked", "TRAILER"),
    ])


def mode_panel():
    tiles = []
    for i, (code, name, color, detail) in enumerate(MODES):
        tiles.append(obj(name, ui(pos=(-630 + i * 420, -40), size=(380, 460)), image(color),
                         button(call("OnHillOrOffroadModeClick", code)), children=[
                             label(name.upper(), 60, name="Caption", rect=ui(anchor=(0.5, 1), pos=(0, -60),
                                                                            size=(360, 80))),
                             obj("Detail", ui(anchor=(0.5, 0), pos=(0, 60), size=(340, 120)),
                                 text(detail, 32, WHITE)),
                             label("15 LEVELS", 30, AMBER, name="Count", rect=ui(anchor=(0.5, 0.5), size=(340, 50))),
                         ]))
    return sliding_panel("ModeSelectionPanel", [header("CHOOSE A MODE"), back_button(5), *tiles])


LEVEL_BUTTON = "menu/LevelButton"


def level_button_prefab():
    """One level's button: its number, its status line, the padlock while locked, the glow when
    chosen. The panels reference it fifteen times each, setting place, colour, click and number."""
    return obj("Level", ui(size=(230, 160)), image(WHITE), button(interactable=False, disabled=LOCKED_TINT),
               {"type": "LockedBadge", "button": "/Level", "badge": "/Level/Lock"},
               children=[
                   # Two digits and the padlock share the top row: the lock keeps to the corner.
                   obj("Number", ui(anchor=(0.5, 1), pos=(0, -8), size=(120, 90)), text("", 64, WHITE)),
                   obj("LevelStatus", ui(anchor=(0.5, 0), pos=(0, 10), size=(220, 46)), text("Locked", 30, WHITE)),
                   padlock(rect=ui(anchor=(1, 1), pos=(-8, -8), size=(42, 49)), k=0.7),
                   outline(active=False),
               ])


def level_button(mode, color, n):
    row, col = divmod(n - 1, 5)
    return ref(f"Level{n}", LEVEL_BUTTON, overrides=[
        override("", "UiRect", "anchoredPosition", [(col - 2) * 254, 150 - row * 180]),
        override("", "UiImage", "color", color),
        override("", "UiButton", "onClick", [call(f"On{mode}LevelButtonClick", n)]),
        override("Number", "UiText", "text", str(n)),
    ])


def level_panel(mode, color):
    return sliding_panel(f"{mode}LevelsPanel", [
        header(f"{mode.upper()} - CHOOSE A LEVEL"), back_button(6),
        obj("Grid", stretch(), children=[level_button(mode, color, n) for n in range(1, 16)]),
        play_button("Play", "OnLevelSelectionPlayButtonClick"),
    ])


def loading_panel():
    return sliding_panel("LoadingPanel", [
        obj("Backdrop", stretch(), image(rgba(0.06, 0.08, 0.12))),
        obj("Caption", ui(pos=(0, 40), size=(1200, 140)), text("LOADING...", 100, AMBER)),
        obj("Detail", ui(pos=(0, -80), size=(1200, 70)), text("Start the engine and mind the cargo.", 42, WHITE)),
        obj("Road", ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, 170), size=(0, 90)),
            image(rgba(0.2, 0.22, 0.25), raycast=False),
            children=[obj(f"Dash{i + 1}", ui(anchor=(0, 0.5), pos=(60 + i * 240, 0), size=(130, 12)),
                          image(AMBER, raycast=False)) for i in range(12)]),
    ])


def top_bar():
    return obj("Hud", stretch(), children=[
        plain_button("Settings", ui(anchor=(0, 1), pos=(30, -30), size=(260, 100)), SLATE, "SETTINGS", 40,
                     call("OnSettingsClick")),
        # Wide enough for the largest balance the store holds (ten digits) beside the coin.
        obj("Coins", ui(anchor=(1, 1), pos=(-30, -30), size=(440, 100)), image(PANEL, raycast=False), children=[
            coin(rect=ui(anchor=(0, 0.5), pos=(20, 0), size=(64, 64))),
            obj("TotalCash", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), pos=(48, 0), size=(-136, 0)),
                text("0", 50, WHITE, "Right")),
        ]),
    ])


# ---- overlays ------------------------------------------------------------------------------


def option_row(y, caption, options):
    """A caption and a row of option buttons, each with its highlight."""
    row = [obj("Caption", ui(anchor=(0, 1), pos=(20, y), size=(330, 100)), text(caption, 40, MUTED, "Left"))]
    for i, (name, label_text, method, arg) in enumerate(options):
        row.append(obj(name, ui(anchor=(0, 1), pos=(370 + i * 320, y), size=(290, 100)), image(SLATE),
                       button(call(method, arg)), children=[label(label_text, 40), outline(active=False)]))
    return row


def switch(name, x, y, caption, method):
    return obj(name, ui(anchor=(0, 1), pos=(x, y), size=(400, 100)), children=[
        obj("Box", ui(anchor=(0, 0.5), pos=(0, 0), size=(90, 90)), image(SLATE), button(call(method)),
            children=[tick("Tick")]),
        obj("Caption", ui(anchor=(0, 0.5), pos=(110, 0), size=(290, 90)), text(caption, 36, WHITE, "Left")),
    ])


def settings_page(name, children, active):
    return obj(name, ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), pos=(0, -60), size=(-80, -360)),
               active=active, children=children)


DISPLAY = "/Canvas/SettingsPanel/Box/Pages/Display"
FRAME_CAPS = [("CapNone", "NONE", 0), ("Cap30", "30", 30), ("Cap60", "60", 60), ("Cap120", "120", 120)]


def desktop(method, arg=None):
    return action(DISPLAY, "DesktopSettingsPanel", method, arg)


def desktop_switch(name, x, y, caption, method):
    return obj(name, ui(anchor=(0, 1), pos=(x, y), size=(420, 90)), children=[
        obj("Box", ui(anchor=(0, 0.5), size=(84, 84)), image(SLATE), button(desktop(method)), children=[tick("Tick")]),
        obj("Caption", ui(anchor=(0, 0.5), pos=(100, 0), size=(320, 90)), text(caption, 34, WHITE, "Left")),
    ])


def desktop_slider(name, x, y, width, caption, low, high, method, value_text=None):
    children = [
        obj("Caption", ui(anchor=(0, 1), pos=(x, y), size=(300, 90)), text(caption, 34, MUTED, "Left")),
        obj("Rail", ui(anchor=(0, 1), pos=(x + 306, y - 32), size=(width + 8, 26)),
            image(rgba(0.4, 0.43, 0.5), raycast=False)),
        obj("Slider", ui(anchor=(0, 1), pos=(x + 310, y - 18), size=(width, 54)),
            {"type": "UiSlider", "minValue": low, "maxValue": high, "value": high, "wholeNumbers": True,
             "onValueChanged": [desktop(method)]}),
    ]
    if value_text:
        children.append(obj("Value", ui(anchor=(0, 1), pos=(x + width + 330, y), size=(140, 90)),
                            text(value_text, 34, WHITE, "Left")))
    return obj(name, stretch(), children=children)


def display_page():
    """The desktop's settings: window, frame pacing, the volumes, the chase camera's view."""
    caps = [obj("Caption", ui(anchor=(0, 1), pos=(20, -115), size=(330, 90)), text("FRAME CAP", 34, MUTED, "Left"))]
    for i, (name, caption, cap) in enumerate(FRAME_CAPS):
        caps.append(obj(name, ui(anchor=(0, 1), pos=(330 + i * 230, -115), size=(200, 86)), image(SLATE),
                        button(desktop("SetFrameCap", cap)), children=[label(caption, 36), outline(active=False)]))
    fields = {"type": "DesktopSettingsPanel", "FullscreenTick": f"{DISPLAY}/Fullscreen/Box/Tick",
              "VSyncTick": f"{DISPLAY}/VSync/Box/Tick", "FrameRateTick": f"{DISPLAY}/FrameRate/Box/Tick",
              "FrameCapGlows": [f"{DISPLAY}/FrameCap/{name}/Glow" for name, _, _ in FRAME_CAPS],
              "MusicSlider": f"{DISPLAY}/Music/Slider", "EffectsSlider": f"{DISPLAY}/Effects/Slider",
              "FieldOfViewSlider": f"{DISPLAY}/FieldOfView/Slider", "FieldOfViewText": f"{DISPLAY}/FieldOfView/Value"}
    page = settings_page("Display", active=False, children=[
        desktop_switch("Fullscreen", 20, -10, "FULLSCREEN (F11)", "SetFullscreen"),
        desktop_switch("VSync", 450, -10, "VSYNC", "SetVSync"),
        desktop_switch("FrameRate", 880, -10, "FRAME RATE (F3)", "SetFrameRateDisplay"),
        obj("FrameCap", stretch(), children=caps),
        desktop_slider("Music", 20, -220, 300, "MUSIC", 0, 100, "OnMusicVolumeChange"),
        desktop_slider("Effects", 660, -220, 300, "EFFECTS", 0, 100, "OnEffectsVolumeChange"),
        desktop_slider("FieldOfView", 20, -325, 620, "FIELD OF VIEW", 40, 100, "OnFieldOfViewChange", "60°"),
    ])
    page.setdefault("components", []).insert(0, fields)
    return page


DRIVE_ACTIONS = [("Accelerate", "ACCELERATE"), ("Brake", "BRAKE / REVERSE"), ("SteerLeft", "STEER LEFT"),
                 ("SteerRight", "STEER RIGHT"), ("Handbrake", "HANDBRAKE"), ("Horn", "HORN"), ("Lights", "LIGHTS")]
CAB_ACTIONS = [("Camera", "CAMERA VIEW"), ("IndicatorLeft", "LEFT INDICATOR"), ("IndicatorRight", "RIGHT INDICATOR")]
WALK_ACTIONS = [("WalkForward", "WALK FORWARD"), ("WalkBack", "WALK BACK"), ("WalkLeft", "WALK LEFT"),
                ("WalkRight", "WALK RIGHT")]
ROW_STEP = 47  # eight rows a column: the driving and cab actions, then walking


def binding_button(name, x, y, width, action_name, slot):
    return obj(name, ui(anchor=(0, 1), pos=(x, y), size=(width, 42)), image(SLATE),
               button(action(f"{KEYS_PAGE}/{action_name}/{name}", "BindingButton", "Listen")),
               {"type": "BindingButton", "action": action_name, "slot": slot,
                "caption": f"{KEYS_PAGE}/{action_name}/{name}/Caption"},
               children=[label("", 26, name="Caption")])


def binding_row(action_name, caption, x, y):
    return obj(action_name, stretch(), children=[
        obj("Name", ui(anchor=(0, 1), pos=(x, y), size=(250, 42)), text(caption, 26, WHITE, "Left")),
        binding_button("Key", x + 250, y, 170, action_name, "Keyboard"),
        binding_button("Controller", x + 435, y, 190, action_name, "Controller"),
    ])


KEYS_PAGE = "/Canvas/SettingsPanel/Box/Pages/Keys"


def keys_heading(name, x, slot, caption, columns=True):
    """A column's heading: the group's name, and KEY and PAD / WHEEL over their buttons."""
    y = 4 - slot * ROW_STEP
    cells = [obj("Caption", ui(anchor=(0, 1), pos=(x, y), size=(250, 40)), text(caption, 28, AMBER, "Left"))]
    if columns:
        cells += [obj("Key", ui(anchor=(0, 1), pos=(x + 250, y), size=(170, 40)), text("KEY", 28, AMBER)),
                  obj("Pad", ui(anchor=(0, 1), pos=(x + 435, y), size=(190, 40)), text("PAD / WHEEL", 28, AMBER))]
    return obj(name, stretch(), children=cells)


def keys_page():
    """The controls: each driving, cab and walking action's key and its gamepad or wheel binding.
    Click one, then press the key (Escape keeps the old one) or push the stick, pedal or button."""
    def rows(actions, x, first_slot):
        return [binding_row(a, c, x, -(first_slot + i) * ROW_STEP) for i, (a, c) in enumerate(actions)]
    heads = [keys_heading("Heading0", 20, 0, "DRIVING"), keys_heading("Heading1", 680, 0, "IN THE CAB"),
             keys_heading("Heading2", 680, len(CAB_ACTIONS) + 1, "WALKING", columns=False)]
    items = rows(DRIVE_ACTIONS, 20, 1) + rows(CAB_ACTIONS, 680, 1) + rows(WALK_ACTIONS, 680, len(CAB_ACTIONS) + 2)
    # Beside DONE, under the page: the rows take all of it.
    reset = plain_button("Reset", ui(anchor=(0, 0), pos=(20, -90), size=(240, 80)), RED, "DEFAULTS", 32,
                         action(KEYS_PAGE, "ControlBindings", "ResetToDefaults"))
    page = settings_page("Keys", active=False, children=[*heads, *items, reset])
    page.setdefault("components", []).insert(0, {"type": "ControlBindings"})
    return page


def settings_overlay():
    tabs = [("Controls", "CONTROLS"), ("Graphics", "GRAPHICS"), ("Game", "GAME"), ("Display", "DISPLAY"),
            ("Keys", "KEYS")]
    tab_buttons = [obj(n, ui(anchor=(0.5, 1), pos=(-524 + i * 262, -130), size=(250, 90)), image(SLATE),
                       button(call("OnSettingButtonsTypeClick", i)), children=[
                           label(caption, 40),
                           obj("Glow", ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), size=(0, 10)),
                               image(AMBER, raycast=False), active=(i == 0)),
                       ]) for i, (n, caption) in enumerate(tabs)]
    controls = settings_page("Controls", active=True, children=[
        obj("Steering", stretch(), children=option_row(-20, "STEERING", [
            ("Touch", "BUTTONS", "SetControl", 0), ("Wheel", "WHEEL", "SetControl", 1), ("Tilt", "TILT", "SetControl", 2)])),
        obj("Side", stretch(), children=option_row(-170, "LAYOUT", [
            ("Left", "LEFT", "SetControlSide", 0), ("Right", "RIGHT", "SetControlSide", 1)])),
    ])
    graphics = settings_page("Graphics", active=False, children=[
        obj("Quality", stretch(), children=option_row(-20, "QUALITY", [
            ("Low", "LOW", "SetQuality", 0), ("Medium", "MEDIUM", "SetQuality", 1), ("High", "HIGH", "SetQuality", 2)])),
        obj("ViewDistance", stretch(), children=[
            obj("Caption", ui(anchor=(0, 1), pos=(20, -170), size=(330, 100)), text("VIEW DISTANCE", 40, MUTED, "Left")),
            obj("Rail", ui(anchor=(0, 1), pos=(376, -205), size=(908, 30)), image(rgba(0.4, 0.43, 0.5), raycast=False)),
            obj("Slider", ui(anchor=(0, 1), pos=(380, -190), size=(900, 60)),
                {"type": "UiSlider", "minValue": 100, "maxValue": 1000, "value": 300,
                 "onValueChanged": [call("OnCameraFarValueChange")]}),
            obj("Near", ui(anchor=(0, 1), pos=(380, -260), size=(200, 50)), text("NEAR", 30, MUTED, "Left")),
            obj("Value", ui(anchor=(0, 1), pos=(730, -260), size=(200, 50)), text("300 m", 34, WHITE)),
            obj("Far", ui(anchor=(0, 1), pos=(1080, -260), size=(200, 50)), text("FAR", 30, MUTED, "Right")),
        ]),
    ])
    game = settings_page("Game", active=False, children=[
        obj("Sound", stretch(), children=option_row(-20, "SOUND", [
            ("On", "ON", "SetSound", 1), ("Off", "OFF", "SetSound", 0)])),
        switch("Traffic", 20, -180, "CITY TRAFFIC", "SetTraffic"),
        switch("Minimap", 460, -180, "MINIMAP", "SetMiniMap"),
        switch("OnFoot", 900, -180, "START ON FOOT", "SetFpControl"),
    ])
    return obj("SettingsPanel", stretch(), image(SHADE), active=False, children=[
        obj("Box", ui(pos=(0, -40), size=(1400, 780)), image(rgba(0.1, 0.12, 0.17)), children=[
            obj("Title", ui(anchor=(0.5, 1), pos=(0, -24), size=(800, 80)), text("SETTINGS", 60, AMBER)),
            obj("Tabs", stretch(), children=tab_buttons),
            obj("Pages", stretch(), children=[controls, graphics, game, display_page(), keys_page()]),
            plain_button("Close", ui(anchor=(0.5, 0), pos=(0, 30), size=(360, 90)), GREEN, "DONE", 44,
                         call("OnBackClick", 2), components=[BACK_KEYS]),
        ]),
    ])


def consent_overlay():
    return obj("GdprPanel", stretch(), image(SHADE), active=False, children=[
        obj("Box", ui(pos=(0, -40), size=(1300, 720)), image(rgba(0.96, 0.96, 0.94)), children=[
            obj("Heading", ui(anchor=(0.5, 1), pos=(0, -40), size=(1200, 80)), text("Your privacy", 64, INK)),
            obj("Question", ui(anchor=(0.5, 1), pos=(0, -150), size=(1180, 130)),
                text("We show ads to keep Cargo Haul free. May we show ads that match your interests?", 40,
                     rgba(0.18, 0.2, 0.24))),
            plain_button("Personalised", ui(anchor=(0.5, 0), pos=(-300, 200), size=(540, 130)), GREEN,
                         "Yes, personalised ads", 40, call("RelevantOrIrrelevantAds", "ShowRelevant")),
            plain_button("NonPersonalised", ui(anchor=(0.5, 0), pos=(300, 200), size=(540, 130)), SLATE,
                         "No, general ads only", 40, call("RelevantOrIrrelevantAds", "ShowIrrelevant")),
            obj("PrivacyPolicy", ui(anchor=(0.5, 0), pos=(-250, 60), size=(560, 90)), button(call("OnPrivacyPolicy")),
                children=[label("Read our privacy policy", 36, rgba(0.1, 0.35, 0.8))]),
            plain_button("Close", ui(anchor=(0.5, 0), pos=(300, 60), size=(360, 90)), SLATE, "CLOSE", 40,
                         call("OnGdprBackClick"), components=[BACK_KEYS]),
        ]),
    ])


def notification(name, title, detail, accent):
    return obj(name, ui(pos=(0, -40), size=(1000, 340)), image(rgba(0.1, 0.12, 0.17)), active=False, children=[
        obj("Stripe", ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), size=(0, 14)), image(accent, raycast=False)),
        obj("Title", ui(anchor=(0.5, 1), pos=(0, -60), size=(940, 90)), text(title, 64, accent)),
        obj("Detail", ui(anchor=(0.5, 0), pos=(0, 60), size=(940, 110)), text(detail, 40, WHITE)),
    ])


def popup_overlay():
    return obj("PopupPanel", stretch(), image(SHADE), active=False, children=[
        notification("NewTruckUnlocked", "NEW TRUCK UNLOCKED", "It is yours now. Press Play to drive it.", AMBER),
        notification("NewTrailerUnlocked", "NEW TRAILER UNLOCKED", "Hitch it up: press Play to go on.", AMBER),
        notification("EarnedCoins", "+300 COINS", "Thanks for watching!", AMBER),
        notification("NoAd", "NO VIDEO RIGHT NOW", "Please try again in a moment.", rgba(0.9, 0.4, 0.3)),
    ])


# ---- cross-promotion -----------------------------------------------------------------------

ICON_VIEW = "/Canvas/MainMenuPanel/CrossPromoIcon"
POPUP_VIEW = "/Canvas/CrossPromoPopUp"


def ad_tag(rect):
    return obj("Tag", rect, image(AMBER, raycast=False), children=[label("AD", 28, INK)])


def cross_promo_icon():
    """Another game's icon, hidden until the feed brings one; the view binds the click itself."""
    return obj("CrossPromoIcon", ui(anchor=(1, 1), pos=(-60, -200), size=(240, 300)),
               {"type": "CPIconAd", "MyAdBtn": f"{ICON_VIEW}/AdButton"}, children=[
        obj("AdButton", ui(anchor=(0.5, 1), size=(240, 240)), image(WHITE), button(), active=False, children=[
            outline("Frame", thickness=6, color=AMBER, grow=6),
            ad_tag(ui(anchor=(0, 1), pos=(8, -8), size=(64, 38))),
            obj("Caption", ui(anchor=(0.5, 0), pivot=(0.5, 1), pos=(0, -14), size=(240, 46)),
                image(PANEL, raycast=False), children=[label("FREE GAME", 30)]),
        ]),
    ])


def cross_mark(name):
    return obj(name, stretch(), children=[
        obj("Stroke1", ui(size=(12, 60)), image(WHITE, raycast=False), rotation=(0, 0, 45)),
        obj("Stroke2", ui(size=(12, 60)), image(WHITE, raycast=False), rotation=(0, 0, -45)),
    ])


def cross_promo_popup():
    """The full-screen pop-up: the menu opens it at the first mode choice once its picture is
    ready, and the close button waits out a countdown."""
    view = {"type": "CPPopUpAd", "BgImage": f"{POPUP_VIEW}/Background", "AdHolder": f"{POPUP_VIEW}/Holder",
            "AdImage": f"{POPUP_VIEW}/Holder/Picture", "IsNotCloseAbleAd": False,
            "IsWaitForCountDownToCloseAd": True, "CloseBtn": f"{POPUP_VIEW}/Holder/Close", "CountDownTime": 3,
            "CloseIcon": f"{POPUP_VIEW}/Holder/Close/Cross", "CountDownText": f"{POPUP_VIEW}/Holder/Close/CountDown"}
    background = image(rgba(0, 0, 0, 0.75))
    background["enabled"] = False
    return obj("CrossPromoPopUp", stretch(), view, children=[
        obj("Background", stretch(), background),
        obj("Holder", ui(pos=(0, -40), size=(1200, 696)), image(rgba(0.1, 0.12, 0.17)), active=False, children=[
            obj("Picture", stretch(24), image(WHITE), button(action(POPUP_VIEW, "CPPopUpAd", "OnAdClick"))),
            ad_tag(ui(anchor=(0, 1), pos=(40, -40), size=(72, 42))),
            obj("Close", ui(anchor=(1, 1), pivot=(0.5, 0.5), pos=(-12, -12), size=(110, 110)),
                image(RED, sprite="circle"), button(action(POPUP_VIEW, "CPPopUpAd", "OnAdClose")), BACK_KEYS, children=[
                cross_mark("Cross"),
                obj("CountDown", stretch(), text("3", 60, WHITE), active=False),
            ]),
        ]),
    ])


def canvas_root():
    return obj("Canvas", canvas(0), children=[
        home_panel(), truck_panel(), trailer_panel(), mode_panel(),
        *[level_panel(name, color) for _, name, color, _ in MODES],
        top_bar(), loading_panel(),
        settings_overlay(), consent_overlay(), popup_overlay(),
        cross_promo_popup(),
    ])


# ---- the 3D yard ---------------------------------------------------------------------------

STAND_CENTER = (0.0, 1.9, 0.0)


def yard():
    concrete = rgba(0.62, 0.62, 0.6)
    containers = []
    for i, (x, y, z, yaw, color) in enumerate([
            (-19, 1.3, 4, 90, rgba(0.7, 0.15, 0.1)), (-19, 3.9, 4, 90, rgba(0.1, 0.35, 0.6)),
            (-16, 1.3, 12, 90, rgba(0.15, 0.5, 0.3)), (19, 1.3, 2, 90, rgba(0.85, 0.55, 0.1)),
            (19, 3.9, 2, 90, rgba(0.55, 0.55, 0.58)), (17, 1.3, 11, 80, rgba(0.1, 0.35, 0.6))]):
        containers.append(obj(f"Container{i + 1}", mesh("Box", [12.2, 2.6, 2.45], color, texture="metal",
                                                          tiling=(6, 1)), position=(x, y, z), rotation=(0, yaw, 0)))
    # The yard's lights hang on the warehouse front and stand behind it: a pole in the open yard
    # would rise behind the stand, from the orbiting showroom camera, like an antenna on the cab.
    poles = []
    for i, x in enumerate([-18, 18]):
        poles.append(obj(f"WallLamp{i + 1}", mesh("Box", [0.5, 0.4, 1.2], rgba(0.35, 0.37, 0.4)),
                         position=(x, 10.5, 17.4), children=[
                             obj("Lamp", mesh("Box", [0.9, 0.25, 0.5], LAMP_COLOR, emission=rgba(0.8, 0.75, 0.5)),
                                 position=(0, -0.3, -0.4))]))
    return obj("Yard", children=[
        obj("Ground", mesh("Plane", [200, 1, 200], concrete, texture="concrete", tiling=(40, 40), specular=0.05)),
        obj("Road", mesh("Plane", [12, 1, 200], rgba(0.35, 0.35, 0.37), texture="asphalt", tiling=(2, 30)),
            position=(0, 0.01, -22), rotation=(0, 90, 0)),
        obj("Warehouse", mesh("Box", [44, 12, 16], rgba(0.72, 0.45, 0.36), texture="bricks", tiling=(12, 4)),
            position=(0, 6, 26), children=[
                obj("Roof", mesh("Box", [45, 0.6, 17], rgba(0.3, 0.32, 0.35)), position=(0, 6.3, 0)),
                obj("DoorLeft", mesh("Box", [6, 7, 0.2], rgba(0.45, 0.48, 0.52), texture="stripes"),
                    position=(-9, -2.5, -8.05)),
                obj("DoorRight", mesh("Box", [6, 7, 0.2], rgba(0.45, 0.48, 0.52), texture="stripes"),
                    position=(9, -2.5, -8.05)),
                obj("Sign", mesh("Box", [12, 1.6, 0.2], AMBER_3D, emission=rgba(0.3, 0.2, 0.02)), position=(9, 3.8, -8.1)),
            ]),
        *containers, *poles,
    ])


LAMP_COLOR = rgba(1.0, 0.95, 0.8)
AMBER_3D = rgba(1.0, 0.72, 0.1)


def showroom():
    # The showroom shows the very rigs the player drives: the rig builder's display models.
    trucks = [ref(name, f"rigs/{name}/display") for name in TRUCKS]
    trailers = [ref(name, f"rigs/{name}/display") for name in TRAILERS]
    return obj("Showroom", children=[
        obj("Stand", mesh("Cylinder", [15, 0.3, 15], rgba(0.22, 0.24, 0.28), texture="metal", specular=0.5),
            position=(0, 0.15, 0), children=[
                obj("Rim", mesh("Cylinder", [15.6, 0.16, 15.6], AMBER_3D, emission=rgba(0.5, 0.34, 0.04)),
                    position=(0, -0.07, 0)),
            ]),
        obj("StandCenter", position=STAND_CENTER),
        # Models stand on the turntable's top.
        obj("Models", position=(0, 0.3, 0), rotation=(0, 0, 0), children=[
            obj("Trucks", children=trucks),
            obj("Trailers", children=trailers),
        ]),
    ])


def cameras():
    home_at = (-14.0, 7.5, -15.0)
    home_look = (2.0, 1.5, 3.0)
    orbit_at = (8.0, 3.4, 7.5)  # in front, to the right: the models face +Z
    return [
        obj("AnimatedCamera", {"type": "Camera", "fieldOfView": 55, "farClipPlane": 400},
            position=home_at, rotation=look_rotation(home_at, home_look)),
        obj("RotatingCamera", {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400},
            {"type": "CameraRotation", "cameraRotateSpeed": 5, "vehicleRoot": "/Showroom/StandCenter"},
            active=False, position=orbit_at, rotation=look_rotation(orbit_at, STAND_CENTER)),
    ]


# ---- the controller ------------------------------------------------------------------------


def menu_controller():
    c = "/Canvas"
    stats = f"{c}/TruckSelectionPanel/Stats"
    settings = f"{c}/SettingsPanel/Box/Pages"
    fields = {
        "type": "MainMenu",
        "EaseInwards": "OutCubic", "EaseOutwards": "InCubic", "InTime": 1.0,
        "LoadingPanel": f"{c}/LoadingPanel", "MainMenuPanel": f"{c}/MainMenuPanel",
        "TruckSelectionPanel": f"{c}/TruckSelectionPanel", "TrailerSelectionPanel": f"{c}/TrailerSelectionPanel",
        "ModeSelectionPanel": f"{c}/ModeSelectionPanel",
        "HillLevelsPanel": f"{c}/HillLevelsPanel", "OffroadLevelsPanel": f"{c}/OffroadLevelsPanel",
        "CityLevelsPanel": f"{c}/CityLevelsPanel", "ParkingLevelsPanel": f"{c}/ParkingLevelsPanel",
        "SettingsPanel": f"{c}/SettingsPanel",
        "PlayButtonOnTruckSelection": f"{c}/TruckSelectionPanel/PlayTruck",
        "BuyButtonOnTruckSelection": f"{c}/TruckSelectionPanel/BuyTruck",
        "TruckPriceText": f"{c}/TruckSelectionPanel/BuyTruck/Button/Price",
        "PlayButtonOnTrailerSelection": f"{c}/TrailerSelectionPanel/PlayTrailer",
        "BuyButtonOnTrailerSelection": f"{c}/TrailerSelectionPanel/BuyTrailer",
        "TrailerPriceText": f"{c}/TrailerSelectionPanel/BuyTrailer/Button/Price",
        "TotalCash": f"{c}/Hud/Coins/TotalCash",
        "TruckNameText": f"{stats}/Name",
        "TruckPlaceText": f"{stats}/Place",
        "TrailerNameText": f"{c}/TrailerSelectionPanel/Plate/Name",
        "TrailerPlaceText": f"{c}/TrailerSelectionPanel/Plate/Place",
        "GdprPanel": f"{c}/GdprPanel",
        "AnimatedCamera": "/AnimatedCamera", "RotatingCamera": "/RotatingCamera",
        "PowerFillBar": f"{stats}/Power/Bar/Fill", "BrakesFillBar": f"{stats}/Brakes/Bar/Fill",
        "SuspensionFillBar": f"{stats}/Suspension/Bar/Fill", "TorqueFillBar": f"{stats}/Torque/Bar/Fill",
        "Trucks": [f"/Showroom/Models/Trucks/{name}" for name in TRUCKS],
        "Trailers": [f"/Showroom/Models/Trailers/{name}" for name in TRAILERS],
    }
    for _, mode, _, _ in MODES:
        fields[f"{mode}Levels"] = [f"{c}/{mode}LevelsPanel/Grid/Level{n}" for n in range(1, 16)]
    fields.update({
        "SettingTypes": [f"{settings}/{t}" for t in ("Controls", "Graphics", "Game", "Display", "Keys")],
        "SettingsButtonGlow": [f"{c}/SettingsPanel/Box/Tabs/{t}/Glow"
                               for t in ("Controls", "Graphics", "Game", "Display", "Keys")],
        "SoundOnGlow": f"{settings}/Game/Sound/On/Glow", "SoundOffGlow": f"{settings}/Game/Sound/Off/Glow",
        "TouchControlGlow": f"{settings}/Controls/Steering/Touch/Glow",
        "SteeringControlGlow": f"{settings}/Controls/Steering/Wheel/Glow",
        "TiltControlGlow": f"{settings}/Controls/Steering/Tilt/Glow",
        "RightControlGlow": f"{settings}/Controls/Side/Right/Glow",
        "LeftControlGlow": f"{settings}/Controls/Side/Left/Glow",
        "LowGlow": f"{settings}/Graphics/Quality/Low/Glow", "MediumGlow": f"{settings}/Graphics/Quality/Medium/Glow",
        "HighGlow": f"{settings}/Graphics/Quality/High/Glow",
        "CameraFarSlider": f"{settings}/Graphics/ViewDistance/Slider",
        "CameraFarValueText": f"{settings}/Graphics/ViewDistance/Value",
        "TrafficTick": f"{settings}/Game/Traffic/Box/Tick", "MapTick": f"{settings}/Game/Minimap/Box/Tick",
        "FpTick": f"{settings}/Game/OnFoot/Box/Tick",
        "PopupPanel": f"{c}/PopupPanel",
        "NewTruckUnlocked": f"{c}/PopupPanel/NewTruckUnlocked", "NewTrailerUnlocked": f"{c}/PopupPanel/NewTrailerUnlocked",
        "EarnedCoins": f"{c}/PopupPanel/EarnedCoins", "NoAd": f"{c}/PopupPanel/NoAd",
        "cppopUpAd": POPUP_VIEW,
    })
    return obj("Menu", fields)


def scene():
    return {"objects": [
        menu_controller(),
        obj("Sky", {"type": "RenderSettings", "sky": "Gradient", "fogStart": 120, "fogEnd": 380}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 1.1, "shadows": "Soft", "shadowDistance": 60},
            rotation=(50, -40, 0)),
        *cameras(),
        yard(),
        showroom(),
        canvas_root(),
    ]}


if __name__ == "__main__":
    sys.exit(main(scene, OUT, __doc__.splitlines()[0], prefabs=lambda: {LEVEL_BUTTON: level_button_prefab()}))
