/*
 * Checks that one holder at a time owns a data folder and that an engine respects this. The lock
 * tests take, move and release locks on temporary folders and read the lock file and the problem
 * text. The engine test holds the lock itself as the other game, sees that an engine on the same
 * folder can read preferences but changes nothing, then gives the lock up and sees a new engine
 * save and clean up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/engine/data_folder_lock.h"
#include "platform/engine/engine.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(DataFolderLock, OneHolderAtATime) {
  TempDir dir;
  // None of these nested folders exists yet; taking the lock has to create them.
  const auto folder = dir.Path() / "made/on/demand";
  {
    DataFolderLock first(folder);
    ASSERT_TRUE(first.Held()) << first.Problem();
    EXPECT_EQ(ReadFile(folder / DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");
    // The second attempt comes from the same process and must still fail, so the lock belongs to
    // its holder object and not to the process as a whole.
    DataFolderLock second(folder);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.InUse());
    EXPECT_EQ(second.Problem(), "the data folder " + folder.string() + " is in use by another game (process " +
                                    std::to_string(::getpid()) + ")");
    // Moving hands the lock over without a gap: the folder stays taken although its first holder
    // no longer has it.
    DataFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(DataFolderLock(folder).Held());
  }
  EXPECT_TRUE(DataFolderLock(folder).Held()) << "released with its holder";
}

TEST(DataFolderLock, APlantedLinkOrAFileInTheWayIsAProblemNotALock) {
  TempDir dir;
  WriteFile(dir.Path() / "target", "keep");
  std::filesystem::create_directory(dir.Path() / "linked");
  std::filesystem::create_symlink(dir.Path() / "target", dir.Path() / "linked" / DataFolderLock::kFileName);
  DataFolderLock linked(dir.Path() / "linked");
  EXPECT_FALSE(linked.Held());
  // Held and InUse are both false here, which tells a folder that cannot be locked from one that
  // another game has.
  EXPECT_FALSE(linked.InUse());
  EXPECT_NE(linked.Problem().find("cannot open " + (dir.Path() / "linked").string()), std::string::npos)
      << linked.Problem();
  // Unchanged content shows that the link was not followed, since a lock taken through it would
  // have written a process id into the target.
  EXPECT_EQ(ReadFile(dir.Path() / "target"), "keep");

  WriteFile(dir.Path() / "file", "");
  DataFolderLock under_a_file(dir.Path() / "file/data");
  EXPECT_FALSE(under_a_file.Held());
  EXPECT_NE(under_a_file.Problem().find("cannot make the data folder"), std::string::npos) << under_a_file.Problem();
}

TEST(DataFolderLock, AnEngineOnAFolderInUseNeitherWritesNorCleansIt) {
  TempDir dir;
  WriteFile(dir.Path() / "prefs.json", R"({"format": "cargohaul-prefs", "version": 1, "values": {"Curreny": 7}})");
  WriteFile(dir.Path() / "prefs.json.tmp-0000000000000001", "the other game's save in flight");
  DataFolderLock other_game(dir.Path());
  ASSERT_TRUE(other_game.Held());
  {
    // The inner scope destroys this engine before the files are checked, so anything written at
    // shutdown would be noticed too.
    Engine engine(EngineOptions{{}, dir.Path(), false});
    EXPECT_TRUE(engine.DataFolder().InUse());
    EXPECT_TRUE(engine.Prefs().ReadOnly());
    EXPECT_EQ(engine.Prefs().GetInt("Curreny"), 7) << "reading is safe";
    engine.Prefs().SetInt("Curreny", 8);
    EXPECT_FALSE(engine.Prefs().Save());
  }
  EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"Curreny\": 7"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.tmp-0000000000000001"));

  // Assigning an empty lock releases the folder. This must come before the next engine is built,
  // as that engine tries for the lock when constructed.
  other_game = DataFolderLock();
  Engine engine(EngineOptions{{}, dir.Path(), false});
  EXPECT_TRUE(engine.DataFolder().Held());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp-0000000000000001")) << "the owner cleans up";
  engine.Prefs().SetInt("Curreny", 8);
  EXPECT_TRUE(engine.Prefs().Save());
}
