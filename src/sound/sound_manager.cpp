/*
 * Keeps one shared sound manager, plays effects through it and applies the stored sound switch as
 * a listener volume of 0 or 1. Whichever of Instance and Awake runs first claims the shared
 * reference and keeps the object across scene loads. Start then applies the stored setting.
 */
#include "sound/sound_manager.h"

#include "core/preference_keys.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/preference_store.h"

platform::Ref<SoundManager> SoundManager::_instance;

// Can return null, when there is no engine or no manager is found, so callers must check.
SoundManager* SoundManager::Instance() {
  if (!_instance) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    if (auto* found = engine->FindObjectOfType<SoundManager>()) {
      _instance = found;
      engine->KeepAcrossSceneLoads(found->Object());
    }
  }
  return _instance.Get();
}

void SoundManager::Awake() {
  if (!_instance) {
    _instance = this;
    GetEngine().KeepAcrossSceneLoads(Object());
    return;
  }
  // Instance may already have chosen this very object before its Awake, so only a different one is
  // destroyed.
  if (_instance.Get() != this) GetEngine().Destroy(Object());
}

void SoundManager::Start() { CheckSoundStatus(); }

platform::AudioSystem* SoundManager::Audio() const { return GetEngine().GetSystem<platform::AudioSystem>(); }

int SoundManager::GetSoundStatus() { return pref_keys::Read(Prefs(), pref_keys::kSoundVolume); }

void SoundManager::SetGlobalVolume(int value) {
  if (auto* audio = Audio()) audio->SetListenerVolume(value == 1 ? 1.0f : 0.0f);
}

// Any stored value other than 1 counts as off.
void SoundManager::CheckSoundStatus() { SetGlobalVolume(GetSoundStatus() == 1 ? 1 : 0); }

void SoundManager::UpdateSoundStatus(int value) {
  if (value != 0 && value != 1) return;  // the switch has two positions
  pref_keys::Write(Prefs(), pref_keys::kSoundVolume, value);
  SetGlobalVolume(value);
  Prefs().Save();
}

// Leaves the stored preference alone, so ResumeSound restores the player's choice and stays silent
// if the switch is off.
void SoundManager::StopSound() { SetGlobalVolume(0); }

void SoundManager::ResumeSound() { CheckSoundStatus(); }

// Needs an AudioSource on the manager's own object; without one the effect is logged and skipped.
void SoundManager::PlayOnce(const platform::AudioClip& clip) {
  auto* source = GetComponent<platform::AudioSource>();
  if (!source) {
    Log("SoundManager has no AudioSource for effects");
    return;
  }
  source->PlayOneShot(clip);
}

void SoundManager::PlayButtonClickSound() {
  if (buttonClick) PlayOnce(buttonClick);
}

void SoundManager::PlayTrailerAttachedSound() { PlayOnce(TrailerAttach); }
void SoundManager::PlaySuccess() { PlayOnce(success); }
void SoundManager::PlayFailure() { PlayOnce(failure); }

void SoundManager::PlayReverseBeep() {
  if (BeepSound) BeepSound->Play();
}

void SoundManager::StopReverseBeep() {
  if (BeepSound) BeepSound->Stop();
}
