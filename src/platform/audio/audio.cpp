/*
 * Ties the audio components to the scene registry by name and adds one AudioSystem to an engine.
 */
#include "platform/audio/audio.h"

#include <stdexcept>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace platform {

void RegisterAudioComponents(ComponentRegistry& registry) {
  // Each string is the registered name of the member beside it, so a C++ rename can leave the
  // string alone.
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
  // Registered without fields: its object's pose is what the system reads.
  registry.Register<AudioListener>("AudioListener");
  registry.Register<AudioMixerGroup>("AudioMixerGroup")
      .Field("volume", &AudioMixerGroup::volume)
      .Field("mute", &AudioMixerGroup::mute);
}

AudioSystem& InstallAudio(Engine& engine, AudioOptions options) {
  // A second system would open another device and voice pool, so this throws before building one.
  if (engine.GetSystem<AudioSystem>()) throw std::logic_error("audio: InstallAudio called twice");
  return engine.AddSystem(std::make_unique<AudioSystem>(engine, options));
}

}  // namespace platform
