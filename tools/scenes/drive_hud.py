#!/usr/bin/env python3
"""The level's driving HUD: the DriveCanvas and the PlayUI object that drives it.

    from drive_hud import drive_canvas, play_ui
    objects = [..., play_ui(), ..., drive_canvas(), ...]

drive_canvas() is /DriveCanvas: the drag area that swings the chase camera, the minimap frame,
the start-engine button, the driving panel (PlayPanel: pause, timer, camera, steer buttons,
steering wheel, pedals, gear lever, horn, headlights, indicators) and the level's panels
(coupling instruction, cargo loading, pause, time up, level failed, level complete with the
double-reward offer, feedback), the panels hidden. play_ui() is /PlayUI with every field of
the HUD controller pointing into it. The layout at rest is the left-hand touch layout (steering
on the left, pedals on the right); the templates under PlayPanel/Templates hold the places the
right-hand and tilt layouts move the controls to.

Run on its own it writes content/scenes/DriveHud.json, the HUD on a small truck yard, for
screenshots, layout tests and playing with the controls:

    tools/scenes/drive_hud.py            writes the scene
    tools/scenes/drive_hud.py --check    exits 1 if the committed scene differs from what this makes
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_kit import action, button, canvas, image, label, mesh, obj, rgba, stretch, text, ui, write_or_check  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "scenes", "DriveHud.json")

CANVAS = "/DriveCanvas"
PLAY = CANVAS + "/PlayPanel"
HUD = "/PlayUI"
CHASE = "/Cameras/DriveMainCamera"
MINIMAP_TEXTURE = "Minimap"  # the minimap cameras draw into this texture

# Palette (shared in spirit with the menu's).
PANEL = rgba(0.06, 0.08, 0.12, 0.86)
BACKDROP = rgba(0.04, 0.05, 0.08, 0.6)
SHADE = rgba(0.0, 0.0, 0.0, 0.62)
CLEAR = rgba(0, 0, 0, 0)
WHITE = rgba(1, 1, 1)
INK = rgba(0.1, 0.12, 0.16)
MUTED = rgba(0.72, 0.76, 0.82)
AMBER = rgba(1.0, 0.72, 0.1)
GREEN = rgba(0.16, 0.62, 0.3)
LIME = rgba(0.35, 0.9, 0.35)
BLUE = rgba(0.18, 0.42, 0.78)
SLATE = rgba(0.26, 0.3, 0.38)
CONTROL = rgba(0.16, 0.18, 0.23, 0.82)
RIB = rgba(0.42, 0.46, 0.54)
RED = rgba(0.74, 0.16, 0.14)
HAZARD_RED = rgba(0.95, 0.22, 0.18)

# Where the controls sit in the left-hand touch layout and where the templates move them.
# (anchor, position, size) in 1920x1080 reference units.
STEER_LEFT = ((0, 0), (60, 60), (190, 190))
STEER_RIGHT = ((0, 0), (290, 60), (190, 190))
WHEEL = ((0, 0), (240, 230), (380, 380))  # turns about its centre: the pivot is there
BRAKE = ((1, 0), (-290, 50), (210, 180))
GAS = ((1, 0), (-60, 50), (170, 280))
GEAR = ((1, 0), (-320, 270), (150, 300))
RIGHT_HAND = {  # the mirror image: pedals and gear on the left, steering on the right
    "Gas": ((0, 0), (60, 50)),
    "Brake": ((0, 0), (270, 50)),
    "RightButton": ((1, 0), (-60, 60)),
    "LeftButton": ((1, 0), (-290, 60)),
    "Steering": ((1, 0), (-240, 230)),
    "Gear": ((0, 0), (300, 270)),
}
TILT_BRAKE_LEFT = ((0, 0), (60, 50))    # tilt, left side: nothing steers on screen, the brake takes its place
TILT_BRAKE_RIGHT = ((1, 0), (-60, 50))  # tilt, right side: the brake where the gas was


def call(method, arg=None):
    return action(HUD, "PlayUI", method, arg)


def rect(place, size=None, pivot=None):
    anchor, pos = place[0], place[1]
    return ui(anchor=anchor, pivot=pivot, pos=pos, size=size if size is not None else place[2])


def shortcut(keys, pads=()):
    c = {"type": "KeyShortcut", "keys": list(keys)}
    if pads:
        c["padButtons"] = list(pads)
    return c


def bound(action_name):
    """The player's binding of an action works the button (the KEYS page rebinds it)."""
    return {"type": "KeyShortcut", "keys": [], "action": action_name}


