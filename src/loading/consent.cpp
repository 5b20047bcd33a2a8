#include "loading/consent.h"

#include "platform/engine/preference_store.h"

void StoreConsentAnswer(platform::PreferenceStore& prefs, const std::string& answer) {
  prefs.SetString(kConsentKey, answer == kConsentRelevant ? kConsentRelevant : kConsentIrrelevant);
}
