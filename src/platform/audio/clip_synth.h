#pragma once
// The game's sounds, synthesised in code at start-up so that no recorded asset is needed and
// every run hears the same samples. Scene files name them (AudioSource "clip": "Horn").
//
//   Click          a short tick for buttons
//   ReverseBeep    one on/off period of a reversing alarm; a looping source repeats it
//   Horn           a two-tone truck horn
//   EngineLoop     a diesel idle that loops without a seam; pitch follows the revs
//   MusicLoop      four bars of menu music that loop without a seam
//   Rain           rain on a roof, looping without a seam
//   CouplingClunk  a trailer coupling locking shut
//   Success        a rising chime
//   Failure        a falling "wah wah"
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Mono samples in [-1, 1].
struct ClipData {
  int sample_rate = 44100;
  std::vector<float> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / sample_rate; }
};

std::span<const std::string_view> BuiltInClipNames();
bool IsBuiltInClip(std::string_view name);

// The same name always gives the same samples. Throws std::invalid_argument for other names.
ClipData SynthesizeClip(std::string_view name);

}  // namespace platform
