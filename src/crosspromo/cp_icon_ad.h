#pragma once
// CPIconAd: a small icon button advertising one game from the icon document. It waits for
// the document, picks an ad, downloads its icon and shows the button; a click opens the
// game's store page and the icon is gone for this scene.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class CPIconAd : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> MyAdBtn;  // carries a UiImage and a UiButton
  std::string AdStoreLink;

  void Start() override;
  void OnAdClick();

 private:
  platform::Routine CheckForIconAdCo();
  platform::Routine DownloadIconAdImageCo(std::string iconadimagelink);
};
