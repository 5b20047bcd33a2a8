// The watch-a-video button. The ads manager pays the coins and calls back through the hooks
// below, which show the matching notification.
#include "ads/ads_manager.h"
#include "menu/main_menu.h"

void MainMenu::OnWatchAdClick() {
  AdsManager::Instance()->ShowRewardedVideoAd();
  Click();
}

void MainMenu::ShowEarnedCoinsNotice() { ShowNotification(EarnedCoins.Get()); }

void MainMenu::ShowNoAdNotice() { ShowNotification(NoAd.Get()); }
