// The menu shell: start-up, the coin label, the settings widgets' first state, the showroom
// stand, sliding panels and navigation, notifications, consent and links, and the
// interstitial routine that runs on arrival from a level's next-level button.
#include "menu/main_menu.h"

#include <cctype>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "gameplay/play_ui.h"
#include "loading/consent.h"
#include "menu/menu_objects.h"
#include "menu/menu_platform.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

using menu_objects::ChooseOne;
using menu_objects::Item;
using menu_objects::SetActive;

// Set in Awake, so a menu that wakes later replaces an earlier one. It can be null before the
// first menu wakes.
platform::Ref<MainMenu> MainMenu::instance;

namespace {

constexpr double kNotificationSeconds = 3.0;
constexpr double kSetViewContentsDelay = 0.1;

// An unset reference is skipped, here and in SetText, so callers need not check each widget.
void SetFill(const platform::Ref<platform::UiImage>& bar, float amount) {
  if (auto* image = bar.Get()) image->SetFillAmount(amount);
}

void SetText(const platform::Ref<platform::UiText>& label, const std::string& text) {
  if (auto* t = label.Get()) t->text = text;
}

// A catalogue name as the name plate shows it: "Truck2" -> "TRUCK 2".
std::string PlateName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A space goes in only where a digit follows a non-digit, so "Truck12" becomes "TRUCK 12" and
    // not "TRUCK 1 2". The i > 0 test comes first because it protects the read of name[i - 1].
    if (i > 0 && std::isdigit(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    // toupper and isdigit are undefined for negative char values, hence the cast to unsigned char.
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Turns a zero-based index into a place counted from one: index 0 of 5 gives "1 / 5".
std::string Place(int index, std::size_t count) {
  return std::to_string(index + 1) + " / " + std::to_string(count);
}

}  // namespace

MainMenu* MainMenu::Instance() { return instance.Get(); }

void MainMenu::Click() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

void MainMenu::ShowStoredBalance() {
  // Reads the preference, so a new balance must be stored before IsCurrencyUpdated is raised, or
  // Update shows the old one.
  SetText(TotalCash, std::to_string(pref_keys::Read(Prefs(), pref_keys::kCurrency)));
}

void MainMenu::ShowCameraFar(float metres) {
  // Rounds to whole metres, so 249.6 shows as "250 m". NaN and infinity leave the old text, since
  // lround has no meaningful result for them.
  if (std::isfinite(metres)) SetText(CameraFarValueText, std::to_string(std::lround(metres)) + " m");
}

// ---- start-up -----------------------------------------------------------------------------

void MainMenu::Awake() {
  Time().SetTimeScale(1.0f);
  instance = this;
  // ShowAd clears this flag near its end, so a later arrival by another route does not run the
  // routine again.
  if (PlayUI::IsNextLevelButtonClick()) StartRoutine(ShowAd());
  if (auto* sound = SoundManager::Instance()) {
    sound->ResumeSound();
    sound->StopReverseBeep();
  }
  SetDefaultSettings();
  SetData();
}

void MainMenu::SetData() {
  if (auto* game = GameManager::Instance()) SelectedTruckIndex = game->SelectedTruckIndex;
  ShowStoredBalance();
  // Deferred by 0.1 s, so Awake returns before the stand models are switched and the selected
  // vehicles are looked up.
  Invoke([this] { SetViewContents(); }, kSetViewContentsDelay);
}

void MainMenu::Update() {
  auto* game = GameManager::Instance();
  // Polling a flag avoids rebuilding the label every frame. Several changes before one Update
  // cause a single refresh, and lowering the flag below hides it from any code that polls it
  // afterwards.
  if (!game || !game->IsCurrencyUpdated) return;
  ShowStoredBalance();
  game->IsCurrencyUpdated = false;
}

// Brings the settings widgets in line with the stored values; the control mode and the quality
// level are also applied to the engine here. For the glows, a value that is not accepted leaves
// the scene's state untouched.
void MainMenu::SetDefaultSettings() {
  if (auto* sound = SoundManager::Instance()) {
    const int status = sound->GetSoundStatus();
    // The list order matches the status: 0 is the off glow and 1 the on glow.
    if (status == 1 || status == 0) ChooseOne({&SoundOffGlow, &SoundOnGlow}, status);
  }
  // The sound glows depend on SoundManager alone, so they are set even when this check ends the
  // method.
  auto* game = GameManager::Instance();
  if (!game) {
    Log("MainMenu: no GameManager; the settings panel keeps its scene state");
    return;
  }
  const int control = game->GetControlType();
  // The mode is applied first because the result decides whether the glows change; the quality
  // level below works the same way.
  if (menu_platform::ApplyControlMode(GetEngine(), control))
    ChooseOne({&TouchControlGlow, &SteeringControlGlow, &TiltControlGlow}, control);

  const int side = game->GetControlSide();
  if (side == 0 || side == 1) ChooseOne({&LeftControlGlow, &RightControlGlow}, side);
  if (side == 1) Log("RightControl");

  const int walk = game->GetFPControlStatus();
  if (walk == 0 || walk == 1) SetActive(FpTick, walk == 1);

  const int quality = game->GetGraphics();
  if (menu_platform::ApplyQualityLevel(GetEngine(), quality)) ChooseOne({&LowGlow, &MediumGlow, &HighGlow}, quality);

  if (auto* slider = CameraFarSlider.Get()) {
    // Set without notifying, so the change handler does not run and the label has to be set here.
    // It is read back from the slider so that the two agree.
    slider->SetValueWithoutNotify(static_cast<float>(pref_keys::Read(Prefs(), pref_keys::kCameraFar)));
    ShowCameraFar(slider->Value());
  }

  // Any value other than 1 clears these ticks, whereas the walk tick above ignores values other
  // than 0 and 1.
  SetActive(TrafficTick, game->GetTrafficStatus() == 1);
  SetActive(MapTick, game->GetMiniMapStatus() == 1);
}

// ---- the stand ----------------------------------------------------------------------------

void MainMenu::SetViewContents() {
  auto* game = GameManager::Instance();
  if (!game) return;
  SelectedTruckIndex = game->SelectedTruckIndex;
  SelectedTrailerIndex = game->SelectedTrailerIndex;
  // The lower bound is tested before the cast to size_t, which would turn -1 into a huge index. An
  // index out of range leaves SelectedTruck as it was.
  if (SelectedTruckIndex >= 0 && SelectedTruckIndex < static_cast<int>(game->TrucksDataList.size()))
    game->SelectedTruck = game->TrucksDataList[static_cast<std::size_t>(SelectedTruckIndex)];
  if (SelectedTrailerIndex >= 0 && SelectedTrailerIndex < static_cast<int>(game->TrailersDataList.size()))
    game->SelectedTrailer = game->TrailersDataList[static_cast<std::size_t>(SelectedTrailerIndex)];
  for (auto& truck : Trucks) SetActive(truck, false);
  for (auto& trailer : Trailers) SetActive(trailer, false);
  ShowTruckOnStand();
}

// SelectedTruckIndex and SelectedTruck must describe the same truck: the model and the place come
// from the index, the name, bars and lock from the item. The previous model is not hidden here, so
// a caller that changes the index must hide the old one first.
void MainMenu::ShowTruckOnStand() {
  auto* game = GameManager::Instance();
  if (!game || !game->SelectedTruck) return;
  if (auto* model = Item(Trucks, SelectedTruckIndex)) model->SetActive(true);
  else Log("MainMenu: no stand model for truck index " + std::to_string(SelectedTruckIndex));
  const VehicleItem& truck = *game->SelectedTruck;
  SetText(TruckNameText, PlateName(truck.Name));
  SetText(TruckPlaceText, Place(SelectedTruckIndex, game->TrucksDataList.size()));
  SetFill(PowerFillBar, truck.Power);
  SetFill(SuspensionFillBar, truck.Suspension);
  SetFill(BrakesFillBar, truck.Brakes);
  SetFill(TorqueFillBar, truck.Torque);
  // Only an unlocked truck is reported to GameManager as the choice. A locked one shows its price
  // and the buy button, without a call to UpdateSelectedTruckIndex.
  if (!truck.IsLocked) {
    SetActive(PlayButtonOnTruckSelection, true);
    SetActive(BuyButtonOnTruckSelection, false);
    game->UpdateSelectedTruckIndex(SelectedTruckIndex);
  } else {
    SetActive(PlayButtonOnTruckSelection, false);
    SetActive(BuyButtonOnTruckSelection, true);
    SetText(TruckPriceText, std::to_string(truck.Price));
  }
}

// Follows the same pairing rule as ShowTruckOnStand, with SelectedTrailerIndex and
// SelectedTrailer; there are no bars to fill for a trailer.
void MainMenu::ShowTrailerOnStand() {
  auto* game = GameManager::Instance();
  if (!game || !game->SelectedTrailer) return;
  if (auto* model = Item(Trailers, SelectedTrailerIndex)) model->SetActive(true);
  else Log("MainMenu: no stand model for trailer index " + std::to_string(SelectedTrailerIndex));
  const VehicleItem& trailer = *game->SelectedTrailer;
  SetText(TrailerNameText, PlateName(trailer.Name));
  SetText(TrailerPlaceText, Place(SelectedTrailerIndex, game->TrailersDataList.size()));
  if (!trailer.IsLocked) {
    SetActive(PlayButtonOnTrailerSelection, true);
    SetActive(BuyButtonOnTrailerSelection, false);
    game->UpdateSelectedTrailerIndex(SelectedTrailerIndex);
  } else {
    SetActive(PlayButtonOnTrailerSelection, false);
    SetActive(BuyButtonOnTrailerSelection, true);
    SetText(TrailerPriceText, std::to_string(trailer.Price));
  }
}

// Works from the current index, so it must run before SelectedTruckIndex changes, or the old model
// stays on the stand.
void MainMenu::HideTruckOnStand() { SetActive(Item(Trucks, SelectedTruckIndex), false); }

void MainMenu::HideTrailerOnStand() { SetActive(Item(Trailers, SelectedTrailerIndex), false); }

// ---- panels -------------------------------------------------------------------------------

void MainMenu::AdjustPanel(platform::SceneObject* InObj, platform::SceneObject* OutObj) {
  // Both slides start together and last InTime, each with its own easing. Either panel may be
  // null, which leaves just the other one moving.
  auto& tweens = platform::Tweens(GetEngine());
  if (InObj) tweens.MoveLocalX(*InObj, 0.0f, InTime).SetEase(EaseInwards).LinkTo(*this);
  if (OutObj) tweens.MoveLocalX(*OutObj, kPanelAwayX, InTime).SetEase(EaseOutwards).LinkTo(*this);
}

platform::SceneObject* MainMenu::CurrentLevelsPanel(const GameManager& game) const {
  // The first flag set wins, so offroad is chosen if several are set. With none set the result is
  // null, which the caller must check.
  if (game.IsOffroadMode) return OffroadLevelsPanel.Get();
  if (game.IsHillMode) return HillLevelsPanel.Get();
  if (game.IsCityMode) return CityLevelsPanel.Get();
  if (game.IsParkingMode) return ParkingLevelsPanel.Get();
  return nullptr;
}

// Slides the loading panel in while the interstitial runs, then brings in the truck page, so the
// player goes on from there and not from the main menu.
platform::Routine MainMenu::ShowAd() {
  SetActive(AnimatedCamera, false);
  SetActive(RotatingCamera, true);
  AdjustPanel(LoadingPanel.Get(), MainMenuPanel.Get());
  AdsManager::Instance()->ShowInterstitial();
  // Kept as a named object for the compiler reason given in LoadingGame::LoadingMain.
  platform::WaitUntil ad_over{[] { return AdsManager::Instance()->MoveOnAfterAd(); }};
  co_await ad_over;
  co_await platform::WaitRealSeconds{2.0};
  AdjustPanel(TruckSelectionPanel.Get(), LoadingPanel.Get());
  PlayUI::SetIsNextLevelButtonClick(false);
  // The same level as kMenuMusicVolume in loading_game.cpp; change both together to keep the menu
  // music even.
  if (auto* sound = SoundManager::Instance())
    if (auto* music = sound->backgroundLoop.Get()) music->volume = 0.3f;
}

// OnBackClick(1) is the reverse of this: it slides the same two panels back and swaps the two
// cameras again.
void MainMenu::OnPlayClick() {
  AdjustPanel(TruckSelectionPanel.Get(), MainMenuPanel.Get());
  Click();
  SetActive(AnimatedCamera, false);
  SetActive(RotatingCamera, true);
}

void MainMenu::OnBackClick(int b) {
  // The number says which page is being left: 1 the truck page, 2 the settings, 4 the trailers, 5
  // the modes, 6 a levels panel. Any other number, 3 included, only clicks.
  switch (b) {
    case 1:
      AdjustPanel(MainMenuPanel.Get(), TruckSelectionPanel.Get());
      SetActive(AnimatedCamera, true);
      SetActive(RotatingCamera, false);
      break;
    case 2:
      SetActive(SettingsPanel, false);
      break;
    case 4:
      // The trailer goes first, so that it and the truck are not on the stand together.
      HideTrailerOnStand();
      ShowTruckOnStand();
      AdjustPanel(TruckSelectionPanel.Get(), TrailerSelectionPanel.Get());
      break;
    case 5:
      // A truck with an Id below 3 goes back past the trailer page: Id 2 returns to the trucks, Id
      // 3 to the trailers. A missing GameManager or truck also takes the trailer branch.
      if (auto* game = GameManager::Instance(); game && game->SelectedTruck && game->SelectedTruck->Id < 3) {
        AdjustPanel(TruckSelectionPanel.Get(), ModeSelectionPanel.Get());
      } else {
        AdjustPanel(TrailerSelectionPanel.Get(), ModeSelectionPanel.Get());
        ShowTrailerOnStand();
      }
      SetActive(AnimatedCamera, false);
      SetActive(RotatingCamera, true);
      break;
    case 6:
      // With no mode flag set there is no levels panel to slide out, so the page stays and only
      // the click is heard.
      if (auto* game = GameManager::Instance())
        if (auto* panel = CurrentLevelsPanel(*game)) AdjustPanel(ModeSelectionPanel.Get(), panel);
      break;
    default:
      break;
  }
  Click();
}

void MainMenu::OnExitClick() {
  Log("Exit");
  // The app saves the store as it shuts down.
  GetEngine().RequestQuit();
}

// ---- notifications ------------------------------------------------------------------------

void MainMenu::ShowNotification(platform::SceneObject* msg) {
  SetActive(PopupPanel, true);
  SetActive(msg, true);
  Invoke([this] { HideNotifications(); }, kNotificationSeconds);
}

// Hides every message it knows, so it needs no record of which one is up. A new message object has
// to be added here too, or it stays active.
void MainMenu::HideNotifications() {
  SetActive(NewTruckUnlocked, false);
  SetActive(NewTrailerUnlocked, false);
  SetActive(EarnedCoins, false);
  SetActive(NoAd, false);
  SetActive(PopupPanel, false);
}

void MainMenu::ShowNotificationWithScaleAction(platform::SceneObject* msg) {
  if (!msg) return;
  // No starting scale is set here, so the message must already be scaled down for its growth to be
  // seen.
  platform::Tweens(GetEngine()).ScaleTo(*msg, platform::Vec3(1.0f), 0.2).SetEase(EaseInwards).LinkTo(*this);
}

void MainMenu::ShowNotificationWithScaleActionAt(std::string path) {
  auto* msg = GetEngine().FindByPath(path);
  // An unknown path is logged, and the null then ends harmlessly at the check in
  // ShowNotificationWithScaleAction.
  if (!msg) Log("MainMenu: no notification at " + path);
  ShowNotificationWithScaleAction(msg);
}

// ---- consent and links --------------------------------------------------------------------

void MainMenu::OnGdprClick() {
  SetActive(GdprPanel, true);
  Click();
}

void MainMenu::OnGdprBackClick() {
  SetActive(GdprPanel, false);
  Click();
}

void MainMenu::RelevantOrIrrelevantAds(std::string relevantorirrelevant) {
  Click();
  StoreConsentAnswer(Prefs(), relevantorirrelevant);
  SetActive(GdprPanel, false);
}

void MainMenu::OpenLink(const std::string& url, const char* what) {
  // The description in what serves only the log; a failed open shows the player no notification.
  if (!menu_platform::OpenWebAddress(GetEngine(), url)) Log(std::string("MainMenu: could not open the ") + what);
}

void MainMenu::OnPrivacyPolicy() {
  // Uses the address LoadingGame::Awake stored, whereas the two links below come from build
  // settings.
  OpenLink(pref_keys::Read(Prefs(), pref_keys::kPrivacyLink), "privacy page");
  Click();
}

void MainMenu::RateUs() {
  Click();
  OpenLink(menu_platform::BuildSetting(GetEngine(), "storeDetailsUrl"), "store page");
}

void MainMenu::OnMoreGamesClick() {
  Click();
  OpenLink(menu_platform::BuildSetting(GetEngine(), "developerPageUrl"), "developer page");
}
