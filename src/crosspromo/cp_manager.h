#pragma once
// CPManager: downloads the two cross-promotion documents once per run, keeps the icon
// document for the icon views, and for the pop-up picks one ad, remembers its store link and
// downloads its picture. Views poll its readiness flags. A singleton that survives scene
// loads; a copy brought by a later scene destroys itself and never downloads.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/render/base/image.h"
#include "platform/net/xml.h"

namespace platform {
class HttpRequest;
}

class CPManager : public platform::Component {
 public:
  static constexpr std::string_view kIconAdXmlPath = "/cp/xmls/googleiconadcp.xml";
  static constexpr std::string_view kPopUpAdXmlPath = "/cp/xmls/googlepopupadcp.xml";

  std::string IconAdXmlFileLink;
  bool IsIconXmlLoaded = false;
  platform::XmlDocument IconAdXml;
  std::string PopUpAdXmlFileLink;
  bool IsPopUpAdReadyToDisplay = false;
  bool IsPopUpXmlLoaded = false;
  std::shared_ptr<const platform::Image> PopUpAdTexture;
  std::string PopUpAdStoreLink;
  platform::XmlDocument PopUpAdXml;

  CPManager();

  // The live manager; creates an object "CPManager" with one if there is none.
  static CPManager* Instance();

  bool IsIconAdXmlLoaded() const { return IsIconXmlLoaded; }
  platform::XmlDocument& GetIconAdXml() { return IconAdXml; }
  bool IsPopUpAdReady() const { return IsPopUpAdReadyToDisplay; }
  const std::shared_ptr<const platform::Image>& GetPopUpAdImage() const { return PopUpAdTexture; }
  const std::string& GetPopUpAdStoreLink() const { return PopUpAdStoreLink; }

  // Picks a pop-up ad anew and starts downloading its picture.
  void LoadPopUpAd();

  void Awake() override;
  void Start() override;

 private:
  static platform::Ref<CPManager> instance;

  void SetLinks();
  void DownloadXmls();
  // False when the build setting crossPromoHost is empty: the feed is off.
  bool FeedConfigured() const;
  platform::Routine LoadIconAdXmlCo();
  platform::Routine LoadPopUpAdXmlCo();
  platform::Routine DownloadPopUpAdImageCo(std::string fullscreenadimagelink);
  // Steps shared by both document downloads; true when the document was parsed.
  bool ReadDownloadedXml(const platform::HttpRequest& request, platform::XmlDocument& document);
};
