/*
 * Turns the stored consent answer into an ad request, built anew on each call so that a changed
 * answer applies from the next load.
 */
#include "ads/ad_consent.h"

#include "core/preference_keys.h"

platform::AdRequest BuildConsentAwareRequest(const platform::PreferenceStore& prefs) {
  platform::AdRequestBuilder builder;
  if (pref_keys::Read(prefs, pref_keys::kGdpr) == pref_keys::kShowRelevant) {
    builder.SetBirthday(platform::Date{1985, 1, 1})
        .TagForChildDirectedTreatment(false)
        .AddExtra("max_ad_content_rating", "MA");
  } else {
    builder.AddExtra("npa", "1");
  }
  return builder.Build();
}
