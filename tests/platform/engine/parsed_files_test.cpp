// Content files are parsed once while their text stays the same, and prefab sources are asked
// once per name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/parsed_files.h"
#include "platform/engine/prefab_library.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::TempDir;

namespace {

// The temporary stream closes at the end of the statement, so the whole text is in the file before
// the next read. Binary mode keeps the bytes as given.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

TEST(ParsedFiles, KeepsAFileUntilItsTextChanges) {
  TempDir dir;
  const auto file = dir.Path() / "a.json";
  Write(file, R"({"v": 1})");
  ParsedFiles files;
  const auto first = files.Read(file);
  // Compares the handles, not the contents: equal means the very same parsed document came back.
  EXPECT_EQ(files.Read(file), first) << "the same text is not parsed again";
  Write(file, R"({"v": 2})");  // same size, at once: the text decides
  const auto edited = files.Read(file);
  EXPECT_NE(edited, first);
  EXPECT_EQ(edited->Root()["v"].get<int>(), 2);
  // The edited text took the place of the old one under the same path; the count does not grow
  // with each edit.
  EXPECT_EQ(files.KeptCount(), 1u);
}

TEST(ParsedFiles, FaultsNameTheFileAndAreNotKept) {
  TempDir dir;
  ParsedFiles files;
  const auto broken = dir.Path() / "broken.json";
  Write(broken, R"({"v": )");
  // One file is cut off after the colon and the other does not exist. Both must throw, with the
  // path in the message.
  for (const auto& file : {broken, dir.Path() / "missing.json"}) {
    try {
      files.Read(file);
      ADD_FAILURE() << file << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(files.KeptCount(), 0u);
}

TEST(ParsedFiles, LargeFilesAreParsedEachTime) {
  TempDir dir;
  const auto file = dir.Path() / "big.json";
  // The brackets and quotes add four bytes, so the file is just over the largest size that is
  // kept.
  Write(file, "[\"" + std::string(ParsedFiles::kLargestKept, 'x') + "\"]");
  ParsedFiles files;
  // Both results live until the comparison is done, so the second cannot reuse the address of the
  // first and look equal by chance.
  EXPECT_NE(files.Read(file), files.Read(file));
  EXPECT_EQ(files.KeptCount(), 0u);
}

TEST(PrefabLibrarySources, EachNameIsMadeOnceUntilASourceIsAdded) {
  TempDir dir;
  PrefabLibrary library(dir.Path());
  int made = 0;
  library.AddSource("counting", [&](const std::string& name) -> std::optional<nlohmann::json> {
    ++made;
    return nlohmann::json{{"name", name}};
  });
  EXPECT_EQ(library.Get("rigs/A"), library.Get("rigs/A"));
  library.Get("rigs/B");
  // A was asked for twice and B once, but the source ran once per name.
  EXPECT_EQ(made, 2);
  // Declines every name, so "counting" still answers. Adding it drops what was remembered, which
  // makes A a second time and brings the count from 2 to 3.
  library.AddSource("other", [](const std::string&) { return std::optional<nlohmann::json>(); });
  EXPECT_EQ(library.Find("rigs/A").entry["name"].get<std::string>(), "rigs/A");
  EXPECT_EQ(made, 3);
}

TEST(PrefabLibraryFiles, AnUnchangedFileGivesTheSamePrefabAndAnEditIsSeen) {
  TempDir dir;
  const auto file = dir.Path() / "crate.json";
  Write(file, R"({"name": "Crate1"})");
  ParsedFiles files;
  PrefabLibrary library(dir.Path(), &files);
  const auto first = library.Get("crate");
  EXPECT_EQ(library.Get("crate"), first) << "the entry is not copied again";
  // The library must notice the new text through the shared parsed files, with no call that tells
  // it to reload.
  Write(file, R"({"name": "Crate2"})");
  const auto edited = library.Get("crate");
  EXPECT_NE(edited, first);
  EXPECT_EQ(edited->entry["name"].get<std::string>(), "Crate2");
  EXPECT_EQ(first->entry["name"].get<std::string>(), "Crate1") << "a prefab handed out stays as it was";

  library.AddSource("claims crate", [](const std::string& name) -> std::optional<nlohmann::json> {
    return nlohmann::json{{"name", name + " from source"}};
  });
  // A source's answer wins over the file of the same name, even though the file's prefab was
  // already handed out.
  EXPECT_EQ(library.Get("crate")->entry["name"].get<std::string>(), "crate from source");

  PrefabLibrary unshared(dir.Path());  // no parsed files: each read is a fresh copy
  EXPECT_NE(unshared.Get("crate"), unshared.Get("crate"));
}
