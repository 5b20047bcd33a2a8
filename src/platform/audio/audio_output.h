#pragma once
namespace platform {

// Where the mix goes.
enum class AudioOutput {
  Auto,       // the sound card if there is one, else the null device
  Null,       // OpenAL Soft's null device: mixes in real time, silent
  Loopback,   // mixed on demand into memory (tests, headless runs)
  SoundCard,  // what Auto became when a card or sound server opened
};

}  // namespace platform
