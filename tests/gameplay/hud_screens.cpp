/*
 * Lists the HUD's screens and plays a fresh level to a chosen one. A screen's name links the two
 * halves: MakeScreens gives it, and Show compares it to pick the level, the time limit and the HUD
 * call, so a name changed in one must be changed in the other.
 */
#include "gameplay/hud_screens.h"

#include "ads/ads_manager.h"

namespace hud_test {

namespace {

const std::string kCanvas = "/DriveCanvas";

// Gives 15 screens: one before the start, 3 x 2 driving, coupling, six panels and the
// level-complete view.
std::vector<HudScreen> MakeScreens() {
  std::vector<HudScreen> screens = {{"before_start", {kCanvas + "/StartEngine", kCanvas + "/MinimapBG"}}};
  for (int type = 0; type < 3; ++type)
    for (int side = 0; side < 2; ++side)
      screens.push_back({"driving_type" + std::to_string(type) + "_side" + std::to_string(side),
                         {kCanvas + "/PlayPanel", kCanvas + "/MinimapBG"}, type, side});
  screens.push_back({"coupling", {kCanvas + "/PlayPanel", kCanvas + "/MinimapBG", kCanvas + "/AttachTruckPanel"}});
  for (const char* panel : {"LoadingCargoPanel", "PausePanel", "TimesUpPanel", "LevelFailPanel",
                            "LevelCompleteMainPanel", "FeedbackPanel"})
    screens.push_back({panel, {kCanvas + "/" + panel + "/Card"}});
  // Has the same root as LevelCompleteMainPanel; Show tells them apart by closing the
  // double-reward offer for this one.
  screens.push_back({"LevelCompleteView", {kCanvas + "/LevelCompleteMainPanel/Card"}});
  return screens;
}

}  // namespace

const std::vector<HudScreen>& AllHudScreens() {
  static const std::vector<HudScreen> screens = MakeScreens();
  return screens;
}

void HudScreenWalker::Show(const HudScreen& screen) {
  const std::string& n = screen.name;
  // Level 1 brings up the feedback panel and level 2 does not. The limit of 2 seconds runs out
  // within the 2.05 played below.
  Open({.level = n == "FeedbackPanel" ? 1 : 2, .control_type = screen.control_type,
        .control_side = screen.control_side, .seconds = n == "TimesUpPanel" ? 2 : 220});
  if (auto* ads = AdsManager::Instance()) ads->ShowBanner(0);
  Seconds(0.5);  // the banner loads
  if (n == "before_start") return;
  StartEngine();
  Seconds(n == "TimesUpPanel" ? 2.05 : 1.05);
  if (n == "coupling") Hud().AttachTruckInstruction();
  if (n == "LoadingCargoPanel") Hud().LoadingCargo();
  if (n == "PausePanel") Hud().OnPauseClick();
  if (n == "LevelFailPanel") Hud().LevelFail();
  if (n == "LevelCompleteMainPanel" || n == "LevelCompleteView" || n == "FeedbackPanel") Hud().LevelComplete();
  if (n == "LevelCompleteView") Hud().OnCloseDoubleRewardPanel();
  // Before the interstitial that the endings and the pause ask for comes up.
  Frames(2);
}

}  // namespace hud_test
