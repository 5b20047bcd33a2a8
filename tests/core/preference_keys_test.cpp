/*
 * Fixes the names and defaults of the stored preferences, then searches the game's source for
 * places that spell such a name by hand. The first tests compare the constants with literal names
 * and exercise the Read, Write and Has helpers on a store. The later ones rest on BareKeys, a
 * small scanner that walks C++ text and hands its string literals to IsKeyText. The scanner is
 * tested on short samples before it is run over the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_utils.h"
#include "core/preference_keys.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "support/test_support.h"

namespace {

using pref_keys::IntKey;
using pref_keys::StringKey;

// The stored file format: every key the game reads or writes and its value when absent.
struct IntCase {
  IntKey key;
  // Written out as text and not taken from the constant, so a changed constant fails the test
  // instead of changing both sides.
  const char* name;
  std::int32_t absent;
};

// Also feeds KeyNames, so a key added here is looked for in the source as well.
const IntCase kIntKeys[] = {
    {pref_keys::kCurrency, "Curreny", 0},
    {pref_keys::kSelectedTruck, "SelectedTruck", 0},
    {pref_keys::kSelectedTrailer, "SelectedTrailer", 0},
    {pref_keys::kGameStartCount, "GameStartCount", 0},
    {pref_keys::kControlType, "ControlType", 0},
    {pref_keys::kControlSide, "ControlSide", 0},
    {pref_keys::kFpStatus, "FPStatus", 1},
    {pref_keys::kGraphics, "Graphics", 1},
    {pref_keys::kTraffic, "Traffic", 1},
    {pref_keys::kMap, "Map", 1},
    {pref_keys::kSoundVolume, "SoundVolume", 1},
    {pref_keys::kCameraFar, "CameraFar", 300},
    {pref_keys::kOneTime, "OneTime", 0},
    {pref_keys::kDontAsk, "DontAsk", 0},
};

TEST(PreferenceKeys, EveryKeyHasItsStoredNameAndDefault) {
  for (const auto& c : kIntKeys) {
    EXPECT_EQ(c.key.name, c.name);
    EXPECT_EQ(c.key.absent, c.absent) << c.name;
  }
  EXPECT_EQ(pref_keys::kGdpr.name, "Gdpr");
  EXPECT_EQ(pref_keys::kGdpr.absent, "");
  EXPECT_EQ(pref_keys::kPrivacyLink.name, "PrivacyLink");
  EXPECT_EQ(pref_keys::kPrivacyLink.absent, "");
  EXPECT_EQ(pref_keys::kShowRelevant, "ShowRelevant");
  EXPECT_EQ(pref_keys::kShowIrrelevant, "ShowIrrelevant");
  EXPECT_EQ(pref_keys::RecordKey("Truck2", pref_keys::kIsLocked), "Truck2IsLocked");
  EXPECT_EQ(pref_keys::RecordKey("OffLevel7", pref_keys::kIsCompleted), "OffLevel7IsCompleted");
  // A record with nothing stored counts as locked and not completed.
  EXPECT_EQ(pref_keys::kIsLocked.absent, 1);
  EXPECT_EQ(pref_keys::kIsCompleted.absent, 0);
}

TEST(PreferenceKeys, GameUtilsNamesTheSameKeys) {
  EXPECT_STREQ(GameUtils::TAG_CURRENCY, "Curreny");
  EXPECT_STREQ(GameUtils::FP_STATUS, "FPStatus");
  EXPECT_STREQ(GameUtils::TAG_MAP, "Map");
  EXPECT_STREQ(GameUtils::TAG_IS_LOCKED, "IsLocked");
  EXPECT_STREQ(GameUtils::TAG_IS_COMPLETED, "IsCompleted");
  EXPECT_STREQ(GameUtils::QUALITY_LEVEL, "QualityLevel");
  EXPECT_STREQ(GameUtils::GAMESTATUS, "GameStatus");
}

TEST(PreferenceKeys, ReadsTakeTheKeysDefaultAndWritesUseItsName) {
  platform::LogSink log;
  // The path is empty, so the store works in memory and no file is needed.
  platform::PreferenceStore store({}, log);
  EXPECT_EQ(pref_keys::Read(store, pref_keys::kCameraFar), 300);
  // The default belongs to the suffix: level 3 has no entry, so the 1 of kIsLocked is returned.
  EXPECT_EQ(pref_keys::Read(store, "Level3", pref_keys::kIsLocked), 1);
  EXPECT_FALSE(pref_keys::Has(store, pref_keys::kGdpr));

  pref_keys::Write(store, pref_keys::kCameraFar, 120);
  pref_keys::Write(store, "Level3", pref_keys::kIsLocked, 0);
  pref_keys::Write(store, pref_keys::kGdpr, pref_keys::kShowIrrelevant);
  EXPECT_EQ(store.GetInt("CameraFar"), 120);
  // The fallback differs from the value written, so a 0 proves that the write went to this name.
  EXPECT_EQ(store.GetInt("Level3IsLocked", 1), 0);
  EXPECT_EQ(store.GetString("Gdpr"), "ShowIrrelevant");
  EXPECT_TRUE(pref_keys::Has(store, pref_keys::kGdpr));
  EXPECT_EQ(pref_keys::Read(store, pref_keys::kGdpr), "ShowIrrelevant");
}

// ---- no key spelled out anywhere else in the game's source --------------------------------

std::set<std::string> KeyNames() {
  // Names that the integer table does not hold, among them the suffixes and the two consent
  // answers.
  std::set<std::string> names{"Gdpr", "PrivacyLink", "ShowRelevant", "ShowIrrelevant", "IsLocked", "IsCompleted",
                              "GameStatus", "BikeSound", "QualityLevel", "EarnedStars"};
  for (const auto& c : kIntKeys) names.insert(c.name);
  return names;
}

// Record keys are composed and cannot be listed, so a text ending in either suffix counts too:
// "Truck2IsLocked" is caught by its ending.
bool IsKeyText(const std::string& text, const std::set<std::string>& keys) {
  auto ends_with = [&](std::string_view suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return keys.count(text) > 0 || ends_with("IsLocked") || ends_with("IsCompleted");
}

// String literals of C++ source that spell a key, as "line: text". Comments are skipped, and
// so are registered scene-field names (.Field("PrivacyLink", ...)), which are another format.
std::vector<std::string> BareKeys(const std::string& src, const std::set<std::string>& keys) {
  std::vector<std::string> found;
  int line = 1;
  std::size_t i = 0;
  // Moves i forward and counts the newlines passed, so the scan must advance through here to keep
  // its line numbers right. The end may lie past the text, even at npos, and then the scan simply
  // finishes.
  auto skip_to = [&](std::size_t end) {
    for (; i < end && i < src.size(); ++i)
      if (src[i] == '\n') ++line;
  };
  while (i < src.size()) {
    const char c = src[i];
    if (src.compare(i, 2, "//") == 0) {
      skip_to(src.find('\n', i));
    } else if (src.compare(i, 2, "/*") == 0) {
      const std::size_t end = src.find("*/", i + 2);
      skip_to(end == std::string::npos ? src.size() : end + 2);
    } else if (c == '\'') {
      // Character literals are stepped over so that a quote inside one does not open a string. An
      // escape counts as two characters.
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
      skip_to(j + 1);
    } else if (c == 'R' && src.compare(i + 1, 1, "\"") == 0) {
      const std::size_t open = src.find('(', i);
      // The delimiter lies between the quote and the parenthesis. For R"json( at i = 0 the
      // parenthesis is at 6, which gives 6 - 0 - 2 = 4 characters and the closing text )json". The
      // contents are skipped, so quotes in embedded text are not taken for strings.
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = src.find(close, open);
      skip_to(end == std::string::npos ? src.size() : end + close.size());
    } else if (c == '"') {
      // Kept from the opening quote, before the position moves on.
      const int at = line;
      std::size_t j = i + 1;
      std::string text;
      while (j < src.size() && src[j] != '"') {
        // Copies the backslash and lets the next statement copy the character after it, so an
        // escaped quote does not end the literal.
        if (src[j] == '\\') text += src[j++];
        text += src[j++];
      }
      // Looks back over blanks and line breaks to what stands before the quote, so a call broken
      // after its parenthesis is still recognised.
      std::size_t before = src.find_last_not_of(" \t\n", i == 0 ? 0 : i - 1);
      // "Field(" has six characters, so with its parenthesis at index 14 it starts at 9. The lower
      // bound keeps that subtraction from wrapping near the start of the text.
      const bool field_name = before != std::string::npos && before >= 5 && src.compare(before - 5, 6, "Field(") == 0;
      if (!field_name && IsKeyText(text, keys)) found.push_back(std::to_string(at) + ": \"" + text + "\"");
      skip_to(j + 1);
    } else {
      skip_to(i + 1);
    }
  }
  return found;
}

