/*
 * Describes the level scene's components to the registry: the type name a scene file uses, the
 * fields it can fill and the methods that can be found by name. RegisterGameplayComponents is the
 * entry point and passes one registry to five local helpers and to the separate functions for the
 * coupling and walk mode. Nothing is created or run here; the chains only hand over strings and
 * member pointers. Each string repeats its member's spelling, but the compiler checks only the
 * pointer, so renaming a member must leave the string alone or go together with a change to the
 * scene files.
 */
#include "gameplay/register_gameplay.h"

#include "gameplay/arrow_follow.h"
#include "gameplay/camera_rotation.h"
#include "gameplay/city_traffic.h"
#include "gameplay/game_play.h"
#include "gameplay/horn.h"
#include "gameplay/indicator_button.h"
#include "gameplay/level_manager.h"
#include "gameplay/look_at.h"
#include "gameplay/patrol.h"
#include "gameplay/walker_caution.h"
#include "gameplay/register_flow.h"
#include "gameplay/play_ui.h"
#include "gameplay/traffic_car.h"
#include "gameplay/register_walk_mode.h"
#include "platform/engine/component_registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"

namespace {

// This is a free function, so a member can be listed only if it is accessible from outside
// LevelManager. The alias L shortens the chain and has no effect on the registered names, which
// come from the strings alone.
void RegisterLevelManager(platform::ComponentRegistry& registry) {
  using L = LevelManager;
  // Start positions come in sets of three, FP, Truck and Trailer, for Offroad, Hill, City and
  // Parking, which makes twelve lines; another environment of the same shape would need three
  // more. The minimap fields cover only Offroad, Hill and City. CityTraffic is a field name here,
  // while RegisterCityTraffic uses the same word as a component name; the two do not clash because
  // a field belongs to the type whose Register call starts its chain. ShowCargoSelectionPanel is
  // also called directly by TrailerAttachPoint::SetTrailerPosition, so its uses are not limited to
  // lookups by name.
  registry.Register<LevelManager>("LevelManager")
      .Field("DirectionalLight", &L::DirectionalLight)
      .Field("DriveCanvas", &L::DriveCanvas)
      .Field("FPCanvas", &L::FPCanvas)
      .Field("DriveMainCamera", &L::DriveMainCamera)
      .Field("RockMat", &L::RockMat)
      .Field("RoadMat", &L::RoadMat)
      .Field("RoadSidesMat", &L::RoadSidesMat)
      .Field("RockSnowTex", &L::RockSnowTex)
      .Field("RockSimpleTex", &L::RockSimpleTex)
      .Field("RoadSnowTex", &L::RoadSnowTex)
      .Field("RoadSimpleTex", &L::RoadSimpleTex)
      .Field("RoadSideSnowTex", &L::RoadSideSnowTex)
      .Field("RoadSideSimpleTex", &L::RoadSideSimpleTex)
      .Field("GreenSky", &L::GreenSky)
      .Field("NightSky", &L::NightSky)
      .Field("SnowSky", &L::SnowSky)
      .Field("RainSky", &L::RainSky)
      .Field("SnowTrees", &L::SnowTrees)
      .Field("GreenTrees", &L::GreenTrees)
      .Field("RainTrees", &L::RainTrees)
      .Field("trn", &L::trn)
      .Field("SnowTextures", &L::SnowTextures)
      .Field("GreenTextures", &L::GreenTextures)
      .Field("HillAndOffroadEnvironment", &L::HillAndOffroadEnvironment)
      .Field("CityEnvironment", &L::CityEnvironment)
      .Field("ParkingEnvironment", &L::ParkingEnvironment)
      .Field("Road", &L::Road)
      .Field("CityTraffic", &L::CityTraffic)
      .Field("CargoSelectionPanel1", &L::CargoSelectionPanel1)
      .Field("CargoSelectionPanel2", &L::CargoSelectionPanel2)
      .Field("CargoSelectionPanel3", &L::CargoSelectionPanel3)
      .Field("FirstPersonCharacter", &L::FirstPersonCharacter)
      .Field("DriveCamera", &L::DriveCamera)
      .Field("FPCamera", &L::FPCamera)
      .Field("Arrow", &L::Arrow)
      .Field("OffroadMinimap", &L::OffroadMinimap)
      .Field("HillMinimap", &L::HillMinimap)
      .Field("CityMinimap", &L::CityMinimap)
      .Field("Trucks", &L::Trucks)
      .Field("Trailers", &L::Trailers)
      .Field("Trailer1AttachPoints", &L::Trailer1AttachPoints)
      .Field("Trailer2AttachPoints", &L::Trailer2AttachPoints)
      .Field("Trailer3AttachPoints", &L::Trailer3AttachPoints)
      .Field("Truck1Cargo", &L::Truck1Cargo)
      .Field("Truck2Cargo", &L::Truck2Cargo)
      .Field("Trailer1Cargo", &L::Trailer1Cargo)
      .Field("Trailer2Cargo", &L::Trailer2Cargo)
      .Field("Trailer3Cargo", &L::Trailer3Cargo)
      .Field("HillLevels", &L::HillLevels)
      .Field("OffroadLevels", &L::OffroadLevels)
      .Field("CityLevels", &L::CityLevels)
      .Field("ParkingLevels", &L::ParkingLevels)
      .Field("FPStartPositionOffroadLevels", &L::FPStartPositionOffroadLevels)
      .Field("TruckStartPositionOffroadLevels", &L::TruckStartPositionOffroadLevels)
      .Field("TrailerStartPositionOffroadLevels", &L::TrailerStartPositionOffroadLevels)
      .Field("FPStartPositionHillLevels", &L::FPStartPositionHillLevels)
      .Field("TruckStartPositionHillLevels", &L::TruckStartPositionHillLevels)
      .Field("TrailerStartPositionHillLevels", &L::TrailerStartPositionHillLevels)
      .Field("FPStartPositionCityLevels", &L::FPStartPositionCityLevels)
      .Field("TruckStartPositionCityLevels", &L::TruckStartPositionCityLevels)
      .Field("TrailerStartPositionCityLevels", &L::TrailerStartPositionCityLevels)
      .Field("FPStartPositionParkingLevels", &L::FPStartPositionParkingLevels)
      .Field("TruckStartPositionParkingLevels", &L::TruckStartPositionParkingLevels)
      .Field("TrailerStartPositionParkingLevels", &L::TrailerStartPositionParkingLevels)
      .Field("RewardAmount", &L::RewardAmount)
      .Field("SelectedLevel", &L::SelectedLevel)
      .Field("SelectedTruck", &L::SelectedTruck)
      .Field("SelectedTrailer", &L::SelectedTrailer)
      .Method("ShowCargoSelectionPanel", &L::ShowCargoSelectionPanel)
      .Method("SelectCargo", &L::SelectCargo)
      .Method("SetArrowData", &L::SetArrowData)
      .Method("SetRewardAmount", &L::SetRewardAmount);
}

// GamePlay is the component through which the coupling code reaches the player's truck, so changes
// to its members also touch TrailerAttachPoint.
void RegisterGamePlay(platform::ComponentRegistry& registry) {
  using G = GamePlay;
  // Some of these fields change during play and are not just designer settings: AttachTrailer sets
  // IsTrailerAttached to true once the trailer has joined the truck. A value stored in the scene
  // is therefore only the starting state. SetBodyCamera is likewise called from C++, at the end of
  // the coupling sequence.
  registry.Register<GamePlay>("GamePlay")
      .Field("DriverCamera", &G::DriverCamera)
      .Field("TopCamera", &G::TopCamera)
      .Field("Headlights", &G::Headlights)
      .Field("Lights", &G::Lights)
      .Field("Rain", &G::Rain)
      .Field("DriveCamera", &G::DriveCamera)
      .Field("ParkingStayTime", &G::ParkingStayTime)
      .Field("totalChildsOfEngineSound", &G::totalChildsOfEngineSound)
      .Field("engineSoundGroup", &G::engineSoundGroup)
      .Field("IsTrailerAttached", &G::IsTrailerAttached)
      .Field("CurrentTpsDistance", &G::CurrentTpsDistance)
      .Field("CurrentTpsHeight", &G::CurrentTpsHeight)
      .Field("BodyCameraTpsDistance", &G::BodyCameraTpsDistance)
      .Field("BodyCameraTpsHeight", &G::BodyCameraTpsHeight)
      .Field("IsEngineOn", &G::IsEngineOn)
      .Field("IsCameraSet", &G::IsCameraSet)
      .Method("StartEngine", &G::StartEngine)
      .Method("SetBodyCamera", &G::SetBodyCamera)
      .Method("SetMainCamera", &G::SetMainCamera);
}

// Besides PlayUI itself, this registers two small components, Horn and IndicatorButton, which have
// their own chains below and share no fields with it.
void RegisterPlayUI(platform::ComponentRegistry& registry) {
  using P = PlayUI;
  // The six controls Gear, Gas, Brake, RightButton, LeftButton and Steering each have a matching
  // PositionInRightControl field, whereas the tilt layouts have a position for Brake only. A
  // control added to the right-hand layout needs both its own line and a position line.
  // LefttIndiGlow is spelled with a double t in the member and in the string, and correcting just
  // the string would break the match with scenes that use it. The method LevelFail shares its name
  // with a component registered by RegisterFlowComponents; they stay apart because this one is
  // looked up on PlayUI.
  registry.Register<PlayUI>("PlayUI")
      .Field("DriveMainCamera", &P::DriveMainCamera)
      .Field("PlayPanel", &P::PlayPanel)
      .Field("PausePanel", &P::PausePanel)
      .Field("TimesUpPanel", &P::TimesUpPanel)
      .Field("LevelFailPanel", &P::LevelFailPanel)
      .Field("LevelCompleteMainPanel", &P::LevelCompleteMainPanel)
      .Field("LevelCompletePanel", &P::LevelCompletePanel)
      .Field("DoubleRewardPanel", &P::DoubleRewardPanel)
      .Field("FeedbackPanel", &P::FeedbackPanel)
      .Field("LoadingCargoPanel", &P::LoadingCargoPanel)
      .Field("AttachTruckPanel", &P::AttachTruckPanel)
      .Field("MobileDrag", &P::MobileDrag)
      .Field("MinimapBG", &P::MinimapBG)
      .Field("MinimapObj", &P::MinimapObj)
      .Field("TimeLeft", &P::TimeLeft)
      .Field("RewardText", &P::RewardText)
      .Field("RewardTextOnRewardPanel", &P::RewardTextOnRewardPanel)
      .Field("DoubleRewardTextOnRewardPanel", &P::DoubleRewardTextOnRewardPanel)
      .Field("time", &P::time)
      .Field("HeadlightsOn", &P::HeadlightsOn)
      .Field("HeadlightsOff", &P::HeadlightsOff)
      .Field("RightIndiGlow", &P::RightIndiGlow)
      .Field("LefttIndiGlow", &P::LefttIndiGlow)
      .Field("Gear", &P::Gear)
      .Field("Gas", &P::Gas)
      .Field("Brake", &P::Brake)
      .Field("RightButton", &P::RightButton)
      .Field("LeftButton", &P::LeftButton)
      .Field("Steering", &P::Steering)
      .Field("GasPositionInRightControl", &P::GasPositionInRightControl)
      .Field("BrakePositionInRightControl", &P::BrakePositionInRightControl)
      .Field("RightButtonPositionInRightControl", &P::RightButtonPositionInRightControl)
      .Field("LeftButtonPositionInRightControl", &P::LeftButtonPositionInRightControl)
      .Field("SteeringPositionInRightControl", &P::SteeringPositionInRightControl)
      .Field("GearPositionInRightControl", &P::GearPositionInRightControl)
      .Field("BrakePositionInTiltLeftControl", &P::BrakePositionInTiltLeftControl)
      .Field("BrakePositionInTiltRightControl", &P::BrakePositionInTiltRightControl)
      .Field("IsMainCameraOn", &P::IsMainCameraOn)
      .Field("IsTopCameraOn", &P::IsTopCameraOn)
      .Field("IsDriverCameraOn", &P::IsDriverCameraOn)
      .Field("IsBodyCameraOn", &P::IsBodyCameraOn)
      .Field("IsHeadlightsOn", &P::IsHeadlightsOn)
      .Field("IsRewardGiven", &P::IsRewardGiven)
      .Field("min", &P::min)
      .Field("sec", &P::sec)
      .Field("NextLevelIndex", &P::NextLevelIndex)
      .Field("StartEngineButton", &P::StartEngineButton)
      .Method("ApplySettings", &P::ApplySettings)
      .Method("StopTimer", &P::StopTimer)
      .Method("OnPauseClick", &P::OnPauseClick)
      .Method("OnResumeClick", &P::OnResumeClick)
      .Method("OnReplay", &P::OnReplay)
      .Method("OnHomeClick", &P::OnHomeClick)
      .Method("OnNextLevel", &P::OnNextLevel)
      .Method("ChangeCamera", &P::ChangeCamera)
      .Method("SetCameraValues", &P::SetCameraValues)
      .Method("OnHeadlightsButtonClick", &P::OnHeadlightsButtonClick)
      .Method("LevelFail", &P::LevelFail)
      .Method("LevelComplete", &P::LevelComplete)
      .Method("ShowFeedbackPanel", &P::ShowFeedbackPanel)
      .Method("RateUs", &P::RateUs)
      .Method("CloseFeedbackPanel", &P::CloseFeedbackPanel)
      .Method("OnDoubleRewardClick", &P::OnDoubleRewardClick)
      .Method("GiveDoubleReward", &P::GiveDoubleReward)
      .Method("OnCloseDoubleRewardPanel", &P::OnCloseDoubleRewardPanel)
      .Method("OnStartEngineClick", &P::OnStartEngineClick)
      .Method("AttachTruckInstruction", &P::AttachTruckInstruction)
      .Method("LoadingCargo", &P::LoadingCargo);
  // Horn has no fields or methods in its chain, so its name is all that a scene can refer to.
  registry.Register<Horn>("Horn");
  // The kind field lets several buttons share this one component type and differ only by the value
  // set on each.
  registry.Register<IndicatorButton>("IndicatorButton")
      .Field("kind", &IndicatorButton::kind)
      .Field("HazardGlow", &IndicatorButton::HazardGlow);
}

// These five types are independent of one another and are grouped only to keep the entry point
// short. Each statement starts a new chain, so a Field call must stay attached to the Register
// call of the type that owns the member.
void RegisterSceneHelpers(platform::ComponentRegistry& registry) {
  // The string "x" must stay exactly as it is, one lower-case letter, even though it says little
  // on its own.
  registry.Register<CameraRotation>("CameraRotation")
      .Field("cameraRotateSpeed", &CameraRotation::cameraRotateSpeed)
      .Field("vehicleRoot", &CameraRotation::vehicleRoot)
      .Field("x", &CameraRotation::x)
      .Field("IsCameraStop", &CameraRotation::IsCameraStop);
  registry.Register<ArrowFollow>("ArrowFollow")
      .Field("PlayerTarget", &ArrowFollow::PlayerTarget)
      .Field("ArrowTarget", &ArrowFollow::ArrowTarget)
      .Field("ArrowLookAtTarget", &ArrowFollow::ArrowLookAtTarget)
      .Field("ArrowHeightFromPlayer", &ArrowFollow::ArrowHeightFromPlayer);
  registry.Register<LookAt>("LookAt").Field("target", &LookAt::target);
  // lookAhead appears again under TrafficCar. The two are separate members of separate types, so
  // changing the value or the name of one leaves the other alone.
  registry.Register<WalkerCaution>("WalkerCaution")
      .Field("lookAhead", &WalkerCaution::lookAhead)
      .Field("IsWaiting", &WalkerCaution::IsWaiting);
  // All three members are exposed, destPoint and agent as well as the list of points, so a scene
  // can preset each of them.
  registry.Register<Patrol>("Patrol")
      .Field("points", &Patrol::points)
      .Field("destPoint", &Patrol::destPoint)
      .Field("agent", &Patrol::agent);
}

// CityTraffic and TrafficCar are registered separately: the first exposes only Cars, and the
// driving settings belong to each TrafficCar.
void RegisterCityTraffic(platform::ComponentRegistry& registry) {
  registry.Register<CityTraffic>("CityTraffic").Field("Cars", &CityTraffic::Cars);
  // Only the settings are listed. The car's private state, such as its measured loop and current
  // speed, is rebuilt by TrafficCar::Start and has no scene name. Start reads loop and
  // startDistance once, so changing them later does not move the car, while the other eight are
  // read again as it drives. startDistance may exceed the loop: 250 on a 100 m loop is wrapped and
  // begins at 50 m.
  registry.Register<TrafficCar>("TrafficCar")
      .Field("loop", &TrafficCar::loop)
      .Field("startDistance", &TrafficCar::startDistance)
      .Field("speed", &TrafficCar::speed)
      .Field("acceleration", &TrafficCar::acceleration)
      .Field("braking", &TrafficCar::braking)
      .Field("cornerGrip", &TrafficCar::cornerGrip)
      .Field("lookAhead", &TrafficCar::lookAhead)
      .Field("stopGap", &TrafficCar::stopGap)
      .Field("length", &TrafficCar::length)
      .Field("width", &TrafficCar::width);
}

}  // namespace

// A component type that is not reached from this function, directly or through a helper, is not
// registered by it, so a new type needs a line in one of the helpers or a new call here. The calls
// pass no results to one another, and no type name occurs twice among them.
void RegisterGameplayComponents(platform::ComponentRegistry& registry) {
  RegisterLevelManager(registry);
  RegisterGamePlay(registry);
  // The coupling types are registered by a function of their own, as are the walk mode's below,
  // which keeps their headers out of this file.
  RegisterFlowComponents(registry);
  RegisterPlayUI(registry);
  RegisterSceneHelpers(registry);
  RegisterCityTraffic(registry);
  RegisterWalkModeComponents(registry);
}
