#pragma once
// The stored ad consent ("Gdpr"): what both consent panels write for an answer.
#include <string>

namespace platform {
class PreferenceStore;
}

inline constexpr const char* kConsentKey = "Gdpr";
inline constexpr const char* kConsentRelevant = "ShowRelevant";
inline constexpr const char* kConsentIrrelevant = "ShowIrrelevant";

// "ShowRelevant" only for exactly that answer; any other text means non-personalised ads.
void StoreConsentAnswer(platform::PreferenceStore& prefs, const std::string& answer);