TEST(PreferenceKeys, TheScanFindsKeysInCodeButNotInCommentsOrFieldNames) {
  const auto keys = KeyNames();
  struct Case {
    const char* source;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"(Prefs().SetInt("CameraFar", 10);)", {"1: \"CameraFar\""}},
      {"int a;\nauto k = std::string(\"Truck2IsLocked\");", {"2: \"Truck2IsLocked\""}},
      {R"(name + "IsCompleted")", {"1: \"IsCompleted\""}},
      {"// the \"Gdpr\" answer\n/* \"Map\" */ Find(\"Minimap\");", {}},
      {R"(registry.Field("PrivacyLink", &LoadingGame::PrivacyLink);)", {}},
      {"char q = '\"'; Log(\"Map\");", {"1: \"Map\""}},
      {"auto s = R\"(\"Gdpr\")\"; Log(\"Traffic light\");", {}},
      {R"(Log("say \"Map\""); Find("Map");)", {"1: \"Map\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(BareKeys(c.source, keys), c.expected) << c.source;
}

TEST(PreferenceKeys, NoKeyIsSpelledOutInTheGameSourceOutsideItsHeader) {
  const std::filesystem::path src = CARGOHAUL_SOURCE_TREE;
  const std::filesystem::path header = src / "core/preference_keys.h";
  // If the header moved, the comparison that exempts it would match no file and its own
  // definitions would be reported, so its absence is shown first.
  ASSERT_TRUE(std::filesystem::exists(header)) << header;
  const auto keys = KeyNames();
  int scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") || entry.path() == header) continue;
    ++scanned;
    // A hit begins with its line number, so the message reads as path, line and text.
    for (const auto& hit : BareKeys(testing_support::ReadFile(entry.path()), keys))
      ADD_FAILURE() << entry.path().lexically_relative(src).string() << ":" << hit
                    << " spells a preference key; use its constant in core/preference_keys.h";
  }
  // Without this a wrong path or an empty tree would pass with nothing scanned.
  EXPECT_GT(scanned, 50);
}

}  // namespace
