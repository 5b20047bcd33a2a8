/*
 * Checks which addresses may be opened and how the openers treat them. The recording opener shows
 * what is accepted and what a refusal logs; the desktop opener is run against a fake xdg-open
 * placed first on PATH, which writes down the arguments it was given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine/log.h"
#include "platform/os/url_opener.h"
#include "support/test_support.h"

namespace {

TEST(UrlOpener, OnlyWebAddressesCount) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme may be in any case, but it must stand at the very start and be followed by a host.
  // Spaces and line breaks are refused anywhere in the address.
  const Case cases[] = {
      {"https://store.example/details?id=com.x", true},
      {"http://store.example/", true},
      {"HTTPS://STORE.EXAMPLE", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.x", false},
      {"-https://store.example", false},
      {" https://store.example", false},
      {"https://store.example/a b", false},
      {"https://store.example/\n--help", false},
      {"", false},
      {"httpx://store.example", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsWebAddress(c.url), c.web) << c.url;
}

TEST(UrlOpener, RefusesAndLogsEverythingElse) {
  platform::LogSink log;
  platform::RecordingUrlOpener opener(log);
  EXPECT_TRUE(opener.Open("https://store.example/a"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_FALSE(opener.Open("https://x/\nfake line"));
  // Only accepted addresses are recorded; the two refused ones leave just a log line.
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://store.example/a"});
  EXPECT_TRUE(log.Contains("Not opening \"file:///etc/passwd\": only http and https addresses are opened"));
  // A line break from outside data stays inside its one log line.
  EXPECT_TRUE(log.Contains("Not opening \"https://x/\\x0afake line\": only http and https addresses are opened"));
}

// The desktop opener runs xdg-open directly: shell syntax in an address is just text.
TEST(UrlOpener, StartsXdgOpenWithoutAShell) {
  testing_support::TempDir dir;
  const auto args_file = dir.Path() / "args";
  const auto fake = dir.Path() / "xdg-open";
  // The script writes the argument count and the first argument to a temporary name and then
  // renames it, so the loop below never sees a half-written file.
  testing_support::WriteFile(fake, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + args_file.string() + ".tmp'\nmv '" +
                                       args_file.string() + ".tmp' '" + args_file.string() + "'\n");
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.Path().string() + ":" + old_path).c_str(), 1);

  platform::LogSink log;
  // Holds a command substitution, backticks, an ampersand and quotes. ${IFS} stands in for a
  // space, which the address check would refuse. Had a shell read this, the file "pwned" would
  // exist.
  const std::string url = "https://store.example/?q=$(touch${IFS}" + (dir.Path() / "pwned").string() + ");`id`&x='\"";
  {
    platform::DesktopUrlOpener opener(log);
    EXPECT_TRUE(opener.Open(url));
    // The program runs on its own, so its output has to be waited for, and PATH is put back only
    // afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(args_file) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  setenv("PATH", old_path.c_str(), 1);
  // One argument, equal to the address byte for byte.
  EXPECT_EQ(testing_support::ReadFile(args_file), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

}  // namespace
