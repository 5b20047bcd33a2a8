/*
 * Checks that JSON text parses into a document whose views can be read without testing shapes
 * first. A parse that fails must give a message with the place and leave the root null. Views must
 * answer for absent keys, wrong kinds and indexes past the end as they do for null. A document
 * built from an nlohmann value must give back the same values in the same order.
 */
#include "platform/engine/json_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/json_file.h"

using platform::JsonDocument;
using platform::JsonView;

TEST(JsonDocument, FaultsSayWhereAndWhat) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // 600 levels, past the limit of 512 that the message names.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  // Each expected text is only the start of the message. In the syntax case the brace that stands
  // where a value should be is the 12th character of the second line, and in "{} {}" the second
  // object begins at column 4; both counts start at 1. The byte C3 opens a two-byte UTF-8 sequence
  // that 28 cannot continue.
  const Case cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": }\n]}", "malformed JSON at line 2, column 12: Invalid value."},
      {"trailing text", "{} {}", "malformed JSON at line 1, column 4:"},
      {"invalid UTF-8", "{\"name\": \"\xC3\x28\"}", "malformed JSON at line 1, column"},
      {"nesting", deep, "nests lists and objects deeper than 512 levels"},
      {"empty", "", "malformed JSON at line 1, column 1:"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    const auto why = platform::ParseContentJson(c.text, doc);
    ASSERT_TRUE(why.has_value()) << c.name;
    // rfind with position 0 matches only at the beginning, so this is a "starts with" test.
    EXPECT_EQ(why->rfind(c.expected, 0), 0u) << c.name << ": " << *why;
    EXPECT_TRUE(doc.Root().is_null()) << c.name << ": a failed parse leaves nothing behind";
  }
  JsonDocument doc;
  EXPECT_FALSE(platform::ParseContentJson(std::string(512, '[') + std::string(512, ']'), doc)) << "the limit itself is fine";
}

TEST(JsonView, AnyAccessOnAnyShapeIsSafeAndMissingReadsAsNull) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(R"({"b": true, "i": -3, "u": 18446744073709551615, "f": 2.5, "s": "héllo", "l": [1, "x"], "o": {"k": null}})", 16).empty());
  const JsonView root = doc.Root();
  EXPECT_EQ(root.size(), 7u);
  EXPECT_TRUE(root["b"].get<bool>());
  EXPECT_EQ(root["i"].get<int>(), -3);
  EXPECT_TRUE(root["i"].is_number_integer());
  // This is 2^64 - 1, beyond any signed 64-bit integer, and it must still count as an integer and
  // keep its exact value.
  EXPECT_TRUE(root["u"].is_number_integer());
  EXPECT_EQ(root["u"].get<unsigned long long>(), 18446744073709551615ull);
  EXPECT_TRUE(root["f"].is_number_float());
  EXPECT_FLOAT_EQ(root["f"].get<float>(), 2.5f);
  EXPECT_EQ(root["s"].get<std::string>(), "héllo");
  EXPECT_EQ(root["l"][1].get<std::string>(), "x");
  // A null written in the text exists; an absent key also reads as null but does not exist.
  // exists() is what tells them apart.
  EXPECT_TRUE(root["o"]["k"].exists());
  EXPECT_TRUE(root["o"]["k"].is_null());

  // An absent key, an index past a two-item list, a string and a boolean used as containers, and
  // an object asked by number. The chain on "b" goes on through a view that is already missing.
  for (const JsonView missing : {root["nope"], root["l"][2], root["s"][0], root["s"]["k"], root["b"]["x"][3], root[0]}) {
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.is_null());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.begin(), missing.end());
    EXPECT_EQ(missing.items().begin(), missing.items().end());
    EXPECT_EQ(missing.get<std::string>(), "");
    EXPECT_EQ(missing.dump(), "null");
  }
  EXPECT_EQ(root["s"].get<int>(), 0) << "a kind mismatch reads as zero";

  std::string keys;
  // Lists and objects get a star, so "l" and "o" show up as "l*" and "o*".
  for (auto& [key, value] : root.items()) keys += std::string(key) + (value.is_primitive() ? "" : "*");
  EXPECT_EQ(keys, "biufsl*o*") << "keys in the order the text gives them";
  int items = 0;
  for (JsonView item : root["l"]) items += item.exists();
  EXPECT_EQ(items, 2);
}

TEST(JsonDocument, CopiesOfWrittenJsonReadBackTheSame) {
  // nlohmann reads a braced list of pairs that start with strings as an object, so "components" is
  // a list holding one object. Its default object type sorts keys, and the copy has to keep that
  // order for the dumps to match.
  const nlohmann::json written = {{"name", "Truck1"},
                                  {"position", {1.5, -2, 3}},
                                  {"big", 18446744073709551615ull},
                                  {"components", {{{"type", "MeshRenderer"}, {"enabled", false}, {"tag", nullptr}}}}};
  const auto doc = JsonDocument::From(written);
  EXPECT_EQ(doc->Root().dump(), written.dump()) << "the same values, in the same order";
  EXPECT_EQ(doc->Root()["components"][0]["type"].get<std::string>(), "MeshRenderer");
  // The -2 stays an integer though its neighbour 1.5 is a float.
  EXPECT_TRUE(doc->Root()["position"][1].is_number_integer());
}
