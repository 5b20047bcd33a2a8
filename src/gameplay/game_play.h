#pragma once
// GamePlay: on every truck model of the level scene. The truck that level set-up shows becomes
// the player truck: its component is Instance() from the moment the truck is first activated.
// It owns the truck's cameras, lights and rain, its engine sounds, the engine start and the
// chase camera's body view; the contact rules and the coupling change its flags.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class ChaseCamera;
class SceneObject;
}  // namespace platform

class GamePlay : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;

  ObjectRef DriverCamera;  // carries a Camera
  ObjectRef TopCamera;     // carries a Camera
  ObjectRef Headlights;
  ObjectRef Lights;
  ObjectRef Rain;          // travels with the truck
  platform::Ref<platform::ChaseCamera> DriveCamera;
  int ParkingStayTime = 0;  // stay reports counted in the parking zone
  int totalChildsOfEngineSound = 0;
  ObjectRef engineSoundGroup;  // the child "All Audio Sources"
  bool IsTrailerAttached = false;
  float CurrentTpsDistance = 0.0f;  // chase values saved on entering the body view
  float CurrentTpsHeight = 0.0f;
  float BodyCameraTpsDistance = 0.0f;
  float BodyCameraTpsHeight = 0.0f;
  bool IsEngineOn = false;
  bool IsCameraSet = false;  // true: engine start leaves the chase camera's target alone

  // The player truck's component, or nullptr before set-up has shown a truck.
  static GamePlay* Instance();

  void Awake() override;
  void Start() override;
  // While the cargo is loaded (its panel covers the pedals, the ad may play) the truck stands on
  // its parking brake, so it cannot roll away on a slope.
  void Update() override;

  void SetEngineSoundVolume();
  void StartEngine();
  void SetBodyCamera();
  void SetMainCamera();

  // The level's contact rules (game_play_contacts.cpp): obstacles, rock slides, water, gates
  // and the parking zone.
  void OnCollisionEnter(const platform::ContactEvent& contact) override;
  void OnTriggerEnter(const platform::ContactEvent& contact) override;
  void OnTriggerStay(const platform::ContactEvent& contact) override;
  void OnTriggerExit(const platform::ContactEvent& contact) override;

 private:
  static platform::Ref<GamePlay> _instance;
};
