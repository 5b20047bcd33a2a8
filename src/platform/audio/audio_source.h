#pragma once
// AudioSource: plays a clip from its scene object. Its fields are read every frame, so a
// change of volume, pitch or loop is heard at once while it plays.
//   Play        starts the clip from the beginning (restarting it if it plays)
//   PlayOneShot plays a clip on top of whatever this source already plays; one-shots overlap
//   Stop        stops the clip and every one-shot; Pause / UnPause hold and resume them
// A source plays its clip when it becomes active and enabled if playOnAwake is set, and falls
// silent when it stops being active or enabled. Spatial sources sound from their object's
// world position and fade between minDistance and maxDistance; others sound inside the head.
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClip clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the listener
  bool playOnAwake = true;
  bool loop = false;
  bool music = false;  // heard at the player's music volume; every other source at the effects volume
  bool mute = false;
  float volume = 1.0f;  // 0 to 1
  float pitch = 1.0f;   // playback speed; above 0
  bool spatial = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  void Play();
  void PlayOneShot(const AudioClip& one_shot, float volume_scale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;

  // The gain its voices get before the listener volume: volume, mute and the mixer groups.
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* System() const;
};

}  // namespace platform
