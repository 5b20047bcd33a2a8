#pragma once
// Small text helpers shared by the platform kinds that handle outside data.
#include <string>
#include <string_view>

namespace platform {

// ASCII case-insensitive prefix test ("HTTPS://" starts with "https://").
bool StartsWithNoCase(std::string_view text, std::string_view lower_prefix);

// Log lines are single lines and outside data must not drive the terminal: control characters
// are shown escaped (\x0a, \x1b), as are bytes that are not UTF-8 and the Unicode controls that
// act on a terminal or reorder text (\u009b, \u202e). Other text passes as it is.
std::string Printable(std::string_view text);
// At most max_bytes of text (cut between UTF-8 sequences), then how much was left off.
std::string Shortened(std::string_view text, std::size_t max_bytes);

}  // namespace platform
