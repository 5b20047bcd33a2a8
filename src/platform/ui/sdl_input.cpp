/*
 * Maps SDL's keys, buttons and axes to the engine's own enums and pushes the result into Input.
 * Translate takes one event at a time, looks its code up through the KeyFor, PadButtonFor and
 * PadAxisFor helpers, and drops what has no counterpart or would count one action twice. Devices
 * are opened on their "added" events and kept in maps keyed by SDL's instance id, which later
 * removal and raw axis events are checked against. Fingers get small pointer ids that are freed
 * when the finger lifts. Poll stands apart from the events and reads the accelerometer that the
 * constructor opened.
 */
#include "platform/ui/sdl_input.h"

#include <algorithm>

#include <SDL.h>

#include "platform/engine/log.h"

namespace platform {
namespace {

// The three range checks turn an offset within SDL's block into the same offset within Key, so the
// letters, Num1 to Num9 and F1 to F12 must be consecutive in Key and in SDL's order.
// SDL_SCANCODE_C is A + 2, for example, and becomes Key::A + 2. Scancodes name the physical
// position, so the result does not follow the keyboard layout.
Key KeyFor(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL numbers 0 after 9, so it falls outside the 1 to 9 range above and needs its own case.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    default: return Key::Unknown;
  }
}

// Leaves out untouched when it returns false, so a caller must test the result before reading it.
bool PadButtonFor(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
  }
}

bool PadAxisFor(Uint8 a, GamepadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
  }
}

}  // namespace

// The closers are defined here because the header knows the SDL types only as forward
// declarations. unique_ptr does not call them for a null pointer.
void SdlInputSource::ControllerCloser::operator()(_SDL_GameController* c) const { SDL_GameControllerClose(c); }
void SdlInputSource::SensorCloser::operator()(_SDL_Sensor* s) const { SDL_SensorClose(s); }
void SdlInputSource::JoystickCloser::operator()(_SDL_Joystick* j) const { SDL_JoystickClose(j); }

// The mappings are loaded before the device list is read, since SDL_IsGameController answers
// according to the mappings known at that moment.
SdlInputSource::SdlInputSource(LogSink& log, const std::filesystem::path& mappings) : log_(log) {
  // With an error code exists() returns false instead of throwing, so a path that cannot be
  // examined is logged as absent and start-up goes on.
  std::error_code ec;
  if (!mappings.empty()) {
    if (!std::filesystem::exists(mappings, ec)) {
      log_.Write("gamepad mappings: " + mappings.string() + " (none there)");
    } else if (const int added = SDL_GameControllerAddMappingsFromFile(mappings.c_str()); added < 0) {
      log_.Error("gamepad mappings " + mappings.string() + " not read: " + SDL_GetError());
    } else {
      log_.Write("gamepad mappings: " + std::to_string(added) + " read from " + mappings.string());
    }
  }
  const int devices = SDL_NumJoysticks();
  if (devices <= 0) log_.Write("gamepads at start: none");
  // This loop only logs. The devices are opened in Translate when their "added" events arrive,
  // which SDL also sends for those plugged in at start. A negative count from SDL simply runs no
  // rounds.
  for (int i = 0; i < devices; ++i) {
    const char* name = SDL_IsGameController(i) ? SDL_GameControllerNameForIndex(i) : SDL_JoystickNameForIndex(i);
    log_.Write(std::string(SDL_IsGameController(i) ? "gamepad at start: " : "joystick at start (no gamepad mapping): ") +
               (name ? name : "unnamed"));
  }
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      // A failed open leaves the pointer null and the search moves on to the next accelerometer;
      // the first that opens is kept.
      accelerometer_.reset(SDL_SensorOpen(i));
      if (accelerometer_) break;
    }
}

// Devices still held are closed by their members' closers, so SDL has to be running when this
// object is destroyed.
SdlInputSource::~SdlInputSource() = default;

// Returns the finger's pointer id, giving it one on first sight. With ids 1 and 3 in use a new
// finger gets 2. The id stays the same until Translate erases the entry on finger up.
int SdlInputSource::PointerFor(std::int64_t finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  int id = 1;  // the lowest free touch id, so ids stay small
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}

