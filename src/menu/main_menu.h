#pragma once
// MainMenu: the controller of the menu scene. It owns every panel and every button handler of
// the menu: the home panel, the truck and trailer showroom with coin purchases, mode and level
// selection, the settings overlay, the consent overlay, notifications and the watch-a-video
// button. The persistent state lives in GameManager and the preference store; the menu only
// shows it and writes the player's choices back.
//
// The sliding panels stay active; the menu shows one by tweening it to local x 0 and moves the
// one it leaves to x -4000. Overlays and notifications are switched on and off.
//
// The handlers are split over one file per area: main_menu.cpp (start-up, stand display,
// navigation, notifications, consent and links), menu_showroom.cpp, menu_levels.cpp,
// menu_settings.cpp and menu_rewarded.cpp.
#include <string>
#include <vector>

#include "ads/rewarded_video_hooks.h"
#include "core/level_item.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/tween/ease.h"

namespace platform {
class SceneObject;
class UiImage;
class UiSlider;
class UiText;
}  // namespace platform

class CPPopUpAd;
class GameManager;

class MainMenu : public platform::Component, public RewardedVideoMenuHook {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  using ObjectList = std::vector<ObjectRef>;

  // Where a sliding panel rests while another one shows.
  static constexpr float kPanelAwayX = -4000.0f;

  platform::Ease EaseInwards = platform::Ease::OutCubic;
  platform::Ease EaseOutwards = platform::Ease::InCubic;
  float InTime = 1.0f;  // seconds of a panel slide
  ObjectRef LoadingPanel;
  ObjectRef MainMenuPanel;
  ObjectRef TruckSelectionPanel;
  ObjectRef TrailerSelectionPanel;
  ObjectRef ModeSelectionPanel;
  ObjectRef HillLevelsPanel;
  ObjectRef OffroadLevelsPanel;
  ObjectRef CityLevelsPanel;
  ObjectRef ParkingLevelsPanel;
  ObjectRef SettingsPanel;
  platform::Ref<CPPopUpAd> cppopUpAd;
  ObjectRef PlayButtonOnTruckSelection;
  ObjectRef BuyButtonOnTruckSelection;
  platform::Ref<platform::UiText> TruckPriceText;
  ObjectRef PlayButtonOnTrailerSelection;
  ObjectRef BuyButtonOnTrailerSelection;
  platform::Ref<platform::UiText> TrailerPriceText;
  platform::Ref<platform::UiText> TotalCash;
  // The showroom's name plates: the vehicle on the stand and its place ("2 / 5").
  platform::Ref<platform::UiText> TruckNameText;
  platform::Ref<platform::UiText> TruckPlaceText;
  platform::Ref<platform::UiText> TrailerNameText;
  platform::Ref<platform::UiText> TrailerPlaceText;
  ObjectRef GdprPanel;
  ObjectRef AnimatedCamera;
  ObjectRef RotatingCamera;
  platform::Ref<platform::UiImage> PowerFillBar;
  platform::Ref<platform::UiImage> BrakesFillBar;
  platform::Ref<platform::UiImage> SuspensionFillBar;
  platform::Ref<platform::UiImage> TorqueFillBar;
  ObjectList Trucks;    // one model per catalogue truck, in catalogue order
  ObjectList Trailers;  // one model per catalogue trailer, in catalogue order
  ObjectList HillLevels;  // level buttons, level 1 first; each has "LevelStatus" and "Glow"
  ObjectList OffroadLevels;
  ObjectList CityLevels;
  ObjectList ParkingLevels;
  ObjectList SettingTypes;        // pages of the settings overlay
  ObjectList SettingsButtonGlow;  // highlight of each page's tab, same order
  ObjectRef SoundOnGlow;
  ObjectRef SoundOffGlow;
  ObjectRef TouchControlGlow;
  ObjectRef SteeringControlGlow;
  ObjectRef TiltControlGlow;
  ObjectRef RightControlGlow;
  ObjectRef LeftControlGlow;
  ObjectRef LowGlow;
  ObjectRef MediumGlow;
  ObjectRef HighGlow;
  platform::Ref<platform::UiSlider> CameraFarSlider;
  platform::Ref<platform::UiText> CameraFarValueText;  // the slider's distance, "300 m"
  ObjectRef TrafficTick;
  ObjectRef MapTick;
  ObjectRef FpTick;
  ObjectRef PopupPanel;
  ObjectRef NewTruckUnlocked;
  ObjectRef NewTrailerUnlocked;
  ObjectRef EarnedCoins;
  ObjectRef NoAd;
  int SelectedTruckIndex = 0;
  int SelectedTrailerIndex = 0;
  int MaxHillLevelUnlockedIndex = 0;
  int MaxOffroadLevelUnlockedIndex = 0;
  int MaxCityLevelUnlockedIndex = 0;
  int MaxParkingLevelUnlockedIndex = 0;
  bool IsPopUpAdShown = false;