PAUSE_KEYS = (["Escape"], ["Start", "East"])


def caption(value, size=24, color=MUTED, y=10, height=32):
    """A small caption at the bottom of a round button."""
    return label(value, size, color, name="Caption",
                 rect=ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, y), size=(-20, height)))


def bar(name, pos, size, color, angle=0.0):
    return obj(name, ui(pos=pos, size=size), image(color, raycast=False),
               rotation=(0, 0, angle) if angle else None)


def chevron(pointing, color=WHITE, scale=1.0, dx=0.0):
    """An arrow head from two strokes, pointing "left" or "right"."""
    s = -1 if pointing == "left" else 1
    length, thick = 72 * scale, 20 * scale
    # Each stroke ends on the tip's centre line, so the two meet in a point.
    reach = length / 2 * 0.7071
    tip = 14 * scale
    return obj("Arrow", stretch(), children=[
        bar("Upper", (dx + s * (tip - reach), reach), (length, thick), color, -45 * s),
        bar("Lower", (dx + s * (tip - reach), -reach), (length, thick), color, 45 * s),
    ])


def round_button(name, place, size, color, *on_click, children=None, components=()):
    return obj(name, rect(place, size), image(color, sprite="circle"), button(*on_click), *components,
               children=children)


def glow(color, active=False, grow=18):
    return obj("Glow", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(grow, grow)),
               image(color, sprite="ring", raycast=False), active=active)


# ---- the driving panel ---------------------------------------------------------------------


def pause_button():
    return round_button("Pause", ((0, 1), (40, -40)), (130, 130), CONTROL, call("OnPauseClick"),
                        components=[shortcut(*PAUSE_KEYS)], children=[
                            bar("BarLeft", (-16, 0), (20, 60), WHITE), bar("BarRight", (16, 0), (20, 60), WHITE)])


def timer():
    return obj("Timer", ui(anchor=(0, 1), pos=(190, -40), size=(270, 130)), image(BACKDROP, raycast=False), children=[
        obj("Clock", ui(anchor=(0, 0.5), pos=(22, 0), size=(56, 56)), image(AMBER, sprite="ring", raycast=False),
            children=[bar("Hand", (0, 8), (8, 22), AMBER), bar("Hand2", (6, 0), (18, 8), AMBER)]),
        obj("TimeLeft", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), pos=(40, 0), size=(-90, -10)),
            text("00:00", 64, WHITE)),
    ])


def camera_button():
    return round_button("Camera", ((0, 1), (40, -200)), (130, 130), CONTROL, call("ChangeCamera"),
                        components=[bound("Camera")], children=[
                            obj("Icon", stretch(), children=[
                                bar("Body", (0, 12), (66, 42), WHITE),
                                bar("Bump", (-14, 38), (22, 10), WHITE),
                                obj("Lens", ui(pos=(0, 12), size=(30, 30)), image(INK, sprite="circle", raycast=False)),
                            ]),
                            caption("VIEW")])


def steer_buttons():
    left = round_button("LeftButton", STEER_LEFT, None, CONTROL, components=[{"type": "DriveButton",
                                                                             "control": "SteerLeft"}],
                        children=[chevron("left", scale=1.3, dx=-6)])
    right = round_button("RightButton", STEER_RIGHT, None, CONTROL, components=[{"type": "DriveButton",
                                                                               "control": "SteerRight"}],
                         children=[chevron("right", scale=1.3, dx=6)])
    return [left, right]


def steering_wheel():
    rim = rgba(0.14, 0.15, 0.18, 0.95)
    return obj("Steering", rect(WHEEL, pivot=(0.5, 0.5)), image(rim, sprite="ring"),
               {"type": "SteeringWheel", "maxAngle": 270, "returnSpeed": 540}, active=False, children=[
                   obj("Grip", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(-8, -8)),
                       image(rgba(0.3, 0.32, 0.38), sprite="ring", raycast=False)),
                   bar("SpokeAcross", (0, 0), (300, 28), rim),
                   bar("SpokeDown", (0, -80), (28, 150), rim),
                   obj("Hub", ui(size=(120, 120)), image(rgba(0.22, 0.24, 0.3), sprite="circle", raycast=False),
                       children=[obj("Badge", ui(size=(56, 56)), image(AMBER, sprite="ring", raycast=False))]),
                   bar("TopMark", (0, 172), (18, 34), AMBER),
               ])


