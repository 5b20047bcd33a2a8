/*
 * Plays one level to its end through the on-screen controls, as a state machine moved on by Step.
 * Arrive collects the scene's objects and picks the first stage; the stage methods do one Step's
 * work and call Enter to pass on, from walking and the engine through trailer, cargo and loading
 * to route and parking. Before that work, Ended looks for the game's result panels and CloseAds
 * for an ad. A control that cannot be used leaves its reason in blocked_, and Step ends the run if
 * that lasts. Finish fills report_ once, after which Step does nothing.
 */
#include "autoplay/level_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/rig_witness.h"
#include "core/game_manager.h"
#include "gameplay/first_person.h"
#include "gameplay/game_play.h"
#include "gameplay/level_fail.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "gameplay/trailer_attach.h"
#include "gameplay/traffic_car.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr double kBlockedSeconds = 10.0;   // a control out of reach this long: the run is broken
constexpr double kPanelSeconds = 15.0;     // for a panel the flow promises to show
constexpr double kCouplingSeconds = 120.0;
constexpr double kParkSeconds = 15.0;      // standing at the route's end without completing
constexpr double kAdDelay = 0.5;           // real seconds a player takes to find the ad's close button
constexpr double kTapInterval = 0.5;       // between tries of a button that has not reacted
constexpr float kTrackStep = 2.0f;         // m between samples of the path driven
constexpr float kGateMargin = 3.0f;        // m of clearance to a closed gate's boom
constexpr float kGateBrake = 0.8f;         // m/s^2 the approach to a closed gate plans with
constexpr float kGateReach = 60.0f;        // m ahead that a closed gate is looked for
constexpr float kCargoDrop = 0.4f;         // m a piece may sink on its carrier before it is off the bed
constexpr float kCargoWide = 2.0f;         // m a piece may slide beyond where the load stood
constexpr float kFrontOverhang = 2.0f;     // m of truck ahead of the steered axle
constexpr float kRigHalfWidth = 1.3f;      // m, the widest trailer's half and a hair
constexpr float kParkBrake = 0.3f;         // of the pedal, coming to a stop in the zone
constexpr float kStoppedKmh = 1.0f;
constexpr double kFaceOffSeconds = 4.0;    // waiting on each other this long, the rig gives way
constexpr double kBackOffSeconds = 3.0;    // and backs off for so long
constexpr float kBackOffThrottle = 0.3f;

bool Shown(const platform::Ref<SceneObject>& object) { return object && object->ActiveInHierarchy(); }

// Goes depth first and tests the root itself too, so a tagged root is part of the result.
void CollectTagged(SceneObject& root, std::string_view tag, std::vector<platform::Ref<SceneObject>>& out) {
  if (root.CompareTag(tag)) out.emplace_back(&root);
  for (SceneObject* child : root.Children()) CollectTagged(*child, tag, out);
}

// Null for None, which Arrive treats as a level that is not ready yet.
const LevelManager::LevelList* LayoutsOf(const LevelManager& level, LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return &level.HillLevels;
    case LevelMode::Offroad: return &level.OffroadLevels;
    case LevelMode::City: return &level.CityLevels;
    case LevelMode::Parking: return &level.ParkingLevels;
    case LevelMode::None: break;
  }
  return nullptr;
}

const char* ModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return "Hill";
    case LevelMode::Offroad: return "Offroad";
    case LevelMode::City: return "City";
    case LevelMode::Parking: return "Parking";
    case LevelMode::None: break;
  }
  return "No mode";
}

// The direction along the ground, at length 1. A vector with almost no horizontal part gives +z,
// which avoids dividing by zero.
Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : Vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

LevelRun::LevelRun(platform::Engine& engine, Options options)
    : engine_(engine), options_(options), hands_(engine), traffic_(engine) {
  // The limit on waiting for the level and the walking time both count from here.
  scene_start_ = Now();
}

// Releases the controls, then takes back the pilot and witness components Arrive added. Their
// references are tested first, as the objects may have gone with the scene.
LevelRun::~LevelRun() {
  hands_.LetGo();
  if (auto* pilot = pilot_.Get()) engine_.Destroy(*pilot);
  for (auto& w : witnesses_)
    if (w) engine_.Destroy(*w);
}

