#pragma once
// The settings panel's DISPLAY and SOUND page: fullscreen, vsync, the frame cap, the frame-rate
// display, the music and effects volumes and the chase camera's field of view. Each change is
// stored at once (src/core/preference_keys.h) and the window follows it at once.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class ComponentRegistry;
class SceneObject;
class UiSlider;
class UiText;
}  // namespace platform

class DesktopSettingsPanel : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  ObjectRef FullscreenTick;
  ObjectRef VSyncTick;
  ObjectRef FrameRateTick;
  std::vector<ObjectRef> FrameCapGlows;  // none, 30, 60, 120
  platform::Ref<platform::UiSlider> MusicSlider;
  platform::Ref<platform::UiSlider> EffectsSlider;
  platform::Ref<platform::UiSlider> FieldOfViewSlider;
  platform::Ref<platform::UiText> FieldOfViewText;

  void Start() override;
  void Update() override;  // F11 and F3 change the window behind the panel's back

  void SetFullscreen();
  void SetVSync();
  void SetFrameRateDisplay();
  void SetFrameCap(int cap);  // 0 none, 30, 60, 120; anything else only clicks
  void OnMusicVolumeChange();
  void OnEffectsVolumeChange();
  void OnFieldOfViewChange();

 private:
  void Show();
  void Click();
};

void RegisterDesktopSettingsPanel(platform::ComponentRegistry& registry);
