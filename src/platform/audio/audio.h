#pragma once
// The audio kind's entry points: its scene-file component types and its engine system.
//   scene types: "AudioSource", "AudioListener", "AudioMixerGroup"
//   clips:       BuiltInClipNames() (clip_synth.h), by name in "clip" fields
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace platform {

class ComponentRegistry;
class Engine;

void RegisterAudioComponents(ComponentRegistry& registry);

// Adds the AudioSystem to the engine (once) and returns it.
AudioSystem& InstallAudio(Engine& engine, AudioOptions options = {});

}  // namespace platform