double LevelRun::Now() const { return engine_.Time().Time(); }

SceneObject* LevelRun::Truck() const { return truck_ ? &truck_->Object() : nullptr; }

// Starts a stage with fresh clocks. The best progress drops far below any real value because
// stages measure different things: Walk counts a negative distance and DriveRoute the way along
// the route, so a value carried over would mislead Headway.
void LevelRun::Enter(Stage stage) {
  stage_ = stage;
  stage_start_ = Now();
  best_time_ = Now();
  best_progress_ = -1e9f;
  blocked_.clear();
  blocked_since_ = -1.0;
}

std::string LevelRun::StageName() const {
  switch (stage_) {
    case Stage::Arriving: return "waiting for the level";
    case Stage::Walking: return "walking to the truck";
    case Stage::StartingEngine: return "starting the engine";
    case Stage::Coupling: return "coupling the trailer";
    case Stage::ChoosingCargo: return "choosing the cargo";
    case Stage::Loading: return "loading the cargo";
    case Stage::Driving: {
      const auto* pilot = pilot_.Get();
      char text[64];
      std::snprintf(text, sizeof text, "driving the route (point %zu of %zu)", pilot ? pilot->Segment() + 1 : 0,
                    route_.size());
      return text;
    }
    case Stage::Parking: return "parking";
  }
  return "?";
}

void LevelRun::Finish(AutoplayReport::Outcome outcome, std::string cause) {
  // The first ending stands. One Step can call Finish twice, for instance when Headway gives up
  // and the blocked control then runs over its own limit.
  if (report_) return;
  AutoplayReport& r = report_.emplace();
  r.outcome = outcome;
  r.cause = std::move(cause);
  r.stage = StageName();
  if (SceneObject* truck = Truck()) r.where = truck->WorldPosition();
  if (const auto* truck = truck_.Get()) r.speed_kmh = truck->SpeedKmh();
  // If the engine never ran, all the time so far counts as walking and the level time is 0.
  r.walk_seconds = (engine_start_ >= 0 ? engine_start_ : Now()) - scene_start_;
  r.walked = walked_;
  r.level_seconds = engine_start_ >= 0 ? Now() - engine_start_ : 0.0;
  // Level, limit and rig come from GameManager and not from the scene's objects, so a run that
  // ends before Arrive has succeeded can still name them.
  if (const GameManager* game = GameManager::Instance()) {
    const LevelMode mode = ActiveMode(*game);
    if (auto item = SelectedLevelOf(*game)) {
      char name[32];
      std::snprintf(name, sizeof name, "%s %02d", ModeName(mode), item->Id);
      r.level = name;
      r.time_limit = item->TimeSeconds;
    }
    if (game->SelectedTruck) {
      r.rig = game->SelectedTruck->Name;
      if (game->SelectedTruck->Id >= 3 && game->SelectedTrailer) r.rig += " + " + game->SelectedTrailer->Name;
    }
  }
  // Reward and cargo are filled only as far as the run got: the pieces are noted when loading
  // ends, so an earlier ending names no cargo.
  if (const LevelManager* level = level_.Get()) r.reward = level->RewardAmount;
  if (cargo_index_ >= 0 && !cargo_.empty() && cargo_.front().piece && cargo_.front().piece->Parent())
    r.cargo = cargo_.front().piece->Parent()->Name();
  hands_.LetGo();
}

