#pragma once
// Preference-key names and numeric game constants.

struct GameUtils {
  static constexpr const char* GAME_START_COUNT = "GameStartCount";
  static constexpr const char* CONTROL_TYPE = "ControlType";
  static constexpr const char* CONTROL_SIDE = "ControlSide";
  static constexpr const char* FP_STATUS = "FPStatus";
  static constexpr const char* TAG_GRAPHICS = "Graphics";
  static constexpr const char* TAG_TRAFFIC = "Traffic";
  static constexpr const char* TAG_MAP = "Map";
  static constexpr const char* TAG_CURRENCY = "Curreny";  // spelled so in every stored file
  static constexpr const char* SELECTED_TRUCK = "SelectedTruck";
  static constexpr const char* SELECTED_TRAILER = "SelectedTrailer";
  static constexpr const char* SOUND_VOLUME = "SoundVolume";
  static constexpr const char* TAG_IS_LOCKED = "IsLocked";
  static constexpr const char* TAG_IS_COMPLETED = "IsCompleted";
  static constexpr int START_CURRENCY = 100;
  static constexpr const char* GAMESTATUS = "GameStatus";
  static constexpr const char* BIKE_SOUND = "BikeSound";
  static constexpr const char* QUALITY_LEVEL = "QualityLevel";
  static constexpr const char* TAG_EARNED_STARS = "EarnedStars";
  static constexpr int VIDEO_AD_REWARD = 100;
  static constexpr int MAX_STARS_TO_EARN = 3;
};
