#pragma once
// Screenshots of the real framebuffer.
#include <filesystem>
#include <string>

#include "platform/render/base/image.h"

namespace platform {

class Engine;

// Reads the bound framebuffer (the window's back buffer after a frame is drawn) into an image
// with rows top first; alpha is set opaque.
Image ReadFramebuffer(int width, int height);
// Writes an RGB PNG; on failure returns false with the reason in error.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error);

// Draws the engine's current state in its window and writes it to a PNG. Fails (false, with
// the reason) when the engine has no window renderer, as in headless runs.
bool SaveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error);

}  // namespace platform