void LevelRun::Step() {
  if (report_) return;
  hands_.BeginFrame();
  if (stage_ == Stage::Arriving) {
    // A false return means try again on the next Step, until kPanelSeconds have passed. After a
    // true one, this same Step carries on below.
    if (!Arrive()) {
      if (Now() - scene_start_ > kPanelSeconds) Finish(AutoplayReport::Outcome::Broken, "no level scene to play");
      return;
    }
  }
  // Must come before the stage work: it ends the run when the HUD, player or truck has gone, and
  // the stage methods use them without testing again.
  if (Ended()) return;
  CloseAds();
  Track();
  // Runs ahead of the stages because DriveRoute asks traffic_ for a speed limit and for the car in
  // the way.
  traffic_.Look();
  switch (stage_) {
    // Reached when Arrive found no layout: the report is filled, but no stage was entered.
    case Stage::Arriving: break;
    case Stage::Walking: Walk(); break;
    case Stage::StartingEngine: StartEngine(); break;
    case Stage::Coupling: Couple(); break;
    case Stage::ChoosingCargo: ChooseCargo(); break;
    case Stage::Loading: Load(); break;
    case Stage::Driving: DriveRoute(); break;
    case Stage::Parking: Park(); break;
  }
  if (!blocked_.empty()) {
    // A negative value means not blocked. A control blocked from 12.0 s on ends the run just after
    // 22.0 s, and a single Step without trouble starts the count anew.
    if (blocked_since_ < 0) blocked_since_ = Now();
    if (Now() - blocked_since_ > kBlockedSeconds) Finish(AutoplayReport::Outcome::Broken, blocked_);
  } else {
    blocked_since_ = -1.0;
  }
}

// ---- set-up ----------------------------------------------------------------------------------

bool LevelRun::Arrive() {
  // Everything that can return false is tested before a member is set, so a failed try leaves no
  // half-filled state for the next one.
  LevelManager* level = LevelManager::Instance();
  PlayUI* hud = PlayUI::Instance();
  GamePlay* player = GamePlay::Instance();
  const GameManager* game = GameManager::Instance();
  if (!level || !hud || !player || !game) return false;
  auto* truck = player->Object().GetComponent<platform::VehicleController>();
  const auto* layouts = LayoutsOf(*level, ActiveMode(*game));
  if (!truck || !layouts || level->SelectedLevel < 0 || level->SelectedLevel >= LevelManager::kLevelsPerMode) return false;
  level_ = level;
  hud_ = hud;
  player_ = player;
  truck_ = truck;
  layout_ = (*layouts)[static_cast<std::size_t>(level->SelectedLevel)];
  if (!layout_) {
    Finish(AutoplayReport::Outcome::Broken, "the level has no layout");
    return true;
  }
  // The children's order is the driving order. A layout without "Route" leaves route_ empty, which
  // the size test at the end catches.
  if (SceneObject* route = layout_->FindChild("Route"))
    for (SceneObject* point : route->Children()) route_.push_back(point->WorldPosition());
  CollectTagged(*layout_, "Gate", gates_);
  for (LevelFail* fail : engine_.FindObjectsOfType<LevelFail>(true)) level_fails_.emplace_back(fail);

  // The pilot works out the driving, but its wishes reach the truck through driver_ and the HUD's
  // controls, as a player's would.
  auto& pilot = truck->Object().AddComponent<platform::Autopilot>();
  pilot.SetHandsOff(true);
  pilot_ = &pilot;
  // The truck's witness goes in first and the trailer's second; Ended asks them in that order for
  // the cause of a failure.
  witnesses_.emplace_back(&truck->Object().AddComponent<RigWitness>());
  if (level->SelectedTrailer >= 0 && level->SelectedTrailer < LevelManager::kTrailers) {
    trailer_ = level->Trailers[static_cast<std::size_t>(level->SelectedTrailer)];
    // The attach points are chosen by trailer first, then by truck.
    const LevelManager::ObjectArray<3>* points[] = {&level->Trailer1AttachPoints, &level->Trailer2AttachPoints,
                                                    &level->Trailer3AttachPoints};
    // SelectedTruck counts from 0, so the trucks with index 2 to 4 take points 0 to 2: Truck4 has
    // index 3 and uses point 1. A lower index gives a negative k, so no point is set and
    // StartEngine skips the coupling.
    const int k = level->SelectedTruck - 2;
    if (k >= 0 && k < 3) trailer_point_ = (*points[level->SelectedTrailer])[static_cast<std::size_t>(k)];
    if (auto* attach = truck->Object().GetComponentInChildren<TrailerAttach>(true)) coupling_ = &attach->Object();
    if (trailer_) witnesses_.emplace_back(&trailer_->AddComponent<RigWitness>());
  }
  driver_ = std::make_unique<HudDriver>(hands_, *hud, *truck);
  walked_ = Shown(level->FirstPersonCharacter);
  Enter(walked_ ? Stage::Walking : Stage::StartingEngine);
  // A single point makes no stretch to drive.
  if (route_.size() < 2) Finish(AutoplayReport::Outcome::Broken, "the level has no route");
  return true;
}

