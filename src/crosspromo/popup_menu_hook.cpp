/*
 * Opens a loaded pop-up once per caller-held flag; a choice made before it has loaded leaves the
 * flag false, so a later one can still open it.
 */
#include "crosspromo/popup_menu_hook.h"

#include "crosspromo/cp_popup_ad.h"
#include "platform/engine/engine.h"

void ShowPopUpAdOnModeChoice(CPPopUpAd* cppopUpAd, bool& IsPopUpAdShown) {
  if (!cppopUpAd || !cppopUpAd->IsAdLoaded || IsPopUpAdShown) return;
  cppopUpAd->GetEngine().Log().Write("show");
  IsPopUpAdShown = true;
  cppopUpAd->OpenPopUpAd();
}
