#include "autoplay/level_autoplay.h"

#include "autoplay/hud_hands.h"
#include "core/game_manager.h"
#include "game/level_session.h"
#include "gameplay/level_manager.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr const char* kObjectName = "Autoplay";
constexpr double kReadSeconds = 1.0;  // real seconds a player looks at a panel before pressing on

bool Shown(const platform::Ref<platform::SceneObject>& object) { return object && object->ActiveInHierarchy(); }

LevelItemRef SelectedIn(const GameManager& game, LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return game.SelectedHillLevel;
    case LevelMode::Offroad: return game.SelectedOffroadLevel;
    case LevelMode::City: return game.SelectedCityLevel;
    case LevelMode::Parking: return game.SelectedParkingLevel;
    case LevelMode::None: break;
  }
  return nullptr;
}

// The order the mode panel shows them, round again after City.
LevelMode FollowingMode(LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return LevelMode::Offroad;
    case LevelMode::Offroad: return LevelMode::City;
    case LevelMode::City: return LevelMode::Parking;
    case LevelMode::Parking: return LevelMode::Hill;
    case LevelMode::None: break;
  }
  return LevelMode::None;
}

// The mode's last level, the one whose Next has no next level to go to.
bool LastOfItsMode(const GameManager& game, LevelMode mode, const LevelItemRef& level) {
  const auto* levels = LevelsOf(game, mode);
  return level && levels && !levels->empty() && level == levels->back();
}

}  // namespace

const std::vector<LevelItemRef>* LevelsOf(const GameManager& game, LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return &game.HillLevelsDataList;
    case LevelMode::Offroad: return &game.OffroadLevelsDataList;
    case LevelMode::City: return &game.CityLevelsDataList;
    case LevelMode::Parking: return &game.ParkingLevelsDataList;
    case LevelMode::None: break;
  }
  return nullptr;
}

LevelAutoplay& LevelAutoplay::Of(platform::Engine& engine) {
  for (platform::SceneObject* root : engine.Roots())
    if (root->Name() == kObjectName)
      if (auto* autoplay = root->GetComponent<LevelAutoplay>()) return *autoplay;
  platform::SceneObject& object = engine.CreateObject(kObjectName);
  engine.KeepAcrossSceneLoads(object);
  return object.AddComponent<LevelAutoplay>();
}

