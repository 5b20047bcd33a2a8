#pragma once
// LevelAutoplay: the level scene's autopilot for a whole session. It sits on an object kept
// across scene loads and plays every level scene that loads (a LevelRun each), so a player can
// watch any level being driven (--autoplay), a script can play one (the autoplay command) and
// the soak can go on from level to level. After a level it leaves the end panel alone, or
// presses Replay or Next as asked (or each in turn); after Next it finds its way through the
// menu's showroom, mode and level panels to the next level, as a player would; after a mode's
// last level, Next goes on to the next mode's level 1 (Parking, Hill, Offroad, City, round
// again), so a long soak keeps playing every level in turn.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "autoplay/autoplay_report.h"
#include "autoplay/level_run.h"
#include "core/level_item.h"
#include "gameplay/level_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class GameManager;
class LevelManager;

// The catalogue's levels of a mode; none for LevelMode::None.
const std::vector<LevelItemRef>* LevelsOf(const GameManager& game, LevelMode mode);

class LevelAutoplay : public platform::Component {
 public:
  enum class Then { Stay, Replay, Next, ReplayThenNext };

  LevelRun::Options options;
  Then then = Then::Stay;
  // Called once per level, when it has ended, with the run (its route and the path driven).
  std::function<void(const AutoplayReport&, const LevelRun&)> on_report;

  // The session's autoplay, made (and kept across scene loads) on first use.
  static LevelAutoplay& Of(platform::Engine& engine);

  void Update() override;

  const std::optional<AutoplayReport>& LastReport() const { return last_; }
  int LevelsPlayed() const { return played_; }
  bool Playing() const { return run_ && !run_->Finished(); }
  // The level being played, or the last one until the next begins.
  const LevelRun* Run() const { return run_.get(); }

 private:
  void AfterLevel();
  void ThroughTheMenu();
  bool Tapped(platform::SceneObject* button);

  std::unique_ptr<LevelRun> run_;
  platform::Ref<LevelManager> level_;  // the level scene the run plays
  std::optional<AutoplayReport> last_;
  int played_ = 0;
  double ended_at_ = -1.0;  // real time the last run ended
  bool left_ = false;       // the end panel's Replay or Next has been pressed
  double menu_tap_ = -1.0;  // real time of the last press in the menu
  // Where the menu walk after Next goes: the level after the one played, or after a mode's
  // last level the next mode's first (the menu itself offers the highest level open).
  LevelMode menu_mode_ = LevelMode::None;  // None: the mode played
  int menu_level_ = 0;                     // 0: the one the menu offers
  std::unique_ptr<HudHands> hands_;
};