// ---- the ending ------------------------------------------------------------------------------

bool LevelRun::Ended() {
  // The references go empty when their objects are destroyed, so a scene change shows here even
  // before the scene's name is compared.
  PlayUI* hud = hud_.Get();
  if (!hud || !player_ || !truck_ || engine_.ActiveSceneName() != "GamePlay") {
    Finish(AutoplayReport::Outcome::Broken, "the level scene went away");
    return true;
  }
  // Set at the first Step that finds the engine on and kept from then on; the level time is
  // counted from it.
  if (engine_start_ < 0 && player_->IsEngineOn) engine_start_ = Now();
  // The first fallen load is remembered as soon as it is seen, since the fail panel that needs the
  // cause may open on a later Step.
  if (cargo_cause_.empty())
    for (const auto& fail : level_fails_)
      if (fail && fail->IsAdShow) cargo_cause_ = "a load fell onto " + fail->Object().Path();
  // The completion panel is looked at first, so it wins if another result panel shows as well;
  // CheckCargo then decides whether the completion counts.
  if (Shown(hud->LevelCompleteMainPanel)) {
    CheckCargo();
    return true;
  }
  if (Shown(hud->TimesUpPanel)) {
    Finish(AutoplayReport::Outcome::TimesUp, "the time ran out");
    return true;
  }
  if (Shown(hud->LevelFailPanel)) {
    // A fallen load outranks what the witnesses saw; among them, the first with a cause gives the
    // text.
    std::string cause = cargo_cause_;
    for (auto& w : witnesses_)
      if (cause.empty() && w && !w->Cause().empty()) cause = w->Cause();
    Finish(AutoplayReport::Outcome::Failed, cause.empty() ? "the level failed" : cause);
    return true;
  }
  return false;
}

void LevelRun::CheckCargo() {
  // A load may slide about on its bed; it is lost once it is off it: below the bed, or wide of
  // where the whole load stood.
  platform::Vec3 low(1e9f), high(-1e9f);
  // The bounds cover where all the pieces sat, in the carrier's own frame. If none were noted, the
  // second loop has nothing to test and the level counts as completed.
  for (const CargoPiece& c : cargo_) {
    low = glm::min(low, c.seat);
    high = glm::max(high, c.seat);
  }
  for (const CargoPiece& c : cargo_) {
    if (!c.piece || !c.carrier) continue;
    // In the carrier's frame the truck's own travel and turning drop out, leaving only how far the
    // piece has moved on the bed.
    const Vec3 now = c.carrier->InverseTransformPoint(c.piece->WorldPosition());
    // Height is compared with the piece's own seat, the sides with the whole load: a piece seated
    // at 1.2 is lost under 0.8, and seats from -0.8 to 0.8 in x allow -2.8 to 2.8.
    const bool below = now.y < c.seat.y - kCargoDrop;
    const bool wide = now.x < low.x - kCargoWide || now.x > high.x + kCargoWide || now.z < low.z - kCargoWide ||
                      now.z > high.z + kCargoWide;
    if (below || wide) {
      Finish(AutoplayReport::Outcome::Failed, "cargo lost: " + c.piece->Path() + " came off its bed");
      return;
    }
  }
  Finish(AutoplayReport::Outcome::Completed, "");
}

// ---- on the way ------------------------------------------------------------------------------

