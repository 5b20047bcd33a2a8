#pragma once
// Script commands of the input and render kinds:
//   key-down NAME / key-up NAME      hold or let go a key ("W", "Space", "LeftArrow"), then a frame
//   key-tap NAME                     down for one frame, then up
//   pointer-down X Y [ID]            a touch (or the mouse, ID 0) at canvas point X Y
//   pointer-move X Y [ID] / pointer-up X Y [ID]
//   tap X Y                          down and up at X Y over two frames: a click where it lands
//   mouse-move DX [DY]               moves the mouse by screen pixels ("Mouse X" reads 0.1 each)
//   screenshot FILE                  writes a PNG of the window (needs a window renderer)
// Canvas points are in reference pixels (1920x1080), origin at the bottom left.
namespace platform {

class ScriptRunner;

void AddInputScriptCommands(ScriptRunner& runner);
void AddScreenshotScriptCommand(ScriptRunner& runner);

}  // namespace platform