def tilt_hint():
    return obj("TiltHint", ui(anchor=(0.5, 0), pos=(0, 190), size=(440, 90)), image(BACKDROP, raycast=False),
               active=False, children=[
                   label("TILT TO STEER", 36, WHITE, name="Title",
                         rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -6), size=(0, 44))),
                   label("or move the mouse across", 26, MUTED, name="Detail",
                         rect=ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, 8), size=(0, 34))),
               ])


def pedal(name, place, control, caption_text, ribs):
    w, h = place[2]
    step = (h - 70) / ribs
    rib_bars = [bar(f"Rib{i + 1}", (0, h / 2 - 30 - step * (i + 0.5)), (w - 44, 14), RIB) for i in range(ribs)]
    return obj(name, rect(place), image(CONTROL), button(), {"type": "DriveButton", "control": control}, children=[
        obj("Plate", stretch(10), image(rgba(0.22, 0.25, 0.31, 0.95), raycast=False)),
        *rib_bars,
        caption(caption_text, 28, WHITE, y=12, height=36),
    ])


def gear_lever():
    def mark(name, letter, y, color):
        return obj(name + "Mark", ui(anchor=(0, 0.5), pos=(14, y), size=(56, 64)), children=[
            obj(name + "Gear", stretch(), image(color, raycast=False), active=(name == "D")),
            label(letter, 42, WHITE, name="Letter"),
        ])
    slider = {"type": "UiSlider", "minValue": 0, "maxValue": 1,
              "onValueChanged": [action(PLAY + "/Gear", "GearLever", "OnGearLeverMoved", dynamic=True)]}
    return obj("Gear", rect(GEAR), image(BACKDROP, raycast=False),
               {"type": "GearLever", "DGear": PLAY + "/Gear/DMark/DGear", "NGear": PLAY + "/Gear/NMark/NGear",
                "RGear": PLAY + "/Gear/RMark/RGear"}, children=[
                   mark("D", "D", 95, GREEN), mark("N", "N", 0, SLATE), mark("R", "R", -95, RED),
                   # A horizontal slider turned upright: its low end (drive) at the top.
                   obj("Lever", ui(anchor=(1, 0.5), pivot=(0.5, 0.5), pos=(-42, 0), size=(250, 56)), slider,
                       {"type": "SliderKeys", "keys": ["R"], "padButtons": ["DPadDown"], "values": [1, 0]},
                       rotation=(0, 0, -90)),
               ])


def horn():
    return round_button("Horn", ((1, 0), (-60, 440)), (120, 120), CONTROL, components=[
        {"type": "AudioSource", "clip": "Horn", "loop": True, "playOnAwake": False, "spatial": False},
        {"type": "Horn"}, bound("Horn")], children=[
        obj("Icon", ui(pos=(0, 14), size=(80, 60)), children=[
            bar("Driver", (-20, 0), (16, 24), WHITE),
            bar("Bell", (-4, 0), (16, 48), WHITE),
            bar("WaveNear", (14, 0), (6, 26), WHITE),
            bar("WaveFar", (26, 0), (6, 42), WHITE),
        ]),
        caption("HORN")])


def lamp(lit):
    beam = AMBER if lit else rgba(0.55, 0.58, 0.64)
    return [
        obj("Lamp", ui(pos=(14, 14), size=(46, 46)), image(beam, sprite="circle", raycast=False)),
        bar("BeamHigh", (-30, 30), (30, 8), beam), bar("BeamMid", (-30, 14), (30, 8), beam),
        bar("BeamLow", (-30, -2), (30, 8), beam),
    ]


def headlights():
    return round_button("Headlights", ((1, 0), (-60, 580)), (120, 120), CONTROL, call("OnHeadlightsButtonClick"),
                        components=[bound("Lights")], children=[
                            # HeadlightsOn offers to turn them on (lights off); HeadlightsOff the reverse.
                            obj("HeadlightsOn", stretch(), children=lamp(False)),
                            obj("HeadlightsOff", stretch(), children=lamp(True), active=False),
                            caption("LIGHTS")])


