#include "rigs/register_rigs.h"

#include <memory>

#include "platform/engine/engine.h"

namespace rigs {

RigNames GameRigNames() { return RigNames{"Player", "Trailer", "For"}; }

void RegisterRigPrefabs(platform::Engine& engine) {
  const auto file = engine.Options().content_dir / "vehicles" / "rigs.json";
  // Read once per engine, when a scene first asks; a faulty file fails each load that needs it.
  auto catalogue = std::make_shared<std::optional<nlohmann::json>>();
  engine.Prefabs().AddSource("the rig builder (" + file.string() + ")",
                             [file, catalogue](const std::string& name) -> std::optional<nlohmann::json> {
                               if (name.rfind("rigs/", 0) != 0) return std::nullopt;
                               if (!*catalogue) *catalogue = LoadRigCatalogue(file);
                               return BuildRigPrefab(**catalogue, GameRigNames(), name);
                             });
}

}  // namespace rigs
