#pragma once
// The stored ad consent (pref_keys::kGdpr): what the consent panels write for an answer.
#include <string>

namespace platform {
class PreferenceStore;
}

// Personalised ads only for exactly that answer; any other text means non-personalised ads.
void StoreConsentAnswer(platform::PreferenceStore& prefs, const std::string& answer);