def hazard_triangle(color):
    return obj("Triangle", ui(pos=(0, 4), size=(100, 100)), children=[
        bar("Base", (0, -23), (92, 12), color),
        bar("LeftSide", (-20, 11.5), (92, 12), color, 60),
        bar("RightSide", (20, 11.5), (92, 12), color, -60),
    ])


def indicators():
    hazard_glow = PLAY + "/Indicators/Hazard/Glow"
    row = ui(anchor=(0.5, 0), pos=(0, 40), size=(420, 120))
    return obj("Indicators", row, children=[
        round_button("LeftIndicator", ((0, 0.5), (0, 0)), (120, 120), CONTROL,
                     components=[{"type": "IndicatorButton", "kind": "Left", "HazardGlow": hazard_glow},
                                 bound("IndicatorLeft")],
                     children=[glow(LIME), chevron("left", LIME, 0.9, dx=-4)]),
        round_button("Hazard", ((0.5, 0.5), (0, 0)), (120, 120), CONTROL,
                     components=[{"type": "IndicatorButton", "kind": "Hazard"}, shortcut(["Z"], ["DPadUp"])],
                     children=[glow(HAZARD_RED), hazard_triangle(HAZARD_RED)]),
        round_button("RightIndicator", ((1, 0.5), (0, 0)), (120, 120), CONTROL,
                     components=[{"type": "IndicatorButton", "kind": "Right", "HazardGlow": hazard_glow},
                                 bound("IndicatorRight")],
                     children=[glow(LIME), chevron("right", LIME, 0.9, dx=4)]),
    ])


def templates():
    def template(name, place, size):
        return obj(name, rect(place, size, pivot=(0.5, 0.5) if name.startswith("Steering") else None))
    sizes = {"Gas": GAS[2], "Brake": BRAKE[2], "RightButton": STEER_RIGHT[2], "LeftButton": STEER_LEFT[2],
             "Steering": WHEEL[2], "Gear": GEAR[2]}
    items = [template(f"{n}PositionInRightControl", RIGHT_HAND[n], sizes[n]) for n in
             ("Gas", "Brake", "RightButton", "LeftButton", "Steering", "Gear")]
    items.append(template("BrakePositionInTiltLeftControl", TILT_BRAKE_LEFT, BRAKE[2]))
    items.append(template("BrakePositionInTiltRightControl", TILT_BRAKE_RIGHT, BRAKE[2]))
    return obj("Templates", stretch(), children=items)


def play_panel():
    mode_lists = {"type": "MobileControls",
                  "touchButtons": [PLAY + "/LeftButton", PLAY + "/RightButton"],
                  "steeringWheel": [PLAY + "/Steering"],
                  "tilt": [PLAY + "/TiltHint"]}
    # The driving keys steer and pedal; keyboard focus stays on the panels over the drive.
    return obj("PlayPanel", stretch(), mode_lists, {"type": "KeyFocusOff"}, active=False, children=[
        templates(),
        pause_button(), timer(), camera_button(),
        *steer_buttons(), steering_wheel(), tilt_hint(),
        pedal("Brake", BRAKE, "Brake", "BRAKE", 4),
        pedal("Gas", GAS, "Gas", "GAS", 7),
        gear_lever(), horn(), headlights(), indicators(),
    ])


def minimap():
    return obj("MinimapBG", ui(anchor=(1, 1), pos=(-40, -40), size=(320, 320)), image(PANEL, raycast=False), children=[
        obj("MinimapObj", stretch(12), image(WHITE, sprite=MINIMAP_TEXTURE, raycast=False)),
        obj("Player", ui(size=(26, 26)), image(AMBER, sprite="circle", raycast=False)),
    ])


def start_engine_button():
    return obj("StartEngine", ui(anchor=(0.5, 0), pos=(0, 90), size=(300, 300)), image(RED, sprite="circle"),
               button(call("OnStartEngineClick")), shortcut(["Enter"], ["South"]), {"type": "KeyFocusOff"}, children=[
                   obj("Rim", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(-20, -20)),
                       image(rgba(1, 1, 1, 0.35), sprite="ring", raycast=False)),
                   label("START", 58, WHITE, name="Start", rect=ui(pos=(0, 30), size=(240, 70))),
                   label("ENGINE", 46, WHITE, name="Engine", rect=ui(pos=(0, -34), size=(240, 60))),
                   label("Enter", 26, rgba(1, 1, 1, 0.75), name="Key", rect=ui(pos=(0, -92), size=(200, 34))),
               ])


