#include "ads/ad_consent.h"

#include "platform/engine/preference_store.h"

platform::AdRequest BuildConsentAwareRequest(const platform::PreferenceStore& prefs) {
  platform::AdRequestBuilder builder;
  if (prefs.GetString(AdsConsent::GDPR, "") == AdsConsent::SHOW_RELEVANT) {
    builder.SetBirthday(platform::Date{1985, 1, 1})
        .TagForChildDirectedTreatment(false)
        .AddExtra("max_ad_content_rating", "MA");
  } else {
    builder.AddExtra("npa", "1");
  }
  return builder.Build();
}
