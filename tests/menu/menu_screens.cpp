/*
 * Holds the table of menu screens and the routine that brings the running menu to one of them.
 * Show picks its steps by comparing the screen's name, so a table entry and its branches must be
 * kept in step; a name without a branch ends on the home panel. The order is fixed: wipe the
 * store, write the keys the screen needs, restart, open the menu, then tap or call the controller.
 */
#include "menu_screens.h"

#include "ads/ads_manager.h"

namespace menu_test {

namespace {

const std::string kHud = "/Canvas/Hud";

Screen PanelScreen(const std::string& name, const std::string& panel) { return {name, {"/Canvas/" + panel, kHud}}; }

}  // namespace

const std::vector<Screen>& AllScreens() {
  // Built on the first call and kept until the program ends, so references into it stay valid. It
  // reads kHud, which may not be built yet if another file's static initialiser calls this.
  static const std::vector<Screen> screens = {
      PanelScreen("home", "MainMenuPanel"),
      PanelScreen("home-rich", "MainMenuPanel"),  // the largest balance the store holds
      PanelScreen("truck-unlocked", "TruckSelectionPanel"),
      PanelScreen("truck-locked", "TruckSelectionPanel"),
      PanelScreen("trailer-unlocked", "TrailerSelectionPanel"),
      PanelScreen("trailer-locked", "TrailerSelectionPanel"),
      PanelScreen("modes", "ModeSelectionPanel"),
      PanelScreen("levels-first-start", "HillLevelsPanel"),
      PanelScreen("levels-progress", "OffroadLevelsPanel"),
      {"loading", {"/Canvas/LoadingPanel"}, {"/Canvas/LoadingPanel/Backdrop"}},
      {"settings-controls", {"/Canvas/SettingsPanel/Box"}},
      {"settings-graphics", {"/Canvas/SettingsPanel/Box"}},
      {"settings-game", {"/Canvas/SettingsPanel/Box"}},
      {"consent", {"/Canvas/GdprPanel/Box"}},
      {"notice-truck", {"/Canvas/PopupPanel/NewTruckUnlocked"}, {"/Canvas/PopupPanel/NewTruckUnlocked"}},
      {"notice-trailer", {"/Canvas/PopupPanel/NewTrailerUnlocked"}, {"/Canvas/PopupPanel/NewTrailerUnlocked"}},
      {"notice-coins", {"/Canvas/PopupPanel/EarnedCoins"}, {"/Canvas/PopupPanel/EarnedCoins"}},
      {"notice-no-ad", {"/Canvas/PopupPanel/NoAd"}, {"/Canvas/PopupPanel/NoAd"}},
  };
  return screens;
}

void ScreenWalker::Show(const Screen& screen) {
  const std::string& n = screen.name;
  engine().Prefs().DeleteAll();  // every screen starts from a first run
  engine().Prefs().Save();
  // A prefix test, true for both trailer screens. SelectedTruck counts from 0, so 2 is Truck3,
  // which has to be unlocked as well.
  if (n.rfind("trailer", 0) == 0) {  // a tractor on the stand
    SetKey("Truck3IsLocked", 0);
    SetKey("SelectedTruck", 2);
  }
  // The largest signed 32-bit value, ten digits wide for the top bar.
  if (n == "home-rich") SetKey("Curreny", 2147483647);
  // Levels 1 to 6 are unlocked and 1 to 5 completed, which leaves level 6 open but unfinished and
  // level 7 onwards locked.
  if (n == "levels-progress")
    for (int level = 1; level <= 6; ++level) {
      SetKey("OffLevel" + std::to_string(level) + "IsLocked", 0);
      if (level <= 5) SetKey("OffLevel" + std::to_string(level) + "IsCompleted", 1);
    }
  // The keys above must be written first, so that the new run finds them when it starts.
  Restart();
  OpenMenu();
  AdsManager::Instance()->ShowSingleBanner();

  auto walk = [&](std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) {
      Tap(std::string("/Canvas/") + b);
      // Panels slide, so the next button may not be in its place until the movement has ended.
      Settle();
    }
  };
  if (n == "truck-unlocked") walk({"MainMenuPanel/Play"});
  if (n == "truck-locked") walk({"MainMenuPanel/Play", "TruckSelectionPanel/RightArrow"});
  if (n == "trailer-unlocked") walk({"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck"});
  if (n == "trailer-locked")
    walk({"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck", "TrailerSelectionPanel/RightArrow"});
  // The same taps as for trailer-unlocked, but with the first-run truck PlayTruck leads straight
  // to the modes.
  if (n == "modes") walk({"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck"});
  if (n == "levels-first-start") walk({"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck", "ModeSelectionPanel/Hill"});
  if (n == "home-rich") SetKey("Curreny", 2147483647);
  if (n == "levels-progress")
    walk({"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck", "ModeSelectionPanel/Offroad",
          "OffroadLevelsPanel/Grid/Level3"});
  if (n == "loading") {
    Menu().AdjustPanel(Menu().LoadingPanel.Get(), Menu().MainMenuPanel.Get());
    Settle();
  }
  // settings-controls needs no further tap and relies on the page the overlay opens with.
  if (n.rfind("settings", 0) == 0) {
    walk({"Hud/Settings"});
    if (n == "settings-graphics") walk({"SettingsPanel/Box/Tabs/Graphics"});
    if (n == "settings-game") walk({"SettingsPanel/Box/Tabs/Game"});
  }
  if (n == "consent") walk({"MainMenuPanel/Privacy"});
  if (n == "notice-truck") Menu().ShowNotification(Menu().NewTruckUnlocked.Get());
  if (n == "notice-trailer") Menu().ShowNotification(Menu().NewTrailerUnlocked.Get());
  if (n == "notice-coins") Menu().ShowNotification(Menu().EarnedCoins.Get());
  if (n == "notice-no-ad") Menu().ShowNotification(Menu().NoAd.Get());
  // Lets a change made directly through the controller take effect before the caller looks at the
  // screen.
  Frames(2);
}

}  // namespace menu_test
