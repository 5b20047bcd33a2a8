#include "platform/audio/audio.h"

#include <stdexcept>
#include <utility>

#include "platform/audio/al_device.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace platform {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .Field("music", &AudioSource::music)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
  registry.Register<AudioListener>("AudioListener");
  registry.Register<AudioMixerGroup>("AudioMixerGroup")
      .Field("volume", &AudioMixerGroup::volume)
      .Field("mute", &AudioMixerGroup::mute);
}

AudioDeviceOpening::AudioDeviceOpening(const AudioOptions& options) {
  if (options.output == AudioOutput::Loopback) return;
  AlDevice::ChooseDrivers(options.output);
  opening_ = std::async(std::launch::async, [rate = options.loopback_rate] {
    Opened opened;
    opened.device = AlDevice::OpenChosen(rate, opened.note);
    return opened;
  });
}

std::unique_ptr<AlDevice> AudioDeviceOpening::Take(LogSink& log) {
  if (!opening_.valid()) return nullptr;
  Opened opened = opening_.get();
  if (!opened.note.empty()) log.Write(opened.note);
  return std::move(opened.device);
}

AudioSystem& InstallAudio(Engine& engine, AudioOptions options) {
  if (engine.GetSystem<AudioSystem>()) throw std::logic_error("audio: InstallAudio called twice");
  return engine.AddSystem(std::make_unique<AudioSystem>(engine, options));
}

AudioSystem& InstallAudio(Engine& engine, AudioOptions options, AudioDeviceOpening opening) {
  if (engine.GetSystem<AudioSystem>()) throw std::logic_error("audio: InstallAudio called twice");
  return engine.AddSystem(std::make_unique<AudioSystem>(engine, options, opening.Take(engine.Log())));
}

}  // namespace platform
