"""The walk mode's scene pieces, for every scene that starts a level on foot:

    fp_canvas()               /FPCanvas: the walk joystick, the look area, the movement hint
                              (MoveText), the skip button (FpSkipButton), the skip panel
                              (SkipFPPanel: Skip, Continue, Don't Ask with its tick DontAskTick)
                              and the enter prompt (EnterText, EnterButton)
    first_person_character()  /FirstPersonCharacter: the walker (a kinematic body, a capsule,
                              FirstPersonWalker), its head camera FPCamera and FirstPerson
    enter_zone(model)         the trigger box a truck's root carries, in which the prompt shows

The walker's origin is at its feet. The canvas's buttons call FirstPerson on the walker; its
joystick's touch-down calls WalkJoystick on the joystick itself. Paths of the other scene
objects FirstPerson switches (the driving HUD, the chase camera) are parameters, with the level
scene's as defaults.
"""

from scene_kit import action, box_collider, button, canvas, image, label, obj, rgba, stretch, ui

CANVAS = "/FPCanvas"
CHARACTER = "/FirstPersonCharacter"
FP_CAMERA = CHARACTER + "/FPCamera"  # the walker's camera, for LevelManager's FPCamera
DRIVE_CANVAS = "/DriveCanvas"
DRIVE_CAMERA = "/Cameras/DriveMainCamera"

# The walker's body.
RADIUS = 0.3        # m
HEIGHT = 1.8        # m, end to end
EYE_HEIGHT = 1.62   # m above the feet
FAR_CLIP = 300      # the level sets it from the "CameraFar" setting

# Palette.
PANEL = rgba(0.06, 0.08, 0.12, 0.9)
SHADE = rgba(0.0, 0.0, 0.0, 0.6)
WHITE = rgba(1, 1, 1)
MUTED = rgba(0.78, 0.82, 0.88)
AMBER = rgba(1.0, 0.72, 0.1)
GREEN = rgba(0.16, 0.62, 0.3)
SLATE = rgba(0.26, 0.3, 0.38)
GLASS = rgba(1, 1, 1, 0.22)
CLEAR = rgba(0, 0, 0, 0)


def _first_person(method):
    return action(CHARACTER, "FirstPerson", method)


def _button(name, rect, color, caption, size, method, active=True, caption_color=None, children=None, focus=True):
    """focus=False: keyboard focus passes it over (walking keys and E or A work it instead)."""
    return obj(name, rect, image(color), button(_first_person(method)), None if focus else {"type": "KeyFocusOff"},
               active=active, children=[label(caption, size, caption_color)] + (children or []))


def _joystick():
    """Bottom left: a ring the thumb drags; the knob follows within it and springs back."""
    path = CANVAS + "/WalkJoystick"
    return obj("WalkJoystick", ui(anchor=(0, 0), pivot=(0.5, 0.5), pos=(280, 280), size=(340, 340)),
               image(GLASS, sprite="ring"),
               {"type": "UiJoystick", "knob": path + "/Knob", "deadZone": 0.1,
                "onTouchDown": [action(path, "WalkJoystick", "OnTouchDown")]},
               {"type": "WalkJoystick", "MoveText": CANVAS + "/MoveText", "FpSkipButton": CANVAS + "/FpSkipButton"},
               children=[
                   obj("Pad", ui(size=(300, 300)), image(rgba(0, 0, 0, 0.18), sprite="circle", raycast=False)),
                   obj("Knob", ui(size=(150, 150)), image(rgba(1, 1, 1, 0.75), sprite="circle", raycast=False)),
               ])


def _move_text():
    """The hint at the top left, until the joystick is first touched: clear of the way ahead, and
    below a banner along the top."""
    return obj("MoveText", ui(anchor=(0, 1), pivot=(0, 1), pos=(60, -185), size=(820, 150)),
               image(PANEL, raycast=False), children=[
        label("Walk to your truck", 50, AMBER, name="Title", align="Left",
              rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -14), size=(-60, 64))),
        label("Stick or WASD to walk, drag on the right to look", 30, WHITE, name="Detail", align="Left",
              rect=ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, 20), size=(-60, 44))),
    ])


def _skip_button():
    """Top right, offered on the first touch of the joystick."""
    return _button("FpSkipButton", ui(anchor=(1, 1), pos=(-40, -150), pivot=(1, 1), size=(300, 110)), SLATE,
                   "SKIP", 46, "OnMainSkipButtonClick", active=False, focus=False)


def _enter_prompt():
    """Shown inside the truck's enter zone."""
    return [
        obj("EnterText", ui(anchor=(0.5, 0), pos=(0, 300), size=(1100, 150)), image(PANEL, raycast=False),
            active=False, children=[
                label("You are at the truck", 52, AMBER, name="Title",
                      rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -12), size=(0, 70))),
                label("Press ENTER (or E) to get in", 34, WHITE, name="Detail",
                      rect=ui(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, 14), size=(0, 50))),
            ]),
        _button("EnterButton", ui(anchor=(1, 0), pivot=(0.5, 0.5), pos=(-250, 250), size=(300, 300)), GREEN,
                "ENTER", 60, "OnEnterButtonClick", active=False, focus=False),
    ]


