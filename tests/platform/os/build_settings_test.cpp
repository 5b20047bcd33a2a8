/*
 * Checks how build settings are read from JSON and overridden from the command line. Faulty input
 * has to end in a SettingsError, and for files the message names the fault, since it is what a
 * person editing the file gets to see.
 */
#include <gtest/gtest.h>

#include "platform/os/build_settings.h"
#include "support/test_support.h"

namespace {

using platform::ApplySettingOverrides;
using platform::BuildSettings;
using platform::SettingsError;

// A valid starting point with every required key, so that the override tests can fail only through
// their arguments.
const char* kComplete = R"({"packageIdentifier": "com.a.b", "storeDetailsUrl": "https://s/d",
  "developerPageUrl": "https://s/dev", "privacyPolicyUrl": "https://s/p", "crossPromoHost": "cp.example"})";

TEST(BuildSettings, TheShippedFileIsComplete) {
  const auto settings = BuildSettings::Load(testing_support::ContentDir() / "settings.json");
  // Walks the class's own list, so a key added there is demanded of the shipped file as well.
  for (auto key : BuildSettings::kRequiredKeys) EXPECT_FALSE(settings.Get(key).empty()) << key;
}

TEST(BuildSettings, FaultyFilesNameTheFault) {
  struct Case {
    const char* text;
    const char* error_part;
  };
  const Case cases[] = {
      {"{", "settings.json: not valid JSON"},
      {"[1]", "expected a JSON object of strings, got array"},
      {R"({"packageIdentifier": 3})", "key \"packageIdentifier\": expected a string, got number"},
      {R"({"packageIdentifier": "x"})", "missing key \"storeDetailsUrl\""},
  };
  for (const Case& c : cases) {
    try {
      BuildSettings::Parse(c.text, "content/settings.json");
      // Reached only when Parse returns without throwing, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error_part), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(BuildSettings::Load("/nonexistent/settings.json"), SettingsError);
}

TEST(BuildSettings, CommandLineOverridesKnownKeys) {
  auto settings = BuildSettings::Parse(kComplete, "test");
  // Both spellings are accepted, and the pair is split at its first equals sign, so the second
  // value keeps its own: "com.c.d=e". Arguments that are not overrides come back in their order.
  const std::vector<std::string> args = {"--headless", "--set", "crossPromoHost=127.0.0.1:4443",
                                         "--set=packageIdentifier=com.c.d=e", "--script", "x"};
  const auto rest = ApplySettingOverrides(settings, args);
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--script", "x"}));
  EXPECT_EQ(settings.Get("crossPromoHost"), "127.0.0.1:4443");
  EXPECT_EQ(settings.Get("packageIdentifier"), "com.c.d=e");
}

TEST(BuildSettings, MalformedOverridesFail) {
  // In turn: no pair after the flag, no equals sign, an empty key, and a key that differs from a
  // known one only in case.
  const std::vector<std::vector<std::string>> cases = {
      {"--set"}, {"--set", "noequals"}, {"--set", "=value"}, {"--set", "crossPromohost=typo"}};
  for (const auto& args : cases) {
    auto settings = BuildSettings::Parse(kComplete, "test");
    EXPECT_THROW(ApplySettingOverrides(settings, args), SettingsError) << args.back();
    // A failed override leaves the earlier value in place.
    EXPECT_EQ(settings.Get("crossPromoHost"), "cp.example");
  }
}

}  // namespace
