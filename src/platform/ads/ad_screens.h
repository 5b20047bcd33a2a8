#pragma once
// The SDK's own UI objects: banner strips and full-screen ad overlays, built from the engine's
// UI widgets under the root "AdSdk", which is kept across scene loads:
//   /AdSdk/Banners                 canvas (banner sort order) with one strip per banner view
//   /AdSdk/Interstitial Ad         canvas (overlay sort order): Background, Title, Detail,
//   /AdSdk/Rewarded Video Ad         Status, Close and Learn More buttons
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class Engine;
class SceneObject;
class UiButton;
class UiText;
struct AdsOptions;

namespace detail {

struct FullScreenParts {
  Ref<SceneObject> root;
  Ref<UiButton> close;
  Ref<UiButton> learn_more;
  Ref<UiText> status;
};

class AdScreens {
 public:
  AdScreens(Engine& engine, const AdsOptions& options) : engine_(engine), options_(options) {}
  AdScreens(const AdScreens&) = delete;
  AdScreens& operator=(const AdScreens&) = delete;
  ~AdScreens();

  // A strip for a banner view, inactive until shown. size_px is in reference-canvas pixels.
  Ref<SceneObject> MakeBannerStrip(const std::string& ad_unit_id, const AdSize& size, Vec2 size_px,
                                   AdPosition position);
  FullScreenParts MakeFullScreen(const std::string& name, const std::string& title, const std::string& detail);
  void Remove(const Ref<SceneObject>& object);

 private:
  SceneObject& Root();
  SceneObject& BannerCanvas();

  Engine& engine_;
  const AdsOptions& options_;
  Ref<SceneObject> root_;
  Ref<SceneObject> banner_canvas_;
};

}  // namespace detail
}  // namespace platform