def _tick_box():
    """The Don't Ask toggle: a box with its tick, and its caption; the whole row is the button."""
    return obj("DontAsk", ui(anchor=(0.5, 0), pos=(0, 70), size=(560, 90)), image(CLEAR),
               button(_first_person("OnDontAskButtonClick")), children=[
                   obj("Box", ui(anchor=(0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(70, 70)),
                       image(WHITE, raycast=False), children=[
                           obj("Inner", ui(size=(58, 58)), image(rgba(0.12, 0.14, 0.18), raycast=False)),
                           obj("DontAskTick", stretch(), active=False, children=[
                               obj("Short", ui(pos=(-12, -6), size=(11, 28)), image(AMBER, raycast=False),
                                   rotation=(0, 0, 45)),
                               obj("Long", ui(pos=(7, 3), size=(11, 52)), image(AMBER, raycast=False),
                                   rotation=(0, 0, -38)),
                           ]),
                       ]),
                   label("Don't ask again", 38, WHITE, name="Caption", align="Left",
                         rect=ui(anchor=(0, 0), anchor_max=(1, 1), pivot=(0, 0.5), pos=(120, 0), size=(-120, 0))),
               ])


def _skip_panel():
    """The skip offer over a shade that takes every touch, so nothing behind it reacts while the
    game stands still."""
    return obj("SkipFPPanel", stretch(), image(SHADE), active=False, children=[
        obj("Window", ui(size=(1000, 620)), image(PANEL), children=[
            label("Skip the walk?", 64, AMBER, name="Title",
                  rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -40), size=(0, 90))),
            label("Start every level in the cab from now on.", 34, WHITE, name="Detail",
                  rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -150), size=(-60, 50))),
            label("Walking can be turned back on in Settings.", 30, MUTED, name="Hint",
                  rect=ui(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -205), size=(-60, 44))),
            _button("Skip", ui(anchor=(0.5, 0), pos=(-220, 250), size=(380, 120)), AMBER, "SKIP", 48,
                    "OnSkipButtonClick", caption_color=rgba(0.1, 0.12, 0.16)),
            _button("Continue", ui(anchor=(0.5, 0), pos=(220, 250), size=(380, 120)), GREEN, "CONTINUE", 48,
                    "OnContinueButtonClick"),
            _tick_box(),
        ]),
    ])


def fp_canvas(active=True):
    """/FPCanvas, the walk HUD. The look area comes first, so every other control is above it."""
    return obj("FPCanvas", canvas(2), active=active, children=[
        obj("LookArea", stretch(), image(CLEAR), {"type": "UiDragArea"}),
        obj("Crosshair", ui(size=(10, 10)), image(rgba(1, 1, 1, 0.7), sprite="circle", raycast=False)),
        _move_text(),
        _joystick(),
        _skip_button(),
        *_enter_prompt(),
        _skip_panel(),
    ])


def first_person_character(position=(0, 0, 0), rotation=(0, 0, 0), active=False, drive_canvas=DRIVE_CANVAS,
                           drive_camera=DRIVE_CAMERA):
    """/FirstPersonCharacter: inactive until the level starts on foot (level set-up shows it)."""
    return obj("FirstPersonCharacter",
               {"type": "RigidBody", "isKinematic": True},
               {"type": "CapsuleCollider", "radius": RADIUS, "height": HEIGHT, "center": [0, HEIGHT / 2, 0]},
               {"type": "FirstPersonWalker", "head": FP_CAMERA, "moveJoystick": CANVAS + "/WalkJoystick",
                "lookArea": CANVAS + "/LookArea"},
               {"type": "FirstPerson", "DriveCanvas": drive_canvas, "FPCanvas": CANVAS,
                "SkipFPPanel": CANVAS + "/SkipFPPanel", "FpSkipButton": CANVAS + "/FpSkipButton",
                "DontAskTick": CANVAS + "/SkipFPPanel/Window/DontAsk/Box/DontAskTick", "DriveMainCamera": drive_camera,
                "EnterText": CANVAS + "/EnterText", "EnterButton": CANVAS + "/EnterButton"},
               active=active, position=position, rotation=rotation, children=[
                   obj("FPCamera", {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.1, "farClipPlane": FAR_CLIP},
                       {"type": "AudioListener"}, position=(0, EYE_HEIGHT, 0)),
               ])


def enter_zone(model, margin=1.6, height=3.2):
    """The trigger box on a truck's root (tagged "Player") in which the walker is offered the
    way in: the truck's footprint from rigs.json and margin metres all round."""
    return box_collider((model["width"] + 2 * margin, height, model["length"] + 2 * margin), trigger=True,
                        center=(0, height / 2, 0))