# ---- the level's panels --------------------------------------------------------------------


def plain_button(name, place, size, color, caption_text, font, *on_click, components=(), caption_color=WHITE):
    return obj(name, ui(anchor=place[0], pos=place[1], size=size), image(color), button(*on_click), *components,
               children=[label(caption_text, font, caption_color)])


def card(name, size, children, title, title_color=AMBER, active=False, shade=True, y=0, color=PANEL):
    inner = obj("Card", ui(pos=(0, y), size=size), image(color), children=[
        obj("Title", ui(anchor=(0.5, 1), pos=(0, -30), size=(size[0] - 80, 100)), text(title, 78, title_color)),
        *children,
    ])
    parts = [obj("Shade", stretch(), image(SHADE))] if shade else []
    return obj(name, stretch(), active=active, children=parts + [inner])


def exit_buttons(replay_caption="RETRY", y=60, with_next=False, resume=False, width=300, gap=40):
    items = []
    if resume:
        items.append(("Resume", "RESUME", GREEN, call("OnResumeClick"), [shortcut(*PAUSE_KEYS)]))
    if with_next:
        items.append(("Next", "NEXT LEVEL", GREEN, call("OnNextLevel"), [shortcut(["Enter"], ["South"])]))
    items.append(("Replay", replay_caption, BLUE, call("OnReplay"), [shortcut(["R"], ["West"])]))
    items.append(("Home", "HOME", SLATE, call("OnHomeClick"), [shortcut(["Backspace"], ["East"])]))
    total = len(items) * width + (len(items) - 1) * gap
    x0 = -total / 2 + width / 2
    return [plain_button(n, ((0.5, 0), (x0 + i * (width + gap), y)), (width, 110), color, c, 42, a, components=comps)
            for i, (n, c, color, a, comps) in enumerate(items)]


def key_help():
    """The controls as the player has bound them: each cell names actions' bindings."""
    def keys(*actions, extra=None):
        return {"actions": list(actions), "extra": extra} if extra else {"actions": list(actions)}
    rows = [("Gas", keys("Accelerate"), keys("Accelerate")), ("Brake", keys("Brake"), keys("Brake")),
            ("Steer", keys("SteerLeft", "SteerRight"), keys("SteerLeft", "SteerRight")),
            ("Handbrake", keys("Handbrake"), keys("Handbrake")), ("Reverse", "R", "D-pad down"),
            ("Pause", "Esc", "Start, B"), ("Camera", keys("Camera"), keys("Camera")),
            ("Lights", keys("Lights"), keys("Lights")), ("Horn (hold)", keys("Horn"), keys("Horn")),
            ("Indicators", keys("IndicatorLeft", "IndicatorRight", extra="Z"),
             keys("IndicatorLeft", "IndicatorRight", extra="D-pad up")),
            ("Start engine", "Enter", "A")]
    columns = ((20, 170, AMBER), (200, 170, WHITE), (380, 230, WHITE))

    def cell(i, value, x, w, color, size):
        fixed = isinstance(value, str)
        parts = [ui(anchor=(0, 0.5), pivot=(0, 0.5), pos=(x, 0), size=(w, 40)),
                 text(value if fixed else "", size, color, "Left")]
        if not fixed:
            parts.append({"type": "BindingLabel", "slot": "Keyboard" if i == 1 else "Controller", **value})
        return obj(f"Cell{i + 1}", *parts)

    def row(name, y, cells, color=None, size=24):
        return obj(name, ui(anchor=(0, 1), pivot=(0, 1), pos=(0, y), size=(620, 36)), children=[
            cell(i, value, x, w, color or c, size) for i, (value, (x, w, c)) in enumerate(zip(cells, columns))])
    items = [row("Header", -12, ("", "KEYBOARD", "GAMEPAD"), MUTED, 22)]
    items += [row(f"Row{i + 1}", -50 - i * 37, cells) for i, cells in enumerate(rows)]
    return obj("Keys", ui(anchor=(1, 1), pos=(-30, -140), size=(620, 470)), image(BACKDROP, raycast=False),
               children=items)


