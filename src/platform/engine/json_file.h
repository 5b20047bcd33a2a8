#pragma once
// Reading content JSON (scene and prefab files) within limits, so that a hostile or broken
// file is an error with a reason instead of a crash: at most kMaxContentFileBytes, nested at
// most kMaxContentJsonDepth lists and objects deep (the parse stops before going deeper, so a
// file of nested lists can neither exhaust the stack nor take memory many times its size).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/json_view.h"

namespace platform {

inline constexpr std::size_t kMaxContentFileBytes = 16u << 20;  // 16 MiB: a hundred times today's largest scene
inline constexpr std::size_t kMaxContentJsonDepth = 512;

// Parses text into out; returns why it could not, or nothing.
std::optional<std::string> ParseContentJson(std::string_view text, JsonDocument& out);
// Reads and parses a file; returns why it could not (naming the file), or nothing.
std::optional<std::string> ReadContentJson(const std::filesystem::path& file, JsonDocument& out);

}  // namespace platform
