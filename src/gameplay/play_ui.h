#pragma once
// PlayUI: the level scene's HUD controller. It owns the driving HUD, the level timer, pause,
// the camera views and headlights, the panels of engine start, coupling and cargo loading, the
// outcome panels, and the ways out of the level (replay, home, next level).
//
// Its operations are split over one file per area (play_ui*.cpp). IsNextLevelButtonClick is
// the one flag that outlives the scene: the next-level button sets it, the menu reads it at
// start-up and clears it after its interstitial. It is kept per engine, so every run starts
// with it false and no test sees another's value.
#include <memory>
#include <vector>

#include "ads/rewarded_video_hooks.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class LevelItem;

namespace platform {
class SceneObject;
class UiRect;
class UiText;
}  // namespace platform

class PlayUI : public platform::Component, public RewardedVideoLevelHook {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  using RectRef = platform::Ref<platform::UiRect>;
  using TextRef = platform::Ref<platform::UiText>;

  // After LevelManager (whose set-up it reads), before the scene's other components.
  static constexpr int kExecutionOrder = -100;

  ObjectRef DriveMainCamera;
  ObjectRef PlayPanel;
  ObjectRef PausePanel;
  ObjectRef TimesUpPanel;
  ObjectRef LevelFailPanel;
  ObjectRef LevelCompleteMainPanel;
  ObjectRef LevelCompletePanel;
  ObjectRef DoubleRewardPanel;
  ObjectRef FeedbackPanel;
  ObjectRef LoadingCargoPanel;
  ObjectRef AttachTruckPanel;
  ObjectRef MobileDrag;  // shown and hidden together with PlayPanel
  ObjectRef MinimapBG;
  ObjectRef MinimapObj;
  TextRef TimeLeft;
  TextRef RewardText;
  TextRef RewardTextOnRewardPanel;
  TextRef DoubleRewardTextOnRewardPanel;
  int time = 0;  // seconds left on the level timer
  ObjectRef HeadlightsOn;
  ObjectRef HeadlightsOff;
  ObjectRef RightIndiGlow;
  ObjectRef LefttIndiGlow;
  ObjectRef Gear;  // the copies act on its UiRect
  RectRef Gas;
  RectRef Brake;
  RectRef RightButton;
  RectRef LeftButton;
  RectRef Steering;
  // Templates: where each control sits in the right-hand and tilt layouts.
  RectRef GasPositionInRightControl;
  RectRef BrakePositionInRightControl;
  RectRef RightButtonPositionInRightControl;
  RectRef LeftButtonPositionInRightControl;
  RectRef SteeringPositionInRightControl;
  RectRef GearPositionInRightControl;
  RectRef BrakePositionInTiltLeftControl;
  RectRef BrakePositionInTiltRightControl;
  // Camera views; at most one is on.
  bool IsMainCameraOn = true;
  bool IsTopCameraOn = false;
  bool IsDriverCameraOn = false;
  bool IsBodyCameraOn = false;
  bool IsHeadlightsOn = false;
  bool IsRewardGiven = false;
  int min = 0;  // minutes and seconds last shown by the timer
  int sec = 0;
  int NextLevelIndex = 0;
  // Not among the designer's fields of old: the button hides once the engine runs.
  ObjectRef StartEngineButton;

  // The live HUD controller, or nullptr outside the level scene.
  static PlayUI* Instance();
  static bool IsNextLevelButtonClick();
  static void SetIsNextLevelButtonClick(bool value);

  int ExecutionOrder() const override { return kExecutionOrder; }

  // ---- the HUD (play_ui.cpp, play_ui_timer.cpp, play_ui_pause.cpp, play_ui_camera.cpp) ----
  // Creation step: time scale 1, the instance, the quiet music, the layout of the controls.
  void Awake() override;
  void OnDestroy() override;
  void ApplySettings();
  // The level timer, on scaled time; ends the level when it reaches 0.
  platform::Routine TimeStart();
  // Stops the running timer (the contact rules end a level with it).
  void StopTimer();
  // An interstitial, then 2 s of real time; changes nothing on screen.
  platform::Routine WaitForAd();
  void OnPauseClick();
  void OnResumeClick();
  void OnReplay();
  void OnHomeClick();
  void OnNextLevel();
  void ChangeCamera();
  // Puts the HUD in the body view from any view (called by GamePlay::SetBodyCamera).
  void SetCameraValues();
  void OnHeadlightsButtonClick();

  // ---- the outcome (play_ui_outcome.cpp) ----------------------------------------------------
  void LevelFail();
  void LevelComplete();
  void SaveGameStatusInOffroadLevels();
  void SaveGameStatusInHillLevels();
  void SaveGameStatusInCityMode();
  void SaveGameStatusInParkingMode();
  void ShowFeedbackPanel();
  void RateUs();
  void CloseFeedbackPanel();
  void OnDoubleRewardClick();
  void GiveDoubleReward() override;
  void OnCloseDoubleRewardPanel();

  // ---- engine start, coupling, cargo (play_ui_engine.cpp, play_ui_cargo.cpp) --------------
  void OnStartEngineClick();
  // Engine start's coupling instruction: AttachTruckPanel for 3 s of real time.
  platform::Routine AttachTruck();
  void AttachTruckInstruction();
  // LoadingCargoPanel while the interstitial sequence runs, and 2 s of real time after it.
  platform::Routine CargoLoading();
  void LoadingCargo();

 private:
  // Every ending: no HUD, no sound, the ad wait, the game stands still.
  void EndLevel(const ObjectRef& panel);
  void SaveGameStatus(const std::vector<std::shared_ptr<LevelItem>>& levels, const std::shared_ptr<LevelItem>& selected);

  static platform::Ref<PlayUI> _instance;
  platform::RoutineHandle timer_;
  bool reward_paid_ = false;  // LevelComplete paid the reward that the video may double
};