def pause_panel():
    buttons = [
        plain_button("Resume", ((0, 1), (40, -160)), (440, 120), GREEN, "RESUME", 52, call("OnResumeClick"),
                     components=[shortcut(*PAUSE_KEYS)]),
        plain_button("Replay", ((0, 1), (40, -310)), (440, 110), BLUE, "RESTART", 44, call("OnReplay")),
        plain_button("Home", ((0, 1), (40, -450)), (440, 110), SLATE, "HOME", 44, call("OnHomeClick")),
    ]
    return card("PausePanel", (1160, 640), buttons + [key_help()], "PAUSED", y=-50)


def times_up_panel():
    detail = obj("Detail", ui(pos=(0, 40), size=(900, 60)), text("The clock ran out before the delivery.", 40, WHITE))
    return card("TimesUpPanel", (1100, 520), [detail] + exit_buttons(), "TIME'S UP", RED, y=-40)


def level_fail_panel():
    detail = obj("Detail", ui(pos=(0, 40), size=(900, 60)), text("The load did not make it this time.", 40, WHITE))
    return card("LevelFailPanel", (1100, 520), [detail] + exit_buttons(), "LEVEL FAILED", RED, y=-40)


def coin(name, rect_):
    return obj(name, rect_, image(AMBER, sprite="circle", raycast=False), children=[
        obj("Rim", ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(-14, -14)),
            image(rgba(0.85, 0.55, 0.05), sprite="ring", raycast=False))])


def reward_line(name, caption_text, text_name, y, size=64):
    return obj(name, ui(pos=(0, y), size=(760, 90)), children=[
        obj("Caption", ui(anchor=(0, 0.5), size=(400, 70)), text(caption_text, 40, MUTED, "Left")),
        coin("Coin", ui(anchor=(1, 0.5), pos=(-250, 0), size=(60, 60))),
        obj(text_name, ui(anchor=(1, 0.5), size=(230, 80)), text("0", size, AMBER, "Left")),
    ])


def level_complete_panel():
    offer = obj("DoubleRewardPanel", stretch(), children=[
        reward_line("Reward", "Your reward", "RewardTextOnRewardPanel", 80),
        reward_line("Doubled", "Watch a video for", "DoubleRewardTextOnRewardPanel", -20),
        plain_button("DoubleReward", ((0.5, 0), (-170, 60)), (420, 120), AMBER, "DOUBLE IT", 48,
                     call("OnDoubleRewardClick"), components=[shortcut(["Enter"], ["South"])], caption_color=INK),
        plain_button("NoThanks", ((0.5, 0), (230, 60)), (300, 120), SLATE, "NO THANKS", 40,
                     call("OnCloseDoubleRewardPanel"), components=[shortcut(["Escape"], ["East"])]),
    ])
    view = obj("LevelCompletePanel", stretch(), active=False, children=[
        reward_line("Earned", "Coins earned", "RewardText", 60, 72),
        *exit_buttons(replay_caption="REPLAY", with_next=True, width=280, gap=30),
    ])
    return card("LevelCompleteMainPanel", (1160, 560), [offer, view], "LEVEL COMPLETE", LIME, y=-40)


def feedback_panel():
    children = [
        obj("Detail", ui(pos=(0, 30), size=(820, 60)), text("Enjoying Cargo Haul? Tell us in the store.", 38, WHITE)),
        plain_button("Rate", ((0.5, 0), (-170, 50)), (300, 110), AMBER, "RATE US", 44, call("RateUs"),
                     caption_color=INK),
        plain_button("Later", ((0.5, 0), (170, 50)), (300, 110), SLATE, "LATER", 44, call("CloseFeedbackPanel"),
                     components=[shortcut(["Escape"], ["East"])]),
    ]
    # Opaque: it opens over the level-complete card, under that card's title.
    return card("FeedbackPanel", (960, 400), children, "RATE THE GAME", y=-110, color=rgba(0.09, 0.11, 0.16))


def loading_cargo_panel():
    return obj("LoadingCargoPanel", stretch(), active=False, children=[
        obj("Shade", stretch(), image(SHADE)),
        obj("Card", ui(pos=(0, -40), size=(900, 260)), image(PANEL), children=[
            obj("Title", ui(anchor=(0.5, 1), pos=(0, -30), size=(820, 90)), text("LOADING CARGO", 66, AMBER)),
            obj("Detail", ui(anchor=(0.5, 0), pos=(0, 40), size=(820, 60)),
                text("Strapping the load down...", 38, WHITE)),
        ]),
    ])


