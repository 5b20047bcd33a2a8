#include "content_location.h"

#include <system_error>

std::vector<std::filesystem::path> ContentCandidates(const ContentSearch& search) {
  std::vector<std::filesystem::path> out;
  if (!search.flag.empty()) return {search.flag};
  if (!search.env.empty()) return {search.env};
  // Installed: <prefix>/bin/cargohaul finds <prefix>/share/cargohaul/content, wherever the
  // prefix was put (a staging folder, /usr, /opt/...).
  if (!search.executable.empty())
    out.push_back((search.executable.parent_path() / CARGOHAUL_CONTENT_FROM_BINDIR).lexically_normal());
  out.push_back(CARGOHAUL_INSTALLED_CONTENT_DIR);
  out.push_back(CARGOHAUL_SOURCE_CONTENT_DIR);
  return out;
}

std::filesystem::path FindContentDir(const ContentSearch& search) {
  const auto candidates = ContentCandidates(search);
  if (candidates.size() == 1) return candidates.front();
  std::error_code ec;
  for (const auto& dir : candidates)
    if (std::filesystem::is_directory(dir / "scenes", ec)) return dir;
  // None holds scenes: the first is named in the error the scene loader gives.
  return candidates.front();
}

std::filesystem::path ThisExecutable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}
