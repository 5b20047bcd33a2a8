/*
 * Folds any answer text into one of two stored values, so no other string reaches the preference.
 */
#include "loading/consent.h"

#include "core/preference_keys.h"

void StoreConsentAnswer(platform::PreferenceStore& prefs, const std::string& answer) {
  using pref_keys::kShowIrrelevant, pref_keys::kShowRelevant;
  pref_keys::Write(prefs, pref_keys::kGdpr, answer == kShowRelevant ? kShowRelevant : kShowIrrelevant);
}
