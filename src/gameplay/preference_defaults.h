#pragma once
// The level's reads of the camera far distance setting.
#include "platform/engine/preference_store.h"

inline constexpr const char* kCameraFarKey = "CameraFar";
inline constexpr int kCameraFarDefault = 300;

inline int ReadCameraFar(platform::PreferenceStore& prefs) { return prefs.GetInt(kCameraFarKey, kCameraFarDefault); }
