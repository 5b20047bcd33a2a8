/*
 * Prepares an engine for drawing or for headless runs, with the same component types, image store
 * and input in both cases. Each step first looks for what is there, so calling an installer again
 * returns the system already added.
 */
#include "platform/render/install.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/base/image.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"

namespace platform {

void EnsureRenderComponentsRegistered(Engine& engine) {
  ComponentRegistry& registry = engine.Registry();
  // One type stands for its whole group: if MeshRenderer is found, none of the render components
  // are registered again.
  if (!registry.Find("MeshRenderer")) RegisterRenderComponents(registry);
  if (!registry.Find("UiCanvas")) RegisterUiWidgets(registry);
}

RenderSystem& InstallWindowRenderer(Engine& engine, const WindowOptions& options) {
  EnsureRenderComponentsRegistered(engine);
  Images(engine);
  InputOf(engine);
  // A second call returns the first renderer, and its options are ignored.
  if (auto* existing = engine.GetSystem<RenderSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<RenderSystem>(engine, options));
}

NullRenderSystem& InstallNullRenderer(Engine& engine) {
  EnsureRenderComponentsRegistered(engine);
  Images(engine);
  InputOf(engine);
  if (auto* existing = engine.GetSystem<NullRenderSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<NullRenderSystem>());
}

}  // namespace platform
