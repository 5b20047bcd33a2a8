/*
 * Runs two coroutines in a row: the first polls CPManager for the icon document and picks an ad,
 * the second downloads the image and reveals the button. Revealing is the last step, so a failure
 * on the way leaves the button as Start hid it. The pick works directly on the manager's document,
 * so removed entries are gone for other icons too.
 */
#include "crosspromo/cp_icon_ad.h"

#include <utility>

#include "crosspromo/ad_choice.h"
#include "crosspromo/cp_manager.h"
#include "crosspromo/feed_picture.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "platform/render/base/image.h"
#include "platform/ui/widgets.h"

void CPIconAd::Start() {
  if (MyAdBtn) MyAdBtn->SetActive(false);
  StartRoutine(CheckForIconAdCo());
}

platform::Routine CPIconAd::CheckForIconAdCo() {
  platform::WaitUntil loaded{[] {
    // Instance() creates the manager when there is none, so a scene with an icon need not contain
    // one.
    CPManager* manager = CPManager::Instance();
    return manager && manager->IsIconAdXmlLoaded();
  }};
  co_await loaded;
  auto& os = platform::OsServices::Of(GetEngine());
  const auto ad = ChooseAd(CPManager::Instance()->GetIconAdXml(), os.PackageIdentifier(), os.Random(),
                           GetEngine().Log(), {"Cross Promotion Icon Ad Xml File Found But No Ad Node Found", {}});
  if (!ad) co_return;
  AdStoreLink = ad->StoreLink;
  StartRoutine(DownloadIconAdImageCo(ad->ImageLink));
}

// The link is taken by value because the caller's ad is destroyed while this coroutine is still
// waiting.
platform::Routine CPIconAd::DownloadIconAdImageCo(std::string iconadimagelink) {
  const auto request = platform::HttpClient::Of(GetEngine()).GetImage(iconadimagelink);
  // A named wait: g++ 12 destroys the captures of a temporary one in co_await twice.
  platform::WaitUntil finished{[request] { return request->IsDone(); }};
  co_await finished;
  const auto picture = FinishedPicture(*request, GetEngine().Log());
  // The optional is empty when the request failed; the pointer inside it is null when no picture
  // came of it.
  if (!picture || !*picture) co_return;
  auto* image = MyAdBtn ? MyAdBtn->GetComponent<platform::UiImage>() : nullptr;
  auto* button = MyAdBtn ? MyAdBtn->GetComponent<platform::UiButton>() : nullptr;
  if (!image || !button) {
    Log("CPIconAd: MyAdBtn needs a UiImage and a UiButton");
    co_return;
  }
  // One texture name per view: a later download replaces the picture instead of piling up.
  image->sprite = "CPIconAd:" + Object().Path();
  platform::Images(GetEngine()).Put(image->sprite, **picture);
  // The listener tests its Ref first, so a click after this component is gone does nothing.
  button->onClick.AddListener([self = platform::Ref<CPIconAd>(this)] {
    if (self) self->OnAdClick();
  });
  MyAdBtn->SetActive(true);
}

void CPIconAd::OnAdClick() {
  platform::OsServices::Of(GetEngine()).OpenUrl(AdStoreLink);
  if (MyAdBtn) MyAdBtn->SetActive(false);
  Object().SetActive(false);
}