def attach_truck_panel():
    return obj("AttachTruckPanel", ui(anchor=(0.5, 1), pos=(0, -190), size=(1000, 150)), image(PANEL, raycast=False),
               active=False, children=[
                   obj("Title", ui(anchor=(0.5, 1), pos=(0, -14), size=(940, 64)), text("COUPLE THE TRAILER", 52, AMBER)),
                   obj("Detail", ui(anchor=(0.5, 0), pos=(0, 14), size=(940, 50)),
                       text("Reverse slowly until the hitch meets the trailer", 34, WHITE)),
               ])


# ---- the whole HUD -------------------------------------------------------------------------


def drive_canvas(chase=CHASE):
    """The /DriveCanvas object; chase is the path of the chase camera's object."""
    drag = obj("MobileDrag", stretch(), image(CLEAR), {"type": "ChaseCameraDrag", "camera": chase})
    return obj("DriveCanvas", canvas(), children=[
        drag, minimap(), play_panel(), start_engine_button(), attach_truck_panel(), loading_cargo_panel(),
        pause_panel(), times_up_panel(), level_fail_panel(), level_complete_panel(), feedback_panel(),
    ])


def play_ui(chase=CHASE, seconds=None):
    """The /PlayUI object. seconds sets the timer's start for a scene without a selected mode."""
    panel = CANVAS + "/LevelCompleteMainPanel/Card"
    fields = {
        "type": "PlayUI",
        "DriveMainCamera": chase,
        "PlayPanel": PLAY,
        "PausePanel": CANVAS + "/PausePanel",
        "TimesUpPanel": CANVAS + "/TimesUpPanel",
        "LevelFailPanel": CANVAS + "/LevelFailPanel",
        "LevelCompleteMainPanel": CANVAS + "/LevelCompleteMainPanel",
        "LevelCompletePanel": panel + "/LevelCompletePanel",
        "DoubleRewardPanel": panel + "/DoubleRewardPanel",
        "FeedbackPanel": CANVAS + "/FeedbackPanel",
        "LoadingCargoPanel": CANVAS + "/LoadingCargoPanel",
        "AttachTruckPanel": CANVAS + "/AttachTruckPanel",
        "MobileDrag": CANVAS + "/MobileDrag",
        "MinimapBG": CANVAS + "/MinimapBG",
        "MinimapObj": CANVAS + "/MinimapBG/MinimapObj",
        "TimeLeft": PLAY + "/Timer/TimeLeft",
        "RewardText": panel + "/LevelCompletePanel/Earned/RewardText",
        "RewardTextOnRewardPanel": panel + "/DoubleRewardPanel/Reward/RewardTextOnRewardPanel",
        "DoubleRewardTextOnRewardPanel": panel + "/DoubleRewardPanel/Doubled/DoubleRewardTextOnRewardPanel",
        "HeadlightsOn": PLAY + "/Headlights/HeadlightsOn",
        "HeadlightsOff": PLAY + "/Headlights/HeadlightsOff",
        "RightIndiGlow": PLAY + "/Indicators/RightIndicator/Glow",
        "LefttIndiGlow": PLAY + "/Indicators/LeftIndicator/Glow",
        "Gear": PLAY + "/Gear",
        "Gas": PLAY + "/Gas",
        "Brake": PLAY + "/Brake",
        "RightButton": PLAY + "/RightButton",
        "LeftButton": PLAY + "/LeftButton",
        "Steering": PLAY + "/Steering",
        "StartEngineButton": CANVAS + "/StartEngine",
    }
    for name in ("Gas", "Brake", "RightButton", "LeftButton", "Steering", "Gear"):
        fields[f"{name}PositionInRightControl"] = f"{PLAY}/Templates/{name}PositionInRightControl"
    fields["BrakePositionInTiltLeftControl"] = PLAY + "/Templates/BrakePositionInTiltLeftControl"
    fields["BrakePositionInTiltRightControl"] = PLAY + "/Templates/BrakePositionInTiltRightControl"
    if seconds is not None:
        fields["time"] = seconds
    return obj("PlayUI", fields)


# ---- the look-book scene: the HUD on a truck yard ------------------------------------------


