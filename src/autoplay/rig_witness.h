#pragma once
// RigWitness: sits on the autoplayed truck and trailer and notes the first contact that ends a
// level — an obstacle hit or water driven into — so a failed level can say what stopped it.
// It changes nothing in the game.
#include <string>

#include "platform/engine/component.h"

class RigWitness : public platform::Component {
 public:
  // "hit the obstacle /Levels/Hill/Hill07/FallenTree2", or empty.
  const std::string& Cause() const { return cause_; }

  void OnCollisionEnter(const platform::ContactEvent& contact) override;
  void OnTriggerEnter(const platform::ContactEvent& contact) override;

 private:
  std::string cause_;
};
