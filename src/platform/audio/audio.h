#pragma once
// The audio kind's entry points: its scene-file component types and its engine system.
//   scene types: "AudioSource", "AudioListener", "AudioMixerGroup"
//   clips:       BuiltInClipNames() (clip_synth.h), by name in "clip" fields
#include <future>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace platform {

class ComponentRegistry;
class Engine;

void RegisterAudioComponents(ComponentRegistry& registry);

// The sound device, opened on a worker thread from construction on, so that the window can
// open meanwhile (a sound server may take tens of milliseconds to answer). The loopback output
// is left to InstallAudio, on the caller's thread.
class AudioDeviceOpening {
 public:
  explicit AudioDeviceOpening(const AudioOptions& options);
  // Waits for the device and writes the line its opening had to say; nullptr for the loopback.
  // Rethrows what the opening threw.
  std::unique_ptr<AlDevice> Take(LogSink& log);

 private:
  struct Opened {
    std::unique_ptr<AlDevice> device;
    std::string note;
  };
  std::future<Opened> opening_;
};

// Adds the AudioSystem to the engine (once) and returns it.
AudioSystem& InstallAudio(Engine& engine, AudioOptions options = {});
// The same with the device `opening` was asked for with these options.
AudioSystem& InstallAudio(Engine& engine, AudioOptions options, AudioDeviceOpening opening);

}  // namespace platform
