#pragma once
// SoundManager: the game's short effects, the background music loop, the reversing beep and
// the player's sound switch. One instance lives for the whole run on an object of the first
// scene that survives every scene load; a copy brought by a later scene destroys itself.
// The switch works on the listener volume, so "off" silences everything at once: effects,
// music, the truck's engine and the beep.
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class AudioMixerGroup;
class AudioSource;
class AudioSystem;
}  // namespace platform

class SoundManager : public platform::Component {
 public:
  platform::Ref<platform::AudioMixerGroup> gameSound;  // the trucks' engine sounds go here
  platform::Ref<platform::AudioSource> backgroundLoop;
  platform::Ref<platform::AudioSource> BeepSound;
  platform::AudioClip buttonClick;  // may be empty: the click is then silent
  platform::AudioClip TrailerAttach;
  platform::AudioClip failure;
  platform::AudioClip success;

  // The live instance; finds one among the loaded objects if none is set. Never creates one.
  static SoundManager* Instance();

  int GetSoundStatus();
  void CheckSoundStatus();
  void UpdateSoundStatus(int value);
  void StopSound();
  void ResumeSound();

  void PlayButtonClickSound();
  void PlayTrailerAttachedSound();
  void PlaySuccess();
  void PlayFailure();
  void PlayReverseBeep();
  void StopReverseBeep();

  void Awake() override;
  void Start() override;

 private:
  static platform::Ref<SoundManager> _instance;

  void SetGlobalVolume(int value);
  void PlayOnce(const platform::AudioClip& clip);
  platform::AudioSystem* Audio() const;
};