void LevelAutoplay::Update() {
  if (then != Then::Stay && GetEngine().ActiveSceneName() == "MainMenu") {
    ThroughTheMenu();
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (level && level != level_.Get() && GetEngine().ActiveSceneName() == "GamePlay") {
    // A level scene (new, or loaded again): play it.
    level_ = level;
    run_ = std::make_unique<LevelRun>(GetEngine(), options);
    left_ = false;
    ended_at_ = -1.0;
    menu_mode_ = LevelMode::None;
    menu_level_ = 0;
  }
  if (!run_) return;
  if (!run_->Finished()) {
    run_->Step();
    if (!run_->Finished()) return;
    last_ = *run_->Report();
    ++played_;
    ended_at_ = Time().RealTime();
    Log("Autoplay: " + last_->Describe());
    if (on_report) on_report(*last_, *run_);
  }
  AfterLevel();
}

void LevelAutoplay::AfterLevel() {
  if (then == Then::Stay) return;
  if (!hands_) hands_ = std::make_unique<HudHands>(GetEngine());
  hands_->BeginFrame();  // lifts the finger of last frame's press, so it clicks
  PlayUI* hud = PlayUI::Instance();
  if (left_ || !hud) return;
  if (Time().RealTime() - ended_at_ < kReadSeconds) return;
  // The ad that ends a level comes first; then the offers over the end panel.
  if (auto* close = GetEngine().FindByPath("/AdSdk/Interstitial Ad/Close"); close && close->ActiveInHierarchy()) {
    hands_->Tap(*close);
    ended_at_ = Time().RealTime();
    return;
  }
  if (Shown(hud->FeedbackPanel)) {
    if (auto* later = FindDescendant(*hud->FeedbackPanel, "Later")) hands_->Tap(*later);
    ended_at_ = Time().RealTime();
    return;
  }
  if (Shown(hud->DoubleRewardPanel)) {
    if (auto* no = FindDescendant(*hud->DoubleRewardPanel, "NoThanks")) hands_->Tap(*no);
    ended_at_ = Time().RealTime();
    return;
  }
  platform::SceneObject* panel = nullptr;
  for (const auto* p : {&hud->LevelCompletePanel, &hud->LevelFailPanel, &hud->TimesUpPanel})
    if (Shown(*p)) panel = p->Get();
  if (!panel) return;
  const bool next_wanted = then == Then::Next || (then == Then::ReplayThenNext && played_ % 2 == 0);
  const bool next = next_wanted && Shown(hud->LevelCompletePanel);
  if (auto* button = FindDescendant(*panel, next ? "Next" : "Replay"); button && hands_->Tap(*button)) {
    left_ = true;
    const GameManager* game = GameManager::Instance();
    const LevelItemRef played = game ? SelectedLevelOf(*game) : nullptr;
    if (next && played) {
      const bool last = LastOfItsMode(*game, ActiveMode(*game), played);
      menu_mode_ = last ? FollowingMode(ActiveMode(*game)) : ActiveMode(*game);
      menu_level_ = last ? 1 : played->Id + 1;
    }
  }
}

bool LevelAutoplay::Tapped(platform::SceneObject* button) {
  if (!button || !button->ActiveInHierarchy() || !hands_->Tap(*button)) return false;
  menu_tap_ = Time().RealTime();
  return true;
}

void LevelAutoplay::ThroughTheMenu() {
  if (!hands_) hands_ = std::make_unique<HudHands>(GetEngine());
  hands_->BeginFrame();
  // Panels slide in; a player looks before pressing on.
  if (menu_tap_ >= 0 && Time().RealTime() - menu_tap_ < kReadSeconds) return;
  platform::Engine& engine = GetEngine();
  // The menu keeps panels about that are slid away or covered: the way on is the first of
  // these, furthest along first, that a finger can reach.
  const GameManager* game = GameManager::Instance();
  LevelMode going_to = menu_mode_;
  if (going_to == LevelMode::None) going_to = game ? ActiveMode(*game) : LevelMode::Parking;
  if (going_to == LevelMode::None) going_to = LevelMode::Parking;
  const std::string mode = ModeName(going_to);
  // The menu offers the highest level open; once a mode has been played through, that is not
  // the one after the level played.
  if (menu_level_ > 0 && game && ActiveMode(*game) == menu_mode_) {
    const LevelItemRef offered = SelectedIn(*game, menu_mode_);
    platform::SceneObject* wanted =
        engine.FindByPath("/Canvas/" + mode + "LevelsPanel/Grid/Level" + std::to_string(menu_level_));
    platform::Vec2 at;
    if ((!offered || offered->Id != menu_level_) && wanted && hands_->Reachable(*wanted, at, nullptr) &&
        Tapped(wanted))
      return;
  }
  const std::string ways[] = {"/AdSdk/Interstitial Ad/Close",
                              "/Canvas/CrossPromoPopUp/Holder/Close",
                              "/Canvas/" + mode + "LevelsPanel/Play",
                              "/Canvas/ModeSelectionPanel/" + mode,
                              "/Canvas/TrailerSelectionPanel/PlayTrailer",
                              "/Canvas/TruckSelectionPanel/PlayTruck",
                              "/Canvas/MainMenuPanel/Play"};
  for (const auto& path : ways) {
    platform::SceneObject* button = engine.FindByPath(path);
    platform::Vec2 at;
    if (button && hands_->Reachable(*button, at, nullptr) && Tapped(button)) return;
  }
}