void LevelRun::CloseAds() {
  SceneObject* close = engine_.FindByPath("/AdSdk/Interstitial Ad/Close");
  if (!close || !close->ActiveInHierarchy()) {
    // Forgotten once the button is gone, so the next ad gets its full delay again.
    ad_seen_ = -1.0;
    return;
  }
  // Real time, unlike the rest of the run, so the delay does not depend on the game's clock moving
  // while an ad is up.
  const double real = engine_.Time().RealTime();
  if (ad_seen_ < 0) ad_seen_ = real;
  if (real - ad_seen_ >= kAdDelay) hands_.Tap(*close);
}

void LevelRun::Track() {
  SceneObject* truck = Truck();
  if (!truck) return;
  const Vec3 p = truck->WorldPosition();
  // Sampled by distance and not by time, so a truck standing still adds no points.
  if (driven_.empty() || glm::distance(driven_.back(), p) >= kTrackStep) driven_.push_back(p);
}

bool LevelRun::Headway(float progress) {
  // Progress counts only when it beats the best by more than 1. With a best of 40, 40.8 leaves the
  // clock running and 41.2 restarts it. Slow creeping still adds up, because the best stays put
  // until then, while going back and covering the same ground again does not count.
  if (progress > best_progress_ + 1.0f) {
    best_progress_ = progress;
    best_time_ = Now();
  }
  if (Now() - best_time_ <= options_.stuck_seconds) return true;
  char text[96];
  std::snprintf(text, sizeof text, "no headway for %.0f s", options_.stuck_seconds);
  Finish(AutoplayReport::Outcome::Stuck, text);
  return false;
}

// The highest speed in km/h that still lets the truck stop at a closed gate. Negative means no
// gate limits it, and 0 means stand.
float LevelRun::GateCap() const {
  const auto* truck = truck_.Get();
  if (!truck) return -1.0f;
  const SceneObject& o = truck->Object();
  const Vec3 heading = Flat(o.Forward());
  // The heading turned a quarter on the ground: a heading along +z gives a side along +x.
  const Vec3 side(heading.z, 0.0f, -heading.x);
  // Measured from the truck's nose, found from the rear axle by adding the wheelbase and the
  // overhang.
  const Vec3 front = o.TransformPoint(truck->RearAxleLocal() + Vec3(0.0f, 0.0f, truck->Wheelbase() + kFrontOverhang));
  float cap = -1.0f;
  for (const auto& gate : gates_) {
    if (!Shown(gate)) continue;
    const auto* animator = gate->GetComponent<platform::Animator>();
    // A gate counts as open only when its flag is set and the boom has finished moving. One
    // without an animator is taken as closed.
    if (animator && animator->GetBool("GateOpen") && !animator->IsPlaying()) continue;
    const Vec3 to = gate->WorldPosition() - front;
    const float ahead = glm::dot(Vec3(to.x, 0.0f, to.z), heading);
    const float across = std::abs(glm::dot(Vec3(to.x, 0.0f, to.z), side));
    // Looks from 1 m behind the nose to kGateReach ahead and 8 m to either side, so gates on other
    // roads do not slow the truck.
    if (ahead < -1.0f || ahead > kGateReach || across > 8.0f) continue;
    const float room = std::max(0.0f, ahead - kGateMargin);
    // The speed that braking at a steady kGateBrake brings to zero over the room left, from v =
    // sqrt(2as). A gate 23 m ahead leaves 20 m, so sqrt(32) = 5.7 m/s or about 20 km/h; from 3 m
    // on it is 0.
    const float speed = 3.6f * std::sqrt(2.0f * kGateBrake * room);
    cap = cap < 0.0f ? speed : std::min(cap, speed);
  }
  return cap;
}

float LevelRun::SpeedCap() {
  const auto* truck = truck_.Get();
  if (!truck) return -1.0f;
  const SceneObject& o = truck->Object();
  const Vec3 front = o.TransformPoint(truck->RearAxleLocal() + Vec3(0.0f, 0.0f, truck->Wheelbase() + kFrontOverhang));
  const float traffic = traffic_.SpeedCap(front, o.Forward(), kRigHalfWidth);
  const float gate = GateCap();
  // A negative value stands for no limit, so a plain minimum would be wrong: with -1 from traffic
  // and 20 from a gate, the answer must be 20.
  if (traffic < 0.0f) return gate;
  return gate < 0.0f ? traffic : std::min(gate, traffic);
}

