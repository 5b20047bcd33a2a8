#pragma once
// Recorded sessions. InputRecorder writes every input event the engine applies, frame by frame,
// as a script (docs/scripts.md) that --script replays: `wait-frames N` for frames without
// input and one `input ...` line for each frame with some, holding that frame's events in
// order. Played back on the simulated clock, with the same options and a copy of the data
// folder it started from, the session comes out the same.
//
//   input pointer-down 1706.5 168 1 key-down W
//
// Event words: key-down NAME, key-up NAME, pointer-down X Y ID, pointer-move X Y ID,
// pointer-up X Y ID, pointer-cancel ID, mouse-move X Y DX DY, wheel AMOUNT,
// pad-button NAME down|up, pad-axis NAME VALUE, pad-count N, release-all; and the device's
// tilt where it changed: tilt X Y Z (m/s^2) or no-tilt. Positions are screen pixels from the
// top left, as Input has them; `screen-size W H` at the top gives the screen they are on.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/ui/input.h"

namespace platform {

// The words of one event, as the `input` command reads them.
std::vector<std::string> EventWords(const Input::Event& event);
// One frame's input, read back.
struct RecordedFrame {
  std::vector<Input::Event> events;
  bool tilt_changed = false;
  bool tilt = false;  // a motion sensor is there
  Vec3 acceleration{0.0f};
};
// From words; an error text naming the word that is not one.
std::optional<std::string> ParseEventWords(const std::vector<std::string>& words, RecordedFrame& out);
// Queues the frame's events and sets its tilt, for the next frame to apply.
void Replay(const RecordedFrame& frame, Input& input);

class InputRecorder final : public EngineSystem {
 public:
  // header: comment lines written first (how to replay it). Throws std::runtime_error when
  // the file cannot be written.
  InputRecorder(const std::filesystem::path& file, const std::vector<std::string>& header);
  ~InputRecorder() override;

  // After the input system's phase: this frame's events.
  void Input(Engine& engine) override;

 private:
  void Flush();

  std::ofstream out_;
  long long idle_ = 0;  // frames without input since the last line
  bool started_ = false;
  bool tilt_ = false;
  Vec3 acceleration_{0.0f};
};

// Adds a recorder after the engine's input system; it writes until the engine is gone.
InputRecorder& InstallInputRecorder(Engine& engine, const std::filesystem::path& file,
                                    const std::vector<std::string>& header);

}  // namespace platform