// True means the event was of an input kind, even if nothing was pushed: key repeats, unmapped
// buttons and failed opens also return true.
bool SdlInputSource::Translate(const SDL_Event& e, Input& input, float window_width, float window_height) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Held keys make SDL send further key-down events; passing them on would look like new
      // presses.
      if (e.key.repeat) return true;
      input.PushKey(KeyFor(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches. They are dropped here and in the button case,
      // because the finger events below already report the same touch as a pointer.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input.PushMouseMove(p, Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
      // The mouse acts as a pointer only while its left button is held; without it the motion
      // counts as mouse movement alone.
      if (e.motion.state & SDL_BUTTON_LMASK) input.PushPointerMove(kMousePointer, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) input.PushPointerDown(kMousePointer, p);
      else input.PushPointerUp(kMousePointer, p);
      return true;
    }
    case SDL_MOUSEWHEEL:
      input.PushMouseWheel(e.wheel.preciseY);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are 0..1 of the window.
      const Vec2 p(e.tfinger.x * window_width, e.tfinger.y * window_height);
      // Touches are looked up for down, motion and up alike, so all three reach Input under the
      // same id.
      const int id = PointerFor(static_cast<std::int64_t>(e.tfinger.fingerId));
      if (e.type == SDL_FINGERDOWN) input.PushPointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) input.PushPointerMove(id, p);
      else {
        input.PushPointerUp(id, p);
        // Erased after the up has been pushed, which frees the id for the next finger.
        fingers_.erase(static_cast<std::int64_t>(e.tfinger.fingerId));
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an "added" event which is a device index, valid for opening; for a "removed" event it
      // is the instance id. That is why the map key is asked from the opened pad.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        log_.Error(std::string("gamepad could not be opened: ") + SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      const char* name = SDL_GameControllerName(pad);
      // Ownership passes to the map here. If SDL reports a pad that is already open, it hands back
      // the same pointer with one more hold on it, and reset closes the earlier hold.
      controllers_[id].reset(pad);
      log_.Write(std::string("gamepad connected: ") + (name ? name : "unnamed"));
      // Pushed after the map has changed, so Input hears the new count.
      input.PushGamepadCount(static_cast<int>(controllers_.size()));
      return true;
    }
    case SDL_JOYDEVICEADDED: {
      if (SDL_IsGameController(e.jdevice.which)) return true;  // it comes as a gamepad too
      // SDL sends axis events only for joysticks that are open.
      SDL_Joystick* stick = SDL_JoystickOpen(e.jdevice.which);
      if (!stick) return true;
      const char* name = SDL_JoystickName(stick);
      log_.Write(std::string("joystick connected: ") + (name ? name : "unnamed") + ", " +
                 std::to_string(SDL_JoystickNumAxes(stick)) + " axes");
      joysticks_[SDL_JoystickInstanceID(stick)].reset(stick);
      return true;
    }
    case SDL_JOYDEVICEREMOVED:
      // SDL raises this event for gamepads too. They are not in this map, so erase returns 0 and
      // nothing is logged.
      if (joysticks_.erase(e.jdevice.which)) log_.Write("joystick disconnected");
      return true;
    case SDL_JOYAXISMOTION:
      // The lookup keeps out the raw axis events of gamepads, which arrive as controller events as
      // well. The range of a raw axis is -32768 to 32767, so its lowest value divides to slightly
      // under -1 and is raised to -1.
      if (joysticks_.count(e.jaxis.which))
        input.PushJoystickAxis(e.jaxis.axis, std::max(-1.0f, e.jaxis.value / 32767.0f));
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The pad is closed by the erase, and the count is pushed only if the pad was one of ours.
      if (controllers_.erase(e.cdevice.which)) {
        log_.Write("gamepad disconnected");
        input.PushGamepadCount(static_cast<int>(controllers_.size()));
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton b;
      // b is set only when the lookup succeeds, so the test has to come before the push.
      if (PadButtonFor(e.cbutton.button, b)) input.PushGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis a;
      // SDL reports triggers from 0 to 32767, so they arrive as 0 to 1, while a centred stick
      // gives 0.
      if (PadAxisFor(e.caxis.axis, a)) input.PushGamepadAxis(a, e.caxis.value / 32767.0f);
      return true;
    }
    default:
      return false;
  }
}

// Without a sensor Input is told so on each call. If a read fails, nothing is set and Input keeps
// what it had from before.
void SdlInputSource::Poll(Input& input) {
  if (!accelerometer_) {
    input.SetAccelerometer(false);
    return;
  }
  float data[3] = {0, 0, 0};
  if (SDL_SensorGetData(accelerometer_.get(), data, 3) == 0) input.SetAccelerometer(true, Vec3(data[0], data[1], data[2]));
}

}  // namespace platform
