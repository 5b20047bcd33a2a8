/*
 * Passes playback calls from the component to the engine's AudioSystem, which holds the voices and
 * their state. The component keeps only settings, and the system reads them back through
 * EffectiveVolume when it updates a voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace platform {

// Without an installed AudioSystem a source is silent and never reports playing.
AudioSystem* AudioSource::System() const { return GetEngine().GetSystem<AudioSystem>(); }

void AudioSource::Play() {
  // Starting needs an active, enabled source; Stop has no such test, so OnDisable can still free
  // the voices.
  if (auto* system = System(); system && IsActiveAndEnabled()) system->Play(*this);
}

void AudioSource::PlayOneShot(const AudioClip& one_shot, float volume_scale) {
  if (auto* system = System(); system && IsActiveAndEnabled()) system->PlayOneShot(*this, one_shot, volume_scale);
}

void AudioSource::Stop() {
  if (auto* system = System()) system->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* system = System()) system->Pause(*this);
}

void AudioSource::UnPause() {
  if (auto* system = System()) system->UnPause(*this);
}

bool AudioSource::IsPlaying() const {
  auto* system = System();
  return system && system->IsPlaying(*this);
}

bool AudioSource::IsPaused() const {
  auto* system = System();
  return system && system->IsPaused(*this);
}

float AudioSource::EffectiveVolume() const {
  // A NaN would pass through clamp, so a non-finite volume counts as silence.
  if (mute || !std::isfinite(volume)) return 0.0f;
  const float group = outputAudioMixerGroup ? outputAudioMixerGroup->EffectiveVolume() : 1.0f;
  auto* system = System();
  const float category = system ? (music ? system->MusicVolume() : system->EffectsVolume()) : 1.0f;
  // Volume 0.5 in a group at 0.8 with effects at 0.5 gives 0.2.
  return std::clamp(volume, 0.0f, 1.0f) * group * category;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
