#pragma once
// Trailer: on each trailer's root, naming the joint that couples it. The shown trailer is
// Instance() from its creation.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class ConfigurableJoint;
}  // namespace platform

class Trailer : public platform::Component {
 public:
  platform::Ref<platform::ConfigurableJoint> trailerJoint;

  // The shown trailer, or nullptr when the rig has none.
  static Trailer* Instance();

  void Awake() override;

 private:
  static platform::Ref<Trailer> _instance;
};
