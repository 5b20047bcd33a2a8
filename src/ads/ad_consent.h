#pragma once
// Every ad request follows the player's consent answer (pref_keys::kGdpr): personalised
// (kShowRelevant) requests carry the birthday, the not-child-directed tag and the content
// rating; any other answer asks for non-personalised ads only.
#include "platform/ads/ad_request.h"

namespace platform {
class PreferenceStore;
}

// A fresh request for one load, read from the store at the moment of the load.
platform::AdRequest BuildConsentAwareRequest(const platform::PreferenceStore& prefs);
