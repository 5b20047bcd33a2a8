/*
 * Fetches both feed documents and carries the pop-up one through to a picture. Start schedules
 * DownloadXmls, which launches two independent coroutines: the icon one ends by raising its flag,
 * the pop-up one goes on through LoadPopUpAd to the picture download. LoadPopUpAd can be called
 * again later and draws from the document already parsed, without another fetch. Each flag is
 * raised only once its data is in place, and nothing here lowers it.
 */
#include "crosspromo/cp_manager.h"

#include <utility>

#include "crosspromo/ad_choice.h"
#include "crosspromo/feed_picture.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"

namespace {

// The feed lives on the cross-promotion host, always over https.
std::string CrossPromoAddress(std::string_view path) {
  platform::Engine* engine = platform::Engine::Current();
  // The constructor can run with no current engine; the links then stay empty until Start calls
  // SetLinks again.
  if (!engine) return {};
  const std::string host = platform::OsServices::Of(*engine).Settings().Get("crossPromoHost");
  return host.empty() ? std::string() : "https://" + host + std::string(path);
}

}  // namespace

platform::Ref<CPManager> CPManager::instance;

CPManager::CPManager() { SetLinks(); }

CPManager* CPManager::Instance() {
  if (!instance) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // The new component is not taken from this call but read back from instance, which its Awake
    // sets, so this depends on Awake having run by the time AddComponent returns.
    engine->CreateObject("CPManager").AddComponent<CPManager>();
  }
  return instance.Get();
}

void CPManager::SetLinks() {
  IconAdXmlFileLink = CrossPromoAddress(kIconAdXmlPath);
  PopUpAdXmlFileLink = CrossPromoAddress(kPopUpAdXmlPath);
}

void CPManager::Awake() {
  if (instance && instance.Get() != this) {
    // Destroys the whole object, so other components placed beside a duplicate go with it.
    GetEngine().Destroy(Object());
    return;
  }
  instance = this;
  GetEngine().KeepAcrossSceneLoads(Object());
}

void CPManager::Start() {
  SetLinks();
  // A build without a feed host (a distribution's, say) fetches nothing at all.
  if (!FeedConfigured()) {
    Log("Cross Promotion Off: no crossPromoHost, nothing is fetched");
    return;
  }
  Invoke([this] { DownloadXmls(); }, 2.0);
}

bool CPManager::FeedConfigured() const {
  return !platform::OsServices::Of(GetEngine()).Settings().Get("crossPromoHost").empty();
}

void CPManager::DownloadXmls() {
  if (!FeedConfigured()) return;
  IconAdXml = platform::XmlDocument();
  PopUpAdXml = platform::XmlDocument();
  StartRoutine(LoadIconAdXmlCo());
  StartRoutine(LoadPopUpAdXmlCo());
}

// The checks go from transport to content, so each kind of failure logs its own reason: request
// error, unfinished result, empty body, then a parse error with the address. The callers raise
// their loaded flag only on true.
bool CPManager::ReadDownloadedXml(const platform::HttpRequest& request, platform::XmlDocument& document) {
  if (request.IsNetworkError() || request.IsHttpError()) {
    Log(request.Error());
    return false;
  }
  if (request.Result() != platform::HttpResult::Success) {
    Log("Not Downloaded Yet");
    return false;
  }
  if (request.Body().empty()) {
    Log("Xml Is Empty");
    return false;
  }
  std::string error;
  if (!document.Parse(request.Body(), &error)) {
    Log("Cross Promotion Xml Not Parsed: " + request.Url() + ": " + error);
    return false;
  }
  return true;
}

platform::Routine CPManager::LoadIconAdXmlCo() {
  const auto request = platform::HttpClient::Of(GetEngine()).Get(IconAdXmlFileLink);
  // A named wait: g++ 12 destroys the captures of a temporary one in co_await twice.
  platform::WaitUntil finished{[request] { return request->IsDone(); }};
  co_await finished;
  // Icon views use the document as soon as they see this flag, so it must not go up before the
  // parse has succeeded.
  if (ReadDownloadedXml(*request, IconAdXml)) IsIconXmlLoaded = true;
}

platform::Routine CPManager::LoadPopUpAdXmlCo() {
  const auto request = platform::HttpClient::Of(GetEngine()).Get(PopUpAdXmlFileLink);
  platform::WaitUntil finished{[request] { return request->IsDone(); }};
  co_await finished;
  if (!ReadDownloadedXml(*request, PopUpAdXml)) co_return;
  IsPopUpXmlLoaded = true;
  // The first pick follows straight on the parse; later ones come through the same method when a
  // pop-up is dismissed.
  LoadPopUpAd();
}

void CPManager::LoadPopUpAd() {
  // A caller may ask before the document has arrived; there is nothing to pick from then, so the
  // call does nothing.
  if (!IsPopUpXmlLoaded) return;
  auto& os = platform::OsServices::Of(GetEngine());
  const auto ad = ChooseAd(PopUpAdXml, os.PackageIdentifier(), os.Random(), GetEngine().Log(),
                           {"Cross Promotion Full Screen Ad Xml File Found But No Ad Node Found",
                            "Cross Promotion Full Screen Ad Xml File Found But No Ad Node Found. Either Xml Is "
                            "Empty Or Emptied becuase of same game vs ad game"});
  if (!ad) return;
  PopUpAdStoreLink = ad->StoreLink;
  StartRoutine(DownloadPopUpAdImageCo(ad->ImageLink));
}

platform::Routine CPManager::DownloadPopUpAdImageCo(std::string fullscreenadimagelink) {
  const auto request = platform::HttpClient::Of(GetEngine()).GetImage(fullscreenadimagelink);
  platform::WaitUntil finished{[request] { return request->IsDone(); }};
  co_await finished;
  const auto picture = FinishedPicture(*request, GetEngine().Log());
  if (!picture) co_return;
  // A picture that does not decode leaves the pop-up without one, even if it was ready before.
  PopUpAdTexture = *picture;
  // Once raised, this stays up even if a later picture is null, so a view has to test the picture
  // as well as the flag.
  if (PopUpAdTexture) IsPopUpAdReadyToDisplay = true;
}
