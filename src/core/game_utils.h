/*
 * Republishes the spellings held in pref_keys as plain C strings, bound at compile time, so a key
 * renamed there changes here as well. Absent values are not carried along: code that reads the
 * store through these pointers has to supply its own default.
 */
#pragma once
// Preference-key names and numeric game constants. The key names come from
// core/preference_keys.h, which also holds each key's default.
#include "core/preference_keys.h"

struct GameUtils {
  // data() drops the view's length. These pointers end properly because each view spans a whole
  // string literal, terminator included; a view cut from a longer literal would read on past its
  // end.
  static constexpr const char* GAME_START_COUNT = pref_keys::kGameStartCount.name.data();
  static constexpr const char* CONTROL_TYPE = pref_keys::kControlType.name.data();
  static constexpr const char* CONTROL_SIDE = pref_keys::kControlSide.name.data();
  static constexpr const char* FP_STATUS = pref_keys::kFpStatus.name.data();
  static constexpr const char* TAG_GRAPHICS = pref_keys::kGraphics.name.data();
  static constexpr const char* TAG_TRAFFIC = pref_keys::kTraffic.name.data();
  static constexpr const char* TAG_MAP = pref_keys::kMap.name.data();
  static constexpr const char* TAG_CURRENCY = pref_keys::kCurrency.name.data();
  static constexpr const char* SELECTED_TRUCK = pref_keys::kSelectedTruck.name.data();
  static constexpr const char* SELECTED_TRAILER = pref_keys::kSelectedTrailer.name.data();
  static constexpr const char* SOUND_VOLUME = pref_keys::kSoundVolume.name.data();
  // A suffix, not a full key: a record's Name has to go in front.
  static constexpr const char* TAG_IS_LOCKED = pref_keys::kIsLocked.suffix.data();
  static constexpr const char* TAG_IS_COMPLETED = pref_keys::kIsCompleted.suffix.data();
  static constexpr int START_CURRENCY = 100;
  static constexpr const char* GAMESTATUS = pref_keys::kGameStatus.data();
  static constexpr const char* BIKE_SOUND = pref_keys::kBikeSound.data();
  static constexpr const char* QUALITY_LEVEL = pref_keys::kQualityLevel.data();
  static constexpr const char* TAG_EARNED_STARS = pref_keys::kEarnedStars.data();
  static constexpr int VIDEO_AD_REWARD = 100;
  static constexpr int MAX_STARS_TO_EARN = 3;
};
