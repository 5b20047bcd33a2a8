// A recorded session replays to the same result: a level autoplayed with --record, then the
// recording played with --script from the same empty folder, ends with the truck in the same
// place, the level completed in both and the same saved game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/test_support.h"

namespace {

using nlohmann::json;

// Finds an object by its path, which must begin with a slash, or returns null. For
// "/Trucks/Truck1" the second slash is at 7, so the name is the 6 characters "Trucks", and the
// search goes on among its children with "/Truck1". The first object with a matching name decides.
// The pointer leads into the caller's document and is valid only while that lives.
const json* Find(const json& objects, const std::string& path) {
  const auto slash = path.find('/', 1);
  const std::string name = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (const auto& o : objects)
    if (o.value("name", "") == name)
      return slash == std::string::npos ? &o
             : o.contains("children")  ? Find(o["children"], path.substr(slash))
                                       : nullptr;
  return nullptr;
}

TEST(RecordedSession, AnAutoplayedLevelReplaysToTheSamePlaceOutcomeAndSavedGame) {
  testing_support::TempDir work;
  const auto dir = work.Path();
  const std::string level = "--headless --level hill:1 --truck 1";
  testing_support::WriteFile(dir / "play.script", "autoplay\ndump-scene " + (dir / "played.json").string() + "\n");
  const auto played = testing_support::RunGame(CARGOHAUL_PROOF_GAME, level + " --data-dir " + (dir / "a").string() +
                                                                         " --script " + (dir / "play.script").string() +
                                                                         " --record " + (dir / "session.script").string());
  ASSERT_EQ(played.status, 0) << played.output;
  // The recording becomes the replay script with one dump line added at the end. The test adds no
  // autoplay line of its own, and the check for a pointer press shows that real input was
  // recorded.
  const std::string recording = testing_support::ReadFile(dir / "session.script");
  EXPECT_NE(recording.find("input pointer-down"), std::string::npos) << "the HUD's presses are in it";
  testing_support::WriteFile(dir / "replay.script",
                             recording + "dump-scene " + (dir / "replayed.json").string() + "\n");
  const auto replayed = testing_support::RunGame(CARGOHAUL_PROOF_GAME, level + " --data-dir " + (dir / "b").string() +
                                                                           " --script " + (dir / "replay.script").string());
  ASSERT_EQ(replayed.status, 0) << replayed.output;

  const json a = json::parse(testing_support::ReadFile(dir / "played.json"));
  const json b = json::parse(testing_support::ReadFile(dir / "replayed.json"));
  // Takes the object list from either form of dump, wrapped in "objects" or bare. These are
  // references into a and b, so the pointers from Find stay valid to the end of the test.
  const json& objects_a = a.contains("objects") ? a["objects"] : a;
  const json& objects_b = b.contains("objects") ? b["objects"] : b;
  for (const char* path : {"/Trucks/Truck1", "/DriveCanvas/LevelCompleteMainPanel"}) {
    SCOPED_TRACE(path);
    const json* in_a = Find(objects_a, path);
    const json* in_b = Find(objects_b, path);
    ASSERT_TRUE(in_a && in_b);
    // Compared exactly: a replay that drifts by the smallest amount fails. A field held by only
    // one of the dumps fails too, since the other side reads as null.
    for (const char* field : {"position", "rotation", "active"})
      EXPECT_EQ(in_a->value(field, json()), in_b->value(field, json())) << field;
  }
  // Equal fields alone would also pass with the panel hidden in both runs. With the equality
  // above, checking one side settles it for both.
  EXPECT_TRUE(Find(objects_b, "/DriveCanvas/LevelCompleteMainPanel")->value("active", false)) << "completed";
  EXPECT_EQ(testing_support::ReadFile(dir / "a" / "prefs.json"), testing_support::ReadFile(dir / "b" / "prefs.json"));
}

}  // namespace
