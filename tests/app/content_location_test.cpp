// Where the game looks for its content: an explicit folder, the installed one beside the
// executable, the source tree of an uninstalled build.
#include <gtest/gtest.h>

#include "content_location.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(ContentLocation, TheFlagThenTheEnvironmentAreTakenAsGiven) {
  EXPECT_EQ(FindContentDir({"/given", "/from/env", "/usr/bin/cargohaul"}), fs::path("/given"));
  EXPECT_EQ(FindContentDir({"", "/from/env", "/usr/bin/cargohaul"}), fs::path("/from/env"));
}

TEST(ContentLocation, AnInstalledGameReadsTheContentBesideIt) {
  TempDir prefix;
  const fs::path content = prefix.Path() / "share/cargohaul/content";
  WriteFile(content / "scenes/Loading.json", "{}");
  EXPECT_EQ(FindContentDir({"", "", prefix.Path() / "bin/cargohaul"}), content);
}

TEST(ContentLocation, AnUninstalledBuildFallsBackToTheSourceTree) {
  TempDir elsewhere;
  EXPECT_EQ(FindContentDir({"", "", elsewhere.Path() / "build/cargohaul"}), fs::path(CARGOHAUL_SOURCE_CONTENT_DIR));
  const auto tried = ContentCandidates({"", "", elsewhere.Path() / "build/cargohaul"});
  ASSERT_EQ(tried.size(), 3u);
  EXPECT_EQ(tried.back(), fs::path(CARGOHAUL_SOURCE_CONTENT_DIR));
}

}  // namespace