void LevelRun::Walk() {
  const LevelManager* level = level_.Get();
  SceneObject* character = level->FirstPersonCharacter.Get();
  // The character hidden means the walk is over and the driver is in the truck.
  if (!Shown(level->FirstPersonCharacter)) {
    Enter(Stage::StartingEngine);
    return;
  }
  auto* walker = character->GetComponent<FirstPerson>();
  SceneObject* canvas = walker ? walker->FPCanvas.Get() : nullptr;
  SceneObject* stick = canvas ? canvas->FindChild("WalkJoystick") : nullptr;
  auto* joystick = stick ? stick->GetComponent<platform::UiJoystick>() : nullptr;
  if (!joystick) {
    Finish(AutoplayReport::Outcome::Broken, "walk mode is on, but the walking character has no controls");
    return;
  }
  // Cleared before the controls are tried, here and in the other stages, so what Step finds
  // afterwards comes from this try and not from an old one.
  blocked_.clear();
  // At the truck the Enter button shows: let go of the stick and get in.
  if (Shown(walker->EnterButton)) {
    hands_.Drag(*stick, platform::Vec2(0.0f), false);
    if (Now() - stage_start_ > kTapInterval) {
      hands_.Tap(*walker->EnterButton, &blocked_);
      // stage_start_ doubles as the time of the last tap, here and in StartEngine, so the next try
      // waits kTapInterval.
      stage_start_ = Now();
    }
    return;
  }
  // Toward the truck: the stick pushed that way, in the walker's own frame (up is ahead).
  const Vec3 local = character->InverseTransformPoint(Truck()->WorldPosition());
  // Only the sideways and forward parts count, so a truck standing higher or lower does not change
  // the push.
  const platform::Vec2 way(local.x, local.z);
  const float length = glm::length(way);
  // The stick is first pressed at its centre and pushed only once it is held. The push is nine
  // tenths of the radius: with the truck at (3, 4) and a radius of 50, that is (27, 36).
  const platform::Vec2 push = hands_.Holding(*stick) && length > 0.01f ? way / length * (joystick->Radius() * 0.9f)
                                                                        : platform::Vec2(0.0f);
  hands_.Drag(*stick, push, true, &blocked_);
  // The distance is negated so that coming closer raises the value, as Headway expects: going from
  // -20 to -18.5 counts as headway.
  Headway(-length);
}

void LevelRun::StartEngine() {
  GamePlay* player = player_.Get();
  if (player->IsEngineOn) {
    // Coupling needs both the truck's coupling and a point on the trailer; with either absent, the
    // run goes straight to the cargo.
    Enter(coupling_ && trailer_point_ ? Stage::Coupling : Stage::ChoosingCargo);
    return;
  }
  if (Now() - stage_start_ < kTapInterval) return;
  SceneObject* button = hud_->StartEngineButton.Get();
  if (!button) {
    Finish(AutoplayReport::Outcome::Broken, "the HUD has no start-engine button");
    return;
  }
  blocked_.clear();
  // Only a tap that went through restarts the interval. A failed one is tried again on the next
  // Step, with its reason in blocked_.
  if (hands_.Tap(*button, &blocked_)) stage_start_ = Now();
}

void LevelRun::Couple() {
  GamePlay* player = player_.Get();
  auto* pilot = pilot_.Get();
  if (player->IsTrailerAttached) {
    // Stopped before moving on, so the pilot does not keep its reversing order once the trailer is
    // attached.
    pilot->Stop();
    Enter(Stage::ChoosingCargo);
    return;
  }
  // Backed all the way without the coupling taking: pull forward and back on again.
  if (pilot->State() == platform::Autopilot::Mode::Idle || pilot->State() == platform::Autopilot::Mode::Arrived)
    pilot->ReverseOnto(*trailer_point_, *coupling_);
  blocked_.clear();
  driver_->Drive(pilot->Wanted(), pilot->WantsReverse(), &blocked_);
  // Counted from entering the stage. New attempts do not restart it, so the limit covers them all
  // together.
  if (Now() - stage_start_ > kCouplingSeconds) Finish(AutoplayReport::Outcome::Stuck, "the trailer would not couple");
}

