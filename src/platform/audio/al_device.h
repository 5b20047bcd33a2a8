#pragma once
// The OpenAL device and its one context, made current for as long as this object lives.
//
// Three ways to open it:
//   a sound card (or sound server) when the machine seems to have one, else OpenAL Soft's
//   null device, which mixes in real time and plays nothing;
//   a loopback device that mixes only when asked (RenderFrames), so tests and headless runs
//   hear exactly as much as their simulated clock lets pass, and can measure it.
// Opening ALSA with no card prints a screen of errors; the probe avoids ever trying.
#include <memory>
#include <span>
#include <string>

#include <AL/alc.h>

#include "platform/audio/audio_output.h"

namespace platform {

class LogSink;

class AlDevice {
 public:
  // Throws std::runtime_error when OpenAL cannot give any device at all.
  static std::unique_ptr<AlDevice> Open(AudioOutput output, int loopback_rate, LogSink& log);
  ~AlDevice();
  AlDevice(const AlDevice&) = delete;
  AlDevice& operator=(const AlDevice&) = delete;

  // What actually runs: SoundCard, Null or Loopback. A card that fails to open falls back to a
  // loopback that nobody listens to.
  AudioOutput Output() const { return output_; }
  const std::string& Name() const { return name_; }
  bool IsLoopback() const { return output_ == AudioOutput::Loopback; }
  int SampleRate() const { return rate_; }
  static constexpr int kChannels = 2;

  // Loopback only: mixes out.size() / kChannels frames of interleaved stereo floats.
  void RenderFrames(std::span<float> out);

  // Whether this machine seems to have somewhere to send sound, without opening anything.
  static bool SoundOutputLikelyPresent();

 private:
  AlDevice() = default;
  static std::unique_ptr<AlDevice> OpenLoopback(int rate);
  void MakeContext(const int* attributes);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  AudioOutput output_ = AudioOutput::Null;
  std::string name_;
  int rate_ = 0;
  using RenderFn = void (*)(ALCdevice*, void*, int);  // alcRenderSamplesSOFT
  RenderFn render_ = nullptr;
};

}  // namespace platform
