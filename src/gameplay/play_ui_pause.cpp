// Pause and resume, and the three ways out of the level. Leaving never touches the time
// scale: the scene that loads sets it to 1 at its creation.
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "sound/sound_manager.h"

void PlayUI::OnPauseClick() {
  SetShown(PlayPanel, false);
  SetShown(MobileDrag, false);
  SetShown(PausePanel, true);
  StartRoutine(WaitForAd());
  if (auto* sound = SoundManager::Instance()) {
    sound->PlayButtonClickSound();
    sound->StopSound();
  }
  Time().SetTimeScale(0.0f);
}

void PlayUI::OnResumeClick() {
  Time().SetTimeScale(1.0f);
  SetShown(PlayPanel, true);
  SetShown(MobileDrag, true);
  SetShown(PausePanel, false);
  if (auto* sound = SoundManager::Instance()) {
    sound->ResumeSound();
    sound->PlayButtonClickSound();
  }
}

void PlayUI::OnReplay() {
  if (auto* sound = SoundManager::Instance()) {
    sound->PlayButtonClickSound();
    sound->StopReverseBeep();
  }
  GetEngine().LoadScene("GamePlay");
}

void PlayUI::OnHomeClick() {
  if (auto* sound = SoundManager::Instance()) {
    sound->StopReverseBeep();
    sound->PlayButtonClickSound();
  }
  GetEngine().LoadScene("Loading");
}

void PlayUI::OnNextLevel() {
  if (auto* sound = SoundManager::Instance()) sound->StopReverseBeep();
  SetIsNextLevelButtonClick(true);
  GetEngine().LoadScene("MainMenu");
}
