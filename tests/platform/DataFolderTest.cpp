/*
 * Checks which data folder is chosen and that one folder cannot be opened twice at a time.
 * Choosing only works out a path from the option and the environment; Open makes the folder and
 * holds it until the returned object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

using namespace platform;

TEST(DataFolder, ChoosesExplicitThenXdgThenHome) {
  const auto both = Environment::Fixed({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}});
  EXPECT_EQ(ChooseDataFolder(std::filesystem::path("/chosen"), both).Value(), "/chosen");
  EXPECT_EQ(ChooseDataFolder(std::nullopt, both).Value(), "/x/data/vantorel");
  // An empty XDG_DATA_HOME counts as unset, so the path is built from HOME.
  EXPECT_EQ(ChooseDataFolder(std::nullopt, Environment::Fixed({{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}})).Value(),
            "/home/p/.local/share/vantorel");
  const auto none = ChooseDataFolder(std::nullopt, Environment::Fixed({}));
  ASSERT_FALSE(none.Ok());
  EXPECT_NE(none.Message().find("--data-dir"), std::string::npos);
}

TEST(DataFolder, SecondOpenIsRefusedUntilTheFirstCloses) {
  test::TestFolder root;
  // Neither folder exists yet, so Open has to create the parent as well.
  const auto path = root / "deep/data";
  auto first = DataFolder::Open(path);
  ASSERT_TRUE(first.Ok()) << first.Message();
  EXPECT_EQ(first.Value()->Path(), path);
  EXPECT_EQ(*first.Value() / "prefs.json", path / "prefs.json");

  const auto second = DataFolder::Open(path);
  ASSERT_FALSE(second.Ok());
  EXPECT_EQ(second.Message(), "the data folder " + path.string() + " is in use by another copy of the game");

  // Destroying the object gives up the hold; without this the next Open would be refused like the
  // second one.
  first.Value().reset();
  EXPECT_TRUE(DataFolder::Open(path).Ok());
}

TEST(DataFolder, UnusableFolderIsAnError) {
  test::TestFolder root;
  RealFileSystem files;
  ASSERT_TRUE(files.WriteFile(root / "file", "x"));
  // A file in the way, a folder beneath a file, and a file system nobody may write to, root included.
  for (const auto& path : {root / "file", root / "file/data", std::filesystem::path("/proc/vantorel")}) {
    SCOPED_TRACE(path.string());
    const auto opened = DataFolder::Open(path);
    ASSERT_FALSE(opened.Ok());
    // The message must name the path, whatever made the folder unusable.
    EXPECT_NE(opened.Message().find(path.string()), std::string::npos) << opened.Message();
  }
}