void LevelRun::ChooseCargo() {
  const LevelManager* level = level_.Get();
  blocked_.clear();
  // The truck is held on the brake while the cargo is chosen, and in the same way while it loads.
  driver_->Brake(&blocked_);
  for (const auto* panel : {&level->CargoSelectionPanel1, &level->CargoSelectionPanel2, &level->CargoSelectionPanel3}) {
    if (!Shown(*panel)) continue;
    SceneObject* cards = (*panel)->FindChild("Cards");
    std::vector<SceneObject*> entries;
    if (cards)
      for (SceneObject* card : cards->Children())
        if (card->ActiveInHierarchy() && card->GetComponent<platform::UiButton>()) entries.push_back(card);
    if (entries.empty()) {
      Finish(AutoplayReport::Outcome::Broken, (*panel)->Path() + " offers no cargo");
      return;
    }
    // Without a cargo option the level's index picks the card, so different levels try different
    // loads. The remainder keeps it in range: index 5 with three cards gives 2.
    const int pick = options_.cargo >= 0 ? options_.cargo : level->SelectedLevel;
    // Load uses this same number in the list from Loads, so cards and loads must stand in the same
    // order.
    cargo_index_ = pick % static_cast<int>(entries.size());
    if (Now() - stage_start_ < kTapInterval) return;
    if (hands_.Tap(*entries[static_cast<std::size_t>(cargo_index_)], &blocked_)) Enter(Stage::Loading);
    return;
  }
  // A load chosen before the autoplay took over (a script's click): carry on with its loading.
  if (const auto* loads = Loads())
    for (std::size_t i = 0; i < loads->size(); ++i)
      if (Shown((*loads)[i])) {
        cargo_index_ = static_cast<int>(i);
        Enter(Stage::Loading);
        // Set by hand because the loading panel may already have closed; without it, Load would
        // wait for a panel that does not come again.
        loading_seen_ = true;
        return;
      }
  // Reached only when no panel is open and no load is showing.
  if (Now() - stage_start_ > kPanelSeconds) Finish(AutoplayReport::Outcome::Broken, "no cargo panel opened");
}

const std::vector<platform::Ref<SceneObject>>* LevelRun::Loads() const {
  const LevelManager* level = level_.Get();
  if (!level) return nullptr;
  const std::vector<platform::Ref<SceneObject>>* lists[] = {&level->Truck1Cargo, &level->Truck2Cargo,
                                                             &level->Trailer1Cargo, &level->Trailer2Cargo,
                                                             &level->Trailer3Cargo};
  // The first two trucks carry the cargo themselves, the others on the trailer. Truck index 3 with
  // trailer index 1 gives 2 + 1 = 3, the list of the second trailer.
  const int list = level->SelectedTruck < 2 ? level->SelectedTruck : 2 + level->SelectedTrailer;
  return list >= 0 && list < 5 ? lists[list] : nullptr;
}

