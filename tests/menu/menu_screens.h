#pragma once
// The menu's screens, each reached as a player would reach it, for the layout and pixel tests.
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace menu_test {

struct Screen {
  std::string name;
  // The objects on top in this screen: a panel with the top bar, or one overlay's box.
  std::vector<std::string> roots;
  // Besides the screen's buttons, images that must show uncovered.
  std::vector<std::string> probes = {};
};

// Every panel and overlay of the menu.
const std::vector<Screen>& AllScreens();

class ScreenWalker : public MenuFixture {
 protected:
  using MenuFixture::MenuFixture;
  // Starts a fresh run on an empty store and walks to the screen, with the banner up.
  void Show(const Screen& screen);
};

}  // namespace menu_test
