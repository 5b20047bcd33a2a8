#pragma once
// Small text helpers shared by the platform kinds that handle outside data.
#include <string>
#include <string_view>

namespace platform {

// ASCII case-insensitive prefix test ("HTTPS://" starts with "https://").
bool StartsWithNoCase(std::string_view text, std::string_view lower_prefix);

// Log lines are single lines: control characters from outside data are shown escaped (\x0a).
std::string Printable(std::string_view text);

}  // namespace platform
