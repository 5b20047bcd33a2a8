#pragma once
// How much memory the process holds: its resident set, as the system counts it.
#include <cstddef>
#include <optional>

namespace platform {

// Bytes of the process's memory resident in RAM now; nullopt where the system does not say.
std::optional<std::size_t> ResidentBytes();

}  // namespace platform
