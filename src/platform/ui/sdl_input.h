#pragma once
// Turns SDL's events into Input: keyboard, the mouse as pointer 0, touches as pointers 1..n,
// game controllers (opened and closed as they are plugged in and out) and an accelerometer
// when SDL finds one. The window's event pump hands every event here.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/ui/input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;
struct _SDL_Sensor;

namespace platform {

class LogSink;

class SdlInputSource {
 public:
  // mappings: a gamecontrollerdb.txt of the player's own, read first when it exists.
  explicit SdlInputSource(LogSink& log, const std::filesystem::path& mappings = {});
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;
  ~SdlInputSource();

  // Returns whether the event was an input event.
  bool Translate(const SDL_Event& event, Input& input, float window_width, float window_height);
  // Reads the accelerometer once a frame.
  void Poll(Input& input);

 private:
  struct ControllerCloser {
    void operator()(_SDL_GameController* c) const;
  };
  struct SensorCloser {
    void operator()(_SDL_Sensor* s) const;
  };
  struct JoystickCloser {
    void operator()(_SDL_Joystick* j) const;
  };
  int PointerFor(std::int64_t finger);

  LogSink& log_;
  std::map<std::int32_t, std::unique_ptr<_SDL_GameController, ControllerCloser>> controllers_;  // by instance id
  // Wheels, pedals and sticks that are not gamepads: their raw axes.
  std::map<std::int32_t, std::unique_ptr<_SDL_Joystick, JoystickCloser>> joysticks_;
  std::unique_ptr<_SDL_Sensor, SensorCloser> accelerometer_;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
};

}  // namespace platform