  // The live menu controller, or nullptr once the menu scene is gone.
  static MainMenu* Instance();

  void Awake() override;
  void Update() override;

  // Shell and navigation.
  void SetData();
  void SetDefaultSettings();
  void SetViewContents();
  void ShowTruckOnStand();
  void HideTruckOnStand();
  void ShowTrailerOnStand();
  void HideTrailerOnStand();
  void AdjustPanel(platform::SceneObject* InObj, platform::SceneObject* OutObj);
  void ShowNotification(platform::SceneObject* msg);
  void HideNotifications();
  void ShowNotificationWithScaleAction(platform::SceneObject* msg);
  // For UI bindings, which pass text: the notification by its object path.
  void ShowNotificationWithScaleActionAt(std::string path);
  platform::Routine ShowAd();
  void OnPlayClick();
  void OnBackClick(int b);
  void OnExitClick();
  void OnGdprClick();
  void OnGdprBackClick();
  void RelevantOrIrrelevantAds(std::string relevantorirrelevant);
  void OnPrivacyPolicy();
  void RateUs();
  void OnMoreGamesClick();

  // Showroom.
  void UpdateSelectedTruckIndex(int value);
  void UpdateSelectedTrailerIndex(int value);
  void OnTruckSelectionLeftArrowButtonClicked();
  void OnTruckSelectionRightArrowButtonClicked();
  void OnTrailerSelectionLeftArrowButtonClicked();
  void OnTrailerSelectionRightArrowButtonClicked();
  void OnBuyTruckButtonClicked();
  void OnBuyTrailerButtonClicked();
  void OnTruckSelectionPlayClick();
  void OnTrailerSelectionPlayClick();

  // Mode and level selection.
  void OnHillOrOffroadModeClick(int Mode);
  void CheckLevelsStatus();
  void GetMaxHillLevelUnlockedIndex();
  void GetMaxOffroadLevelUnlockedIndex();
  void GetMaxCityLevelUnlockedIndex();
  void GetMaxParkingLevelUnlockedIndex();
  void OnHillLevelButtonClick(int level);
  void OnOffroadLevelButtonClick(int level);
  void OnCityLevelButtonClick(int level);
  void OnParkingLevelButtonClick(int level);
  void OnLevelSelectionPlayButtonClick();
  platform::Routine Loading();

  // Settings.
  void OnSettingsClick();
  void OnSettingButtonsTypeClick(int s);
  void SetSound(int s);
  void SetControl(int c);
  void SetControlSide(int s);
  void SetQuality(int q);
  void SetFpControl();
  void SetTraffic();
  void SetMiniMap();
  void OnCameraFarValueChange();

  // Rewarded video.
  void OnWatchAdClick();
  void ShowEarnedCoinsNotice() override;
  void ShowNoAdNotice() override;

 private:
  static platform::Ref<MainMenu> instance;

  // The click every handler plays (silent without a sound manager).
  void Click();
  // The stored coin balance as the label shows it.
  void ShowStoredBalance();
  // The view distance beside its slider.
  void ShowCameraFar(float metres);
  // An arrow: the next model on the stand, locked or not.
  void BrowseTruck(int step);
  void BrowseTrailer(int step);
  // The level panel of the first mode flag set (Offroad, Hill, City, Parking), or nullptr.
  platform::SceneObject* CurrentLevelsPanel(const GameManager& game) const;
  // Glows the highest unlocked level of one mode and makes it that mode's selection.
  int SelectHighestUnlocked(const std::vector<LevelItemRef>& records, const ObjectList& buttons,
                            LevelItemRef& selected);
  void SelectLevel(int level, const std::vector<LevelItemRef>& records, const ObjectList& buttons,
                   LevelItemRef& selected);
  // An on/off switch: flips the stored 0/1 and its tick; any other stored value stays.
  void FlipSwitch(int (GameManager::*read)(), void (GameManager::*write)(int), const ObjectRef& tick);
  void OpenLink(const std::string& url, const char* what);
};
