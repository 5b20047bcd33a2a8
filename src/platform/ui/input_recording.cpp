/*
 * Writes the player's input as lines of text and reads such words back into events. InputRecorder
 * looks at what Input applied each frame, has EventWords spell it out, and writes one "input" line
 * per active frame, with runs of idle frames folded into "wait-frames" counts. In the other
 * direction ParseEventWords fills a RecordedFrame and Replay feeds it to an Input. The writer and
 * the parser share their event words and argument order, so a change to one needs the same change
 * in the other.
 */
#include "platform/ui/input_recording.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/ui/input_system.h"

namespace platform {

namespace {

// Indexed by the value of GamepadAxis, so the order must follow the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Shortest text that reads back as the same float.
std::string Num(float v) {
  char text[32];
  // Nine significant digits are enough for any float, so the loop ends with an exact text even
  // without the break. 0.5 is done at 6 digits; a third needs 8, as 0.33333334.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    float back = 0.0f;
    std::from_chars(text, text + std::char_traits<char>::length(text), back);
    if (back == v) break;
  }
  return text;
}

std::optional<float> ReadFloat(const std::string& text) {
  float v = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole word must be used up: "1.5px" stops at the p and is rejected, as is an empty word.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<int> ReadInt(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Also turns down "12.5", where reading stops at the point, and numbers too large for an int.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Case must match exactly here, unlike the key and button names.
std::optional<GamepadAxis> AxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> EventWords(const Input::Event& event) {
  if (auto* k = std::get_if<Input::KeyEvent>(&event))
    return {k->down ? "key-down" : "key-up", std::string(KeyName(k->key))};
  if (auto* p = std::get_if<PointerChange>(&event)) {
    const std::string id = std::to_string(p->id);
    switch (p->kind) {
      case PointerChange::Kind::Down: return {"pointer-down", Num(p->position.x), Num(p->position.y), id};
      case PointerChange::Kind::Move: return {"pointer-move", Num(p->position.x), Num(p->position.y), id};
      case PointerChange::Kind::Up: return {"pointer-up", Num(p->position.x), Num(p->position.y), id};
      // Has no position, because Input puts in the pointer's last known one when it applies a
      // cancel.
      case PointerChange::Kind::Cancel: return {"pointer-cancel", id};
    }
  }
  if (auto* b = std::get_if<Input::PadButtonEvent>(&event))
    return {"pad-button", std::string(GamepadButtonName(b->button)), b->down ? "down" : "up"};
  if (auto* a = std::get_if<Input::PadAxisEvent>(&event))
    return {"pad-axis", std::string(kAxisNames[static_cast<std::size_t>(a->axis)]), Num(a->value)};
  if (auto* c = std::get_if<Input::PadCountEvent>(&event)) return {"pad-count", std::to_string(c->count)};
  if (auto* m = std::get_if<Input::MouseMoveEvent>(&event))
    return {"mouse-move", Num(m->position.x), Num(m->position.y), Num(m->delta.x), Num(m->delta.y)};
  if (auto* w = std::get_if<Input::WheelEvent>(&event)) return {"wheel", Num(w->amount)};
  return {"release-all"};
}

// Returns nothing on success and the error text on failure. Events are appended to out as they are
// read, so after an error out still holds those that came before it.
std::optional<std::string> ParseEventWords(const std::vector<std::string>& words, RecordedFrame& out) {
  std::size_t i = 0;
  // Consumes count words and returns the first, or consumes nothing and returns null when too few
  // are left.
  auto take = [&](std::size_t count) -> const std::string* {
    if (i + count > words.size()) return nullptr;
    const std::string* first = &words[i];
    i += count;
    return first;
  };
  auto floats = [&](const std::string* w, std::size_t count, float* into) {
    for (std::size_t k = 0; k < count; ++k) {
      auto v = ReadFloat(w[k]);
      if (!v) return false;
      into[k] = *v;
    }
    return true;
  };
  while (i < words.size()) {
    const std::string& kind = words[i++];
    // Captures by reference, so i is read when the error is made. It then counts the words
    // consumed: "key-down Foo" fails at word 2, and a lone "key-down" at word 1.
    const auto bad = [&] { return "bad " + kind + " event at word " + std::to_string(i); };
    if (kind == "key-down" || kind == "key-up") {
      const std::string* w = take(1);
      auto key = w ? KeyFromName(*w) : std::nullopt;
      if (!key) return bad();
      out.events.push_back(Input::KeyEvent{*key, kind == "key-down"});
    } else if (kind == "pointer-down" || kind == "pointer-move" || kind == "pointer-up") {
      const std::string* w = take(3);
      float xy[2];
      auto id = w ? ReadInt(w[2]) : std::nullopt;
      // The null test has to stay first, since floats reads through w.
      if (!w || !floats(w, 2, xy) || !id) return bad();
      const auto k = kind == "pointer-down" ? PointerChange::Kind::Down
                     : kind == "pointer-move" ? PointerChange::Kind::Move
                                              : PointerChange::Kind::Up;
      out.events.push_back(PointerChange{k, *id, Vec2(xy[0], xy[1])});
    } else if (kind == "pointer-cancel") {
      const std::string* w = take(1);
      auto id = w ? ReadInt(*w) : std::nullopt;
      if (!id) return bad();
      out.events.push_back(PointerChange{PointerChange::Kind::Cancel, *id, Vec2(0.0f)});
    } else if (kind == "mouse-move") {
      const std::string* w = take(4);
      float v[4];
      if (!w || !floats(w, 4, v)) return bad();
      out.events.push_back(Input::MouseMoveEvent{Vec2(v[0], v[1]), Vec2(v[2], v[3])});
    } else if (kind == "wheel") {
      const std::string* w = take(1);
      float v = 0.0f;
      if (!w || !floats(w, 1, &v)) return bad();
      out.events.push_back(Input::WheelEvent{v});
    } else if (kind == "pad-button") {
      const std::string* w = take(2);
      auto button = w ? GamepadButtonFromName(w[0]) : std::nullopt;
      // With too few words button is empty, so the test stops before w is read; the axis check
      // below works the same way.
      if (!button || (w[1] != "down" && w[1] != "up")) return bad();
      out.events.push_back(Input::PadButtonEvent{*button, w[1] == "down"});
    } else if (kind == "pad-axis") {
      const std::string* w = take(2);
      auto axis = w ? AxisFromName(w[0]) : std::nullopt;
      float v = 0.0f;
      if (!axis || !floats(w + 1, 1, &v)) return bad();
      out.events.push_back(Input::PadAxisEvent{*axis, v});
    } else if (kind == "pad-count") {
      const std::string* w = take(1);
      auto n = w ? ReadInt(*w) : std::nullopt;
      if (!n) return bad();
      out.events.push_back(Input::PadCountEvent{*n});
    } else if (kind == "release-all") {
      out.events.push_back(Input::ReleaseAllEvent{});
    } else if (kind == "tilt") {
      const std::string* w = take(3);
      float v[3];
      if (!w || !floats(w, 3, v)) return bad();
      // Tilt is a state and not an event: a later "tilt" or "no-tilt" in the same frame replaces
      // this one, and tilt_changed tells Replay to touch the sensor at all.
      out.tilt_changed = out.tilt = true;
      out.acceleration = Vec3(v[0], v[1], v[2]);
    } else if (kind == "no-tilt") {
      out.tilt_changed = true;
      out.tilt = false;
    } else {
      return "unknown input event " + kind;
    }
  }
  return std::nullopt;
}

// The events wait in the queue until the next ApplyFrame, while tilt is set at once, so this
// belongs before the ApplyFrame of the frame being replayed.
void Replay(const RecordedFrame& frame, Input& input) {
  for (const auto& e : frame.events) input.Push(e);
  if (frame.tilt_changed) input.SetAccelerometer(frame.tilt, frame.acceleration);
}

InputRecorder::InputRecorder(const std::filesystem::path& file, const std::vector<std::string>& header)
    : out_(file, std::ios::trunc) {
  if (!out_) throw std::runtime_error(file.string() + ": cannot write the recording here");
  for (const auto& line : header) out_ << "# " << line << "\n";
  // Puts the header on disk before any input has been played.
  out_.flush();
}

InputRecorder::~InputRecorder() {
  // Writes out idle frames at the end, which no later input line would do, so the recording keeps
  // its full length.
  Flush();
  out_.flush();
}

// Writes the pending idle count, not the stream's buffer. It must run before an input line so that
// the wait stands ahead of it.
void InputRecorder::Flush() {
  if (idle_ > 0) out_ << "wait-frames " << idle_ << "\n";
  idle_ = 0;
}

void InputRecorder::Input(Engine& engine) {
  // Inside this class the plain name Input means this method, so the type needs its namespace.
  const platform::Input& input = InputOf(engine).GetInput();
  if (!started_) {
    out_ << "screen-size " << Num(input.ScreenSize().x) << " " << Num(input.ScreenSize().y) << "\n";
    started_ = true;
  }
  std::vector<std::string> words;
  // Compared with the values last written, so a steady tilt adds no words and the frame can still
  // count as idle. Acceleration matters only while a sensor is present.
  if (input.HasAccelerometer() != tilt_ || (tilt_ && input.Acceleration() != acceleration_)) {
    tilt_ = input.HasAccelerometer();
    acceleration_ = input.Acceleration();
    if (tilt_) words.insert(words.end(), {"tilt", Num(acceleration_.x), Num(acceleration_.y), Num(acceleration_.z)});
    else words.push_back("no-tilt");
  }
  // Holds what this frame's ApplyFrame took from the queue, so the recorder has to run after the
  // input phase.
  for (const auto& e : input.AppliedEvents())
    for (auto& w : EventWords(e)) words.push_back(std::move(w));
  // An idle frame is only counted. After 90 of them a press of Space writes "wait-frames 90" and
  // then "input key-down Space"; the frame of the press is not part of the 90.
  if (words.empty()) {
    ++idle_;
    return;
  }
  Flush();
  out_ << "input";
  for (const auto& w : words) out_ << " " << w;
  out_ << "\n";
  // A crash keeps what was played up to the last second or so.
  if (engine.Time().FrameCount() % 60 == 0) out_.flush();
}

InputRecorder& InstallInputRecorder(Engine& engine, const std::filesystem::path& file,
                                    const std::vector<std::string>& header) {
  InputOf(engine);  // the input phase comes first
  return engine.AddSystem(std::make_unique<InputRecorder>(file, header));
}

}  // namespace platform