def managers():
    """The three managers of the loading scene, so the scene also runs on its own."""
    sound = obj("SoundManager", {
        "type": "SoundManager", "gameSound": "/SoundManager/GameSound", "backgroundLoop": "/SoundManager/Music",
        "BeepSound": "/SoundManager/Beep", "buttonClick": "Click", "TrailerAttach": "CouplingClunk",
        "failure": "Failure", "success": "Success"}, {"type": "AudioListener"},
        {"type": "AudioSource", "spatial": False, "playOnAwake": False}, children=[
        obj("GameSound", {"type": "AudioMixerGroup", "volume": 1.0}),
        obj("Music", {"type": "AudioSource", "clip": "MusicLoop", "music": True, "loop": True, "volume": 0.3, "spatial": False}),
        obj("Beep", {"type": "AudioSource", "clip": "ReverseBeep", "loop": True, "spatial": False,
                     "playOnAwake": False}),
    ])
    ads = obj("AdsManager", {
        "type": "AdsManager", "InterstitialAdId": "cargohaul-interstitial", "RewardedVideoId": "cargohaul-rewarded",
        "BannerHandler": [{"Name": "Top", "Id": "cargohaul-banner-top", "Banner_Sample_Position": "TopCentre",
                           "UseBannerSampleSize": True,
                           "Banner_Sample_Sizes": "StandardBanner320x50_Phone_Tablets"}]})
    return [obj("GameManager", {"type": "GameManager"}), sound, ads]


def yard_truck():
    """Truck 1 from the rig builder, with the player truck's GamePlay and a minimap camera."""
    t = "/Trucks/Truck1"
    game_play = {"type": "GamePlay", "DriverCamera": f"{t}/DriverCamera", "TopCamera": f"{t}/TopCamera",
                 "Headlights": f"{t}/Headlights", "Lights": f"{t}/Lights", "DriveCamera": CHASE,
                 "BodyCameraTpsDistance": 18.0, "BodyCameraTpsHeight": 7.0}
    minimap_camera = obj("MinimapCamera", {"type": "Camera", "fieldOfView": 60, "targetTexture": MINIMAP_TEXTURE,
                                           "targetSize": [256, 256]}, position=(0, 60, 0), rotation=(90, 0, 0))
    return {"name": "Truck1", "prefab": "rigs/Truck1", "tag": "Player", "position": [0, 0, 0],
            "components": [game_play], "children": [minimap_camera]}


def yard():
    stripes = [obj(f"Line{i + 1}", mesh("Box", (0.25, 0.02, 6), rgba(0.95, 0.85, 0.3), shadows=False),
                   position=(-12 + 6 * i, 0.011, 18)) for i in range(5)]
    return [
        obj("Sky", {"type": "RenderSettings", "sky": "Cube", "skyCube": "Clouds"}),
        obj("Sun", {"type": "DirectionalLight", "intensity": 1.0, "shadows": "Soft"}, rotation=(50, -30, 0)),
        obj("Ground", {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}, children=[
            obj("Grass", mesh("Plane", (400, 1, 400), rgba(1, 1, 1), texture="grass", tiling=(80, 80))),
            obj("Yard", mesh("Box", (40, 0.02, 60), rgba(1, 1, 1), texture="concrete", tiling=(8, 12)),
                position=(0, 0.01, 10)),
            *stripes,
        ]),
    ]


def scene():
    level = {"type": "LevelManager", "DriveCanvas": CANVAS, "DriveMainCamera": CHASE,
             "DriveCamera": CHASE, "CityTraffic": "/CityTraffic",
             "Trucks": ["/Trucks/Truck1", None, None, None, None], "Trailers": [None, None, None],
             "RewardAmount": 500}
    chase = obj("DriveMainCamera", {"type": "Camera", "fieldOfView": 60},
                {"type": "ChaseCamera", "target": "/Trucks/Truck1", "distance": 12.0, "height": 4.5},
                position=(0, 5, -12))
    return {"objects": [
        *managers(),
        obj("LevelManager", level),
        play_ui(seconds=220),
        *yard(),
        obj("Trucks", children=[yard_truck()]),
        obj("Cameras", children=[chase]),
        obj("CityTraffic"),
        drive_canvas(),
    ]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed scene instead of writing")
    args = parser.parse_args()
    return write_or_check(scene(), OUT, args.check)


if __name__ == "__main__":
    sys.exit(main())
