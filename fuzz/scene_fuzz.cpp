// Scene files come from content/ and may be edited by hand: any text must give a scene or a
// SceneError, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/render_components.h"
#include "platform/ui/widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<platform::Engine> engine = [] {
    auto e = std::make_unique<platform::Engine>(platform::EngineOptions{});
    platform::RegisterUiWidgets(e->Registry());
    platform::RegisterRenderComponents(e->Registry());
    platform::RegisterAnimationComponents(e->Registry());
    return e;
  }();
  try {
    auto roots = platform::ReadSceneJson(*engine, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const platform::SceneError&) {
  }
  return 0;
}
