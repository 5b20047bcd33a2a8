/*
 * Runs the walking part of a level and its end. Trigger contacts show the enter prompt and
 * remember the truck; the button or its key then switches to the driving view, disables the enter
 * zone and deactivates this object. The skip panel is a second way out: opening it stops time, and
 * both Skip and Continue must start time again before play can go on.
 */
#include "gameplay/first_person.h"

#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "gameplay/game_play.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {

constexpr const char* kPlayerTag = "Player";

void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

// The contact's object may be gone already, so the reference is resolved before its tag is read.
bool FromPlayer(const platform::ContactEvent& contact) {
  const platform::SceneObject* other = contact.other.Get();
  return other && other->CompareTag(kPlayerTag);
}

}  // namespace

void FirstPerson::ShowEnterPrompt(bool shown) {
  SetShown(EnterText, shown);
  SetShown(EnterButton, shown);
}

void FirstPerson::OnTriggerEnter(const platform::ContactEvent& contact) {
  if (!FromPlayer(contact)) return;
  ShowEnterPrompt(true);
  OtherObject = contact.other;
}

// OtherObject keeps the last truck after the walker leaves; only the prompt is hidden.
void FirstPerson::OnTriggerExit(const platform::ContactEvent& contact) {
  if (FromPlayer(contact)) ShowEnterPrompt(false);
}

void FirstPerson::Update() {
  // The keyboard's E and the gamepad's A press the Enter button while it is offered; not while
  // the skip panel holds the game still.
  platform::SceneObject* enter = EnterButton.Get();
  // The prompt's visibility stands in for being near the truck, so no separate flag has to be kept
  // in step with it.
  if (!enter || !enter->ActiveInHierarchy() || Time().TimeScale() <= 0.0f) return;
  const platform::Input& input = platform::InputOf(GetEngine()).GetInput();
  if (!input.GetKeyDown(platform::Key::E) && !input.GetGamepadButtonDown(platform::GamepadButton::South)) return;
  // A key press takes the same way as a pointer click when the object has a button; otherwise the
  // handler is called directly.
  if (auto* button = enter->GetComponent<platform::UiButton>())
    button->Click();
  else
    OnEnterButtonClick();
}

void FirstPerson::SwitchToDriving() {
  SetShown(DriveCanvas, true);
  SetShown(FPCanvas, false);
  SetShown(DriveMainCamera, true);
}

// The walk setting is untouched here, unlike in OnSkipButtonClick, so getting in does not turn
// walking off for later levels.
void FirstPerson::OnEnterButtonClick() {
  SwitchToDriving();
  // The enter zone goes off, so the prompt cannot come back.
  if (platform::SceneObject* truck = OtherObject.Get())
    if (auto* zone = EnterZoneOf(*truck)) zone->SetEnabled(false);
  Object().SetActive(false);
  PlayClick();
}

void FirstPerson::OnMainSkipButtonClick() {
  SetShown(SkipFPPanel, true);
  PlayClick();
  // Stays at zero until Skip or Continue sets it back to 1.
  Time().SetTimeScale(0.0f);
}

void FirstPerson::OnSkipButtonClick() {
  Time().SetTimeScale(1.0f);
  SwitchToDriving();
  // The truck comes from GamePlay and not from OtherObject, which is still empty if the walker
  // never reached the enter zone.
  if (GamePlay* truck = GamePlay::Instance())
    if (auto* zone = EnterZoneOf(truck->Object())) zone->SetEnabled(false);
  if (GameManager* game = GameManager::Instance()) game->UpdateFPControlStatus(0);
  PlayClick();
  Object().SetActive(false);
}

void FirstPerson::OnContinueButtonClick() {
  Time().SetTimeScale(1.0f);
  // The skip button goes away along with the panel, so after Continue the offer is not on screen
  // again.
  SetShown(FpSkipButton, false);
  SetShown(SkipFPPanel, false);
  PlayClick();
}

void FirstPerson::OnDontAskButtonClick() {
  // Not saved here: the store is saved by the next writer that saves, or at exit.
  const bool asked_not_to = pref_keys::Read(Prefs(), pref_keys::kDontAsk) != 0;
  // A toggle: a stored 0 becomes 1 and shows the tick, any other value becomes 0 and hides it. The
  // old value is read before the write because both lines depend on it.
  pref_keys::Write(Prefs(), pref_keys::kDontAsk, asked_not_to ? 0 : 1);
  SetShown(DontAskTick, !asked_not_to);
  PlayClick();
}
