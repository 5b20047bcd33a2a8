/*
 * Builds a small world in code for walk mode tests: a floor, a truck with an enter zone, a pool,
 * the two canvases and a walker with its controls. The constructor makes the game object first and
 * runs a frame, then creates the scene, wires the references and button listeners, and runs two
 * more frames so that the components start with everything in place. The remaining methods drive
 * that world through touches or a move override and read back what was saved.
 */
#include "walk_mode_fixture.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "gameplay/game_play.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/walker/walker_system.h"
#include "sound/sound_manager.h"

namespace walk_mode_test {

using namespace platform;

namespace {

SceneObject& Make(Engine& engine, SceneObject* parent, const std::string& name, bool active = true) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.SetActive(active);
  return o;
}

// Anchors are fractions of the parent and the pivot is the centre, so position is the offset of
// the rectangle's middle from the anchor point.
UiRect& Rect(SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& r = o.AddComponent<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = Vec2(0.5f);
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

}  // namespace

WalkModeWorld::WalkModeWorld(WalkModeOptions options) {
  Engine& e = GetEngine();
  InstallWalkers(e);
  SceneObject& game = Make(e, nullptr, "Game");
  game.AddComponent<GameManager>();
  game.AddComponent<SoundManager>();
  harness.Frames(1);  // GameManager's start fills the catalogue

  SceneObject& floor = Make(e, nullptr, "Floor");
  // The box is 1 thick, so its centre at -0.5 puts the walking surface at y 0.
  floor.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<BoxCollider>().SetSize(Vec3(200.0f, 1.0f, 200.0f));

  // The truck, broadside across the way at z 15, with a zone 3 m out from its sides.
  truck = &Make(e, nullptr, "Truck");
  truck->SetTag("Player");
  truck->SetWorldPosition(Vec3(0.0f, 0.0f, 15.0f));
  truck->AddComponent<RigidBody>().SetMass(6000.0f);
  enter_zone = &truck->AddComponent<BoxCollider>();
  // Around the truck at z 15 the zone runs from z 10 to 20, while the solid chassis below runs
  // from 13.8 to 16.2. A walker coming up from z 0 is therefore inside the zone well before it
  // bumps into the truck.
  enter_zone->SetSize(Vec3(12.0f, 3.0f, 10.0f));
  enter_zone->SetCenter(Vec3(0.0f, 1.5f, 0.0f));
  enter_zone->SetTrigger(true);
  SceneObject& chassis = Make(e, truck, "Chassis");
  chassis.SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
  chassis.AddComponent<BoxCollider>().SetSize(Vec3(7.0f, 1.6f, 2.4f));
  if (options.truck_controller) truck->AddComponent<GamePlay>();

  // A pool off to the side: a trigger that is not the truck's.
  SceneObject& water = Make(e, nullptr, "Water");
  water.SetTag("Water");
  water.SetWorldPosition(Vec3(0.0f, 0.5f, 4.0f));
  auto& pool = water.AddComponent<BoxCollider>();
  // Covers z 3 to 5 and x -3 to 3, so a walker going straight from the origin to the truck passes
  // through this trigger first.
  pool.SetSize(Vec3(6.0f, 1.0f, 2.0f));
  pool.SetTrigger(true);

  SceneObject& drive_canvas = Make(e, nullptr, "DriveCanvas", false);
  drive_canvas.AddComponent<UiCanvas>();
  SceneObject& cameras = Make(e, nullptr, "Cameras");
  SceneObject& chase = Make(e, &cameras, "DriveMainCamera", false);

  SceneObject& canvas = Make(e, nullptr, "FPCanvas");
  canvas.AddComponent<UiCanvas>();
  SceneObject& look = Make(e, &canvas, "LookArea");
  // On a 1920x1080 canvas the centre is at x 1440 and the width 960, which makes this the right
  // half. The joystick at x 280 stays clear of it.
  Rect(look, Vec2(0.75f, 0.5f), Vec2(0.0f), Vec2(960.0f, 1080.0f));
  look.AddComponent<UiImage>().color = Color(0.0f);
  auto& area = look.AddComponent<UiDragArea>();
  SceneObject& move_text = Make(e, &canvas, "MoveText");
  SceneObject& ring = Make(e, &canvas, "WalkJoystick");
  Rect(ring, Vec2(0.0f), Vec2(280.0f, 280.0f), Vec2(340.0f, 340.0f));
  ring.AddComponent<UiImage>();
  auto& stick = ring.AddComponent<UiJoystick>();
  joystick = &ring.AddComponent<WalkJoystick>();
  // The listeners capture this, so the world must stay at one address and outlive any event its
  // engine still sends.
  stick.onTouchDown.AddListener([this] { joystick->OnTouchDown(); });
  SceneObject& skip_button = Make(e, &canvas, "FpSkipButton", false);
  SceneObject& skip_panel = Make(e, &canvas, "SkipFPPanel", false);
  SceneObject& tick = Make(e, &skip_panel, "DontAskTick", false);
  SceneObject& enter_text = Make(e, &canvas, "EnterText", false);
  SceneObject& enter_button = Make(e, &canvas, "EnterButton", false);
  Rect(enter_button, Vec2(1.0f, 0.0f), Vec2(-250.0f, 250.0f), Vec2(300.0f, 300.0f));
  enter_button.AddComponent<UiImage>();
  auto& enter = enter_button.AddComponent<UiButton>();
  joystick->MoveText = &move_text;
  joystick->FpSkipButton = &skip_button;

  walker_object = &Make(e, nullptr, "FirstPersonCharacter");
  walker_object->AddComponent<RigidBody>().SetKinematic(true);
  auto& capsule = walker_object->AddComponent<CapsuleCollider>();
  capsule.SetSize(0.3f, 1.8f);
  // Half of the height 1.8, so the object's origin is at the walker's feet.
  capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
  walker = &walker_object->AddComponent<FirstPersonWalker>();
  walker->SetControls(&stick, &area);
  first_person = &walker_object->AddComponent<FirstPerson>();
  FirstPerson& f = *first_person;
  f.DriveCanvas = &drive_canvas;
  f.FPCanvas = &canvas;
  f.SkipFPPanel = &skip_panel;
  f.FpSkipButton = &skip_button;
  f.DontAskTick = &tick;
  f.DriveMainCamera = &chase;
  f.EnterText = &enter_text;
  f.EnterButton = &enter_button;
  enter.onClick.AddListener([this] { first_person->OnEnterButtonClick(); });
  // The first frames since the walker and canvases were made. References set after this point
  // would come too late for anything the components do as they start.
  harness.Frames(2);
}

Input& WalkModeWorld::GetInput() { return InputOf(GetEngine()).GetInput(); }

SceneObject& WalkModeWorld::At(const std::string& path) {
  SceneObject* o = GetEngine().FindByPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

// Canvas y counts up from the bottom and pointer y down from the top, so 280 becomes 800. Press
// and release get a frame each, so that the press is handled before the release arrives.
void WalkModeWorld::TouchJoystick(int pointer) {
  // The ring's centre, canvas (280, 280), on the default 1920x1080 screen.
  GetInput().PushPointerDown(pointer, Vec2(280.0f, 1080.0f - 280.0f));
  harness.Frames(1);
  GetInput().PushPointerUp(pointer, Vec2(280.0f, 1080.0f - 280.0f));
  harness.Frames(1);
}

// Moves along z only, and gives no sign when the timeout runs out first, so a caller that depends
// on the place should check WalkerZ afterwards. The walker ends at or slightly past z, since the
// test is made once a frame.
void WalkModeWorld::WalkTo(float z, double timeout) {
  walker->SetMoveOverride(Vec3(0.0f, 0.0f, z > WalkerZ() ? 1.0f : -1.0f));
  // The direction is fixed before the loop. Worked out afresh each frame, it would flip on passing
  // z and the walk would never count as done.
  const bool forward = z > WalkerZ();
  for (double t = 0.0; t < timeout && (forward ? WalkerZ() < z : WalkerZ() > z); t += 1.0 / 60.0) harness.Frames(1);
  walker->ClearMoveOverride();
  harness.Seconds(0.3);  // stop, and let the physics report
}

// Reads the file on disk, not the engine's preferences in memory, so it shows what was really
// written. A missing file and a missing key both give -1, which makes a stored -1 impossible to
// tell apart.
int WalkModeWorld::SavedInt(const std::string& key) {
  const auto file = harness.DataDir() / "prefs.json";
  if (!std::filesystem::exists(file)) return -1;
  const auto json = nlohmann::json::parse(testing_support::ReadFile(file));
  const auto& values = json.at("values");
  return values.contains(key) ? values[key].get<int>() : -1;
}

}  // namespace walk_mode_test
