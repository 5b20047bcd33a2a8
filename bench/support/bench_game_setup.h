#pragma once
// The game as the rendering and level benchmarks run it: a 1280x720 window (or none) drawing as
// fast as it can, sound mixed into a loopback buffer.
#include "game/game_setup.h"

inline GameSetupOptions BenchGameSetup(bool window) {
  GameSetupOptions setup;
  setup.window = window;
  setup.window_options.width = 1280;
  setup.window_options.height = 720;
  setup.window_options.vsync = false;
  setup.window_options.max_fps = 0;
  setup.audio.output = platform::AudioOutput::Loopback;
  return setup;
}
