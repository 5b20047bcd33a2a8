/*
 * Binds the two sound components' names, fields and methods to strings in the component registry,
 * so data can refer to them by text.
 */
#include "sound/register_sound.h"

#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "sound/gear_lever.h"
#include "sound/sound_manager.h"

void RegisterSoundComponents(platform::ComponentRegistry& registry) {
  // The strings are separate from the C++ identifiers: renaming a member leaves its string as it
  // was, and changing a string breaks data that uses the old one. CheckSoundStatus stays
  // unregistered; ResumeSound reaches it.
  registry.Register<SoundManager>("SoundManager")
      .Field("gameSound", &SoundManager::gameSound)
      .Field("backgroundLoop", &SoundManager::backgroundLoop)
      .Field("BeepSound", &SoundManager::BeepSound)
      .Field("buttonClick", &SoundManager::buttonClick)
      .Field("TrailerAttach", &SoundManager::TrailerAttach)
      .Field("failure", &SoundManager::failure)
      .Field("success", &SoundManager::success)
      .Method("UpdateSoundStatus", &SoundManager::UpdateSoundStatus)
      .Method("StopSound", &SoundManager::StopSound)
      .Method("ResumeSound", &SoundManager::ResumeSound)
      .Method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
      .Method("PlayTrailerAttachedSound", &SoundManager::PlayTrailerAttachedSound)
      .Method("PlaySuccess", &SoundManager::PlaySuccess)
      .Method("PlayFailure", &SoundManager::PlayFailure)
      .Method("PlayReverseBeep", &SoundManager::PlayReverseBeep)
      .Method("StopReverseBeep", &SoundManager::StopReverseBeep);
  // OnGearLeverMoved is registered by name so that the slider's action can be bound to it.
  registry.Register<GearLever>("GearLever")
      .Field("NGear", &GearLever::NGear)
      .Field("DGear", &GearLever::DGear)
      .Field("RGear", &GearLever::RGear)
      .Method("OnGearLeverMoved", &GearLever::OnGearLeverMoved);
}
