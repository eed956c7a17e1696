/*
 * Checks how the assets folder is found from the program's path and how files in it are then
 * located and read. The search climbs from the program's folder and accepts an assets folder only
 * if it holds a file named ASSETS; failing that, an environment variable decides. Each test builds
 * its own folder tree.
 */
#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "platform/TestFolder.h"

using namespace platform;

TEST(Assets, FoundBesideTheProgramOrItsParents) {
  test::TestFolder root;
  RealFileSystem files;
  ASSERT_TRUE(files.CreateDirectories(root / "build/release/bin"));
  ASSERT_TRUE(files.CreateDirectories(root / "assets/config"));
  // No file is created at this path; the search needs only the folders above it.
  const auto program = root / "build/release/bin/vantorel";
  const Environment none = Environment::Fixed({});

  // Without the marker the folder is not taken.
  auto missing = FindAssetsFolder(program, none);
  ASSERT_FALSE(missing.Ok());
  // The error names a folder that was tried and the variable that can be set instead.
  EXPECT_NE(missing.Message().find((root / "assets").string()), std::string::npos) << missing.Message();
  EXPECT_NE(missing.Message().find("VANTOREL_ASSETS"), std::string::npos);

  ASSERT_TRUE(files.WriteFile(root / "assets/ASSETS", ""));
  EXPECT_EQ(FindAssetsFolder(program, none).Value(), root / "assets");
  // Four levels up is too far; the environment then decides.
  ASSERT_TRUE(files.CreateDirectories(root / "a/b/c/d"));
  // Here the root is four folders above the program's own, while from build/release/bin it was
  // three.
  EXPECT_FALSE(FindAssetsFolder(root / "a/b/c/d/program", none).Ok());
  EXPECT_EQ(
      FindAssetsFolder(root / "a/b/c/d/program", Environment::Fixed({{"VANTOREL_ASSETS", (root / "assets").string()}}))
          .Value(),
      root / "assets");

  // The test program itself finds the repository's folder.
  const auto self = ExecutablePath();
  ASSERT_TRUE(self.Ok()) << self.Message();
  const auto repository = FindAssetsFolder(self.Value(), none);
  ASSERT_TRUE(repository.Ok()) << repository.Message();
  // Both sides are made canonical because the same folder can be spelled differently, for example
  // through a symbolic link.
  EXPECT_EQ(std::filesystem::weakly_canonical(repository.Value()),
            std::filesystem::weakly_canonical(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets"));
}

TEST(Assets, LocateAndReadName) {
  test::TestFolder root;
  RealFileSystem files;
  ASSERT_TRUE(files.CreateDirectories(root / "config"));
  ASSERT_TRUE(files.WriteFile(root / "config/services.json", "{}"));
  const Assets assets(root.Path(), files);
  EXPECT_EQ(assets.Read("config/services.json").Value(), "{}");
  EXPECT_EQ(assets.Locate("config/services.json").Value(), root / "config/services.json");

  const auto missing = assets.Read("strings/en.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Message(), "missing asset " + (root / "strings/en.json").string());
  // An empty name, an absolute one and names that climb out of the root are refused, even when the
  // climb comes after a valid folder.
  for (const char* name : {"", "/etc/passwd", "../secret", "config/../../secret"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(assets.Locate(name).Ok());
  }
}
