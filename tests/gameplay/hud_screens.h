#pragma once
// Every screen of the driving HUD, each reached as in play, for the layout and pixel tests.
#include <string>
#include <vector>

#include "gameplay/hud_fixture.h"

namespace hud_test {

struct HudScreen {
  std::string name;
  // The objects on top in this screen.
  std::vector<std::string> roots;
  int control_type = 0;
  int control_side = 0;
};

const std::vector<HudScreen>& AllHudScreens();

class HudScreenWalker : public HudFixture {
 protected:
  using HudFixture::HudFixture;
  // Opens the level afresh and plays to the screen, with the banner up.
  void Show(const HudScreen& screen);
};

}  // namespace hud_test