void LevelRun::Load() {
  blocked_.clear();
  driver_->Brake(&blocked_);
  const bool loading = Shown(hud_->LoadingCargoPanel);
  if (loading) loading_seen_ = true;
  // A hidden panel can mean not started or finished, so loading counts as done only after the
  // panel has been seen and has gone again.
  if (!loading_seen_) {
    if (Now() - stage_start_ > kPanelSeconds) Finish(AutoplayReport::Outcome::Broken, "the cargo did not start loading");
    return;
  }
  if (loading) return;
  // Loaded: note where every piece sits on its carrier.
  const LevelManager* level = level_.Get();
  const auto* loads = Loads();
  // Splits the trucks as Loads does, so the pieces are measured against the vehicle that carries
  // them.
  SceneObject* carrier = level->SelectedTruck < 2 ? Truck() : trailer_.Get();
  if (loads && carrier && cargo_index_ >= 0 && cargo_index_ < static_cast<int>(loads->size())) {
    if (SceneObject* load = (*loads)[static_cast<std::size_t>(cargo_index_)].Get()) {
      std::vector<platform::Ref<SceneObject>> pieces;
      CollectTagged(*load, "Cargo", pieces);
      // Only pieces with a RigidBody are kept. Their seats are stored in the carrier's frame, the
      // one CheckCargo compares in.
      for (auto& p : pieces)
        if (p->GetComponent<platform::RigidBody>())
          cargo_.push_back(CargoPiece{p, carrier, carrier->InverseTransformPoint(p->WorldPosition())});
    }
  }
  // With a trailer, bends are taken wide by how far its wheels trail the coupling.
  if (trailer_ && trailer_point_ && player_->IsTrailerAttached)
    if (SceneObject* wheels = trailer_->FindChild("Wheels"); wheels && wheels->ChildCount() > 0) {
      // The mean of the wheels' positions stands for one axle: wheels 7 m and 9 m behind the
      // coupling count as an axle 8 m behind.
      Vec3 axle(0.0f);
      for (SceneObject* w : wheels->Children()) axle += w->WorldPosition();
      axle /= static_cast<float>(wheels->ChildCount());
      pilot_->SetTrailerReach(glm::distance(axle, trailer_point_->WorldPosition()));
    }
  pilot_->DriveRoute(route_);
  Enter(Stage::Driving);
}

// True only when the car in the way has practically stopped and what it waits for is this truck or
// a part of it. A car held up by something else is simply waited for.
bool LevelRun::FaceOff() const {
  const SceneObject* truck = Truck();
  const SceneObject* blocker = traffic_.Blocker();
  const auto* car = blocker ? blocker->GetComponent<TrafficCar>() : nullptr;
  const SceneObject* waits_for = car ? car->BlockedBy() : nullptr;
  return truck && waits_for && car->Speed() < 0.1f && (waits_for == truck || waits_for->IsChildOf(*truck));
}

void LevelRun::DriveRoute() {
  auto* pilot = pilot_.Get();
  if (pilot->Arrived()) {
    Enter(Stage::Parking);
    return;
  }
  blocked_.clear();
  // A car and the rig each waiting for the other: the rig backs off a little and lets it by.
  if (Now() < backing_until_) {
    // Backing off skips Headway, whose clock runs on meanwhile, so face-offs that repeat without
    // any headway still end the run as stuck.
    driver_->Drive(platform::VehicleInput{kBackOffThrottle, 0.0f, 0.0f, false}, true, &blocked_);
    return;
  }
  const float cap = SpeedCap();
  const bool standing = std::abs(truck_->SpeedKmh()) < kStoppedKmh;
  // A limit of exactly 0 is an order to stand; a small positive one still lets the truck creep and
  // does not count as a face-off.
  if (cap == 0.0f && standing && FaceOff()) {
    if (face_off_since_ < 0) face_off_since_ = Now();
    if (Now() - face_off_since_ > kFaceOffSeconds) {
      // A face-off lasting from 100 s makes the truck back off just after 104 s, for 3 s. The
      // start time is cleared, so another try needs the full wait again.
      backing_until_ = Now() + kBackOffSeconds;
      face_off_since_ = -1.0;
    }
  } else {
    face_off_since_ = -1.0;
  }
  // Passed on as it is, negative when neither traffic nor a gate limits the truck.
  pilot->SetSpeedCap(cap);
  driver_->Drive(pilot->Wanted(), pilot->WantsReverse(), &blocked_);
  Headway(pilot->RouteProgress());
}

void LevelRun::Park() {
  // Parking has no success of its own: the truck is kept standing until Ended sees the completion
  // panel or the limit below runs out.
  blocked_.clear();
  // Eased to a stop, so the load stays where it is; then held.
  if (std::abs(truck_->SpeedKmh()) > kStoppedKmh)
    driver_->Drive(platform::VehicleInput{0.0f, kParkBrake, 0.0f, false}, pilot_->WantsReverse(), &blocked_);
  else
    driver_->Brake(&blocked_);
  if (Now() - stage_start_ > kParkSeconds)
    Finish(AutoplayReport::Outcome::Stuck, "stood at the end of the route without the level completing");
}
