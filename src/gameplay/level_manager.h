#pragma once
// LevelManager: the level scene's set-up. The scene holds every layout, truck and trailer
// hidden; at creation this turns GameManager's selections (mode, level, truck, trailer, walk
// mode, camera far distance) into what the player sees: the layout and its environment, the
// rig on the level's start markers, the start on foot or in the cab, and the look of the level
// (sky, sun, shadows, trees, terrain and material textures, rain). Afterwards it stays as the
// holder of the level's indices, reward and scene references that the HUD, the coupling and
// the outcome read through Instance().
//
// Materials and skies are components on asset objects; textures are render texture names.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {
class Camera;
class DirectionalLight;
class Material;
class SceneObject;
class SkyMaterial;
class Terrain;
}  // namespace platform

class LevelManager : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  template <std::size_t N>
  using ObjectArray = std::array<ObjectRef, N>;
  using LevelList = ObjectArray<15>;

  static constexpr int kTrucks = 5;
  static constexpr int kTrailers = 3;
  static constexpr int kLevelsPerMode = 15;
  static constexpr int kNoTrailer = 3;  // trailer index of a truck that takes none
  // Created before PlayUI, which reads Instance() in its own creation step.
  static constexpr int kExecutionOrder = -200;

  platform::Ref<platform::DirectionalLight> DirectionalLight;  // its object carries the rain sound
  ObjectRef DriveCanvas;
  ObjectRef FPCanvas;
  ObjectRef DriveMainCamera;
  platform::Ref<platform::Material> RockMat;
  platform::Ref<platform::Material> RoadMat;
  platform::Ref<platform::Material> RoadSidesMat;
  std::string RockSnowTex;
  std::string RockSimpleTex;
  std::string RoadSnowTex;
  std::string RoadSimpleTex;
  std::string RoadSideSnowTex;
  std::string RoadSideSimpleTex;
  platform::Ref<platform::SkyMaterial> GreenSky;
  platform::Ref<platform::SkyMaterial> NightSky;
  platform::Ref<platform::SkyMaterial> SnowSky;
  platform::Ref<platform::SkyMaterial> RainSky;
  ObjectRef SnowTrees;
  ObjectRef GreenTrees;
  ObjectRef RainTrees;
  platform::Ref<platform::Terrain> trn;
  std::vector<std::string> SnowTextures;   // one per terrain layer, in layer order
  std::vector<std::string> GreenTextures;
  ObjectRef HillAndOffroadEnvironment;
  ObjectRef CityEnvironment;
  ObjectRef ParkingEnvironment;
  ObjectRef Road;
  ObjectRef CityTraffic;
  ObjectRef CargoSelectionPanel1;
  ObjectRef CargoSelectionPanel2;
  ObjectRef CargoSelectionPanel3;
  ObjectRef FirstPersonCharacter;
  platform::Ref<platform::Camera> DriveCamera;
  platform::Ref<platform::Camera> FPCamera;
  ObjectRef Arrow;
  ObjectRef OffroadMinimap;
  ObjectRef HillMinimap;
  ObjectRef CityMinimap;
  ObjectArray<kTrucks> Trucks;
  ObjectArray<kTrailers> Trailers;
  // Entry k serves truck index k + 2 (trucks 3, 4 and 5).
  ObjectArray<3> Trailer1AttachPoints;
  ObjectArray<3> Trailer2AttachPoints;
  ObjectArray<3> Trailer3AttachPoints;
  std::vector<ObjectRef> Truck1Cargo;  // by cargo index
  std::vector<ObjectRef> Truck2Cargo;
  std::vector<ObjectRef> Trailer1Cargo;
  std::vector<ObjectRef> Trailer2Cargo;
  std::vector<ObjectRef> Trailer3Cargo;
  LevelList HillLevels;
  LevelList OffroadLevels;
  LevelList CityLevels;
  LevelList ParkingLevels;
  LevelList FPStartPositionOffroadLevels;
  LevelList TruckStartPositionOffroadLevels;
  LevelList TrailerStartPositionOffroadLevels;
  LevelList FPStartPositionHillLevels;
  LevelList TruckStartPositionHillLevels;
  LevelList TrailerStartPositionHillLevels;
  LevelList FPStartPositionCityLevels;
  LevelList TruckStartPositionCityLevels;
  LevelList TrailerStartPositionCityLevels;
  LevelList FPStartPositionParkingLevels;
  LevelList TruckStartPositionParkingLevels;
  LevelList TrailerStartPositionParkingLevels;
  int RewardAmount = 0;
  int SelectedLevel = 0;
  int SelectedTruck = 0;
  int SelectedTrailer = 0;

  // The live level controller, or nullptr outside the level scene.
  static LevelManager* Instance();

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Awake() override;

  // Set-up.
  void SetLevel();
  void SetTruck();
  void SetTrailer();
  void SetTrailerAttachPoint();
  void SetCameraFar();
  void SetFirstPersonCharacter();
  void SetEnvironmentforHillandOffroadmode();
  void SetEnvironmentforCityandParkingMode();
  // The lightning flicker of rainy levels, on scaled time; runs until the scene ends.
  platform::Routine RainEffect();

  // Cargo and guidance.
  void ShowCargoSelectionPanel();
  void SelectCargo(int cargo);
  void SetArrowData();
  void SetRewardAmount(int Reward);

 private:
  static platform::Ref<LevelManager> _instance;
};
