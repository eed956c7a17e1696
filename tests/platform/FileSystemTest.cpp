/*
 * Covers the real file system and a wrapper around it that can be told to fail. Both look at the
 * same files, so a fault is caused through the wrapper and its result can be read through the real
 * object. Each test starts with one file holding `old content`, written in SetUp. The replacement
 * tests arm a fault, write through the wrapper and check that the file holds one complete content,
 * the old or the new.
 */
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

using namespace platform;

struct FileSystemTest : ::testing::Test {
  test::TestFolder folder;
  RealFileSystem real;
  // This member and `file` are built from members above them, so the order of declaration matters.
  FaultyFileSystem faulty{real};
  std::filesystem::path file = folder / "record.json";

  void SetUp() override { ASSERT_TRUE(real.WriteFileAtomic(file, "old content")); }
  // A failed read becomes a text that no test writes, so it shows up as an ordinary mismatch in
  // the comparison.
  std::string Content() { return real.ReadFile(file).ValueOr("<unreadable>"); }
};

TEST_F(FileSystemTest, BasicOperations) {
  EXPECT_EQ(Content(), "old content");
  ASSERT_TRUE(real.CreateDirectories(folder / "a/b"));
  // Creating a folder that already exists counts as success.
  ASSERT_TRUE(real.CreateDirectories(folder / "a/b"));
  ASSERT_TRUE(real.WriteFile(folder / "a/b/x", std::string(100'000, 'x')));
  EXPECT_EQ(real.ReadFile(folder / "a/b/x").Value().size(), 100'000u);
  ASSERT_TRUE(real.Rename(folder / "a/b/x", folder / "a/y"));
  EXPECT_FALSE(real.Exists(folder / "a/b/x"));
  // The names come without their path, folders as well as files, and only from this one level. The
  // comparison also depends on their sorted order.
  EXPECT_EQ(real.List(folder / "a").Value(), (std::vector<std::string>{"b", "y"}));
  ASSERT_TRUE(real.Remove(folder / "a/y"));
  ASSERT_TRUE(real.Remove(folder / "a/y"));  // already gone
  EXPECT_EQ(real.List(folder.Path()).Value(), (std::vector<std::string>{"a", "record.json"}));

  const Result<std::string> missing = real.ReadFile(folder / "missing.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Message().find("missing.json"), std::string::npos) << missing.Message();
  const Status blocked = real.CreateDirectories(file / "sub");
  ASSERT_FALSE(blocked.Ok());
  EXPECT_NE(blocked.Message().find("record.json"), std::string::npos) << blocked.Message();
  EXPECT_FALSE(real.List(folder / "none").Ok());
}

// Whatever step of the replacement fails, the old content stays whole and no temporary file is left behind.
TEST_F(FileSystemTest, AtomicWriteKeepsOldFileUnderFaults) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so each converts to this plain function pointer.
    void (*arm)(FaultyFileSystem&);
  };
  const Case cases[] = {
      {"write fails", [](FaultyFileSystem& fs) { fs.Fail(FileOperation::Write); }},
      {"write stops short", [](FaultyFileSystem& fs) { fs.ShortWrite(3); }},
      {"rename fails", [](FaultyFileSystem& fs) { fs.Fail(FileOperation::Rename); }},
      {"rename fails, clean-up fails",
       [](FaultyFileSystem& fs) {
         // Faults on different operations can be armed together. This pair reaches past the rename
         // into the clean-up, and the old content must survive that too.
         fs.Fail(FileOperation::Rename);
         fs.Fail(FileOperation::Remove);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arm(faulty);
    const Status status = faulty.WriteFileAtomic(file, "new content that is longer");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Message().find("injected fault"), std::string::npos) << status.Message();
    EXPECT_EQ(Content(), "old content");
    // Drops any fault still armed, then removes a temporary file that a failed clean-up may have
    // left, so that one case cannot affect the next.
    faulty.Clear();
    (void)real.Remove(folder / "record.json.tmp");
  }
  // A stale temporary file from a crash does not disturb the next write.
  ASSERT_TRUE(real.WriteFile(folder / "record.json.tmp", "half"));
  ASSERT_TRUE(faulty.WriteFileAtomic(file, "new"));
  EXPECT_EQ(Content(), "new");
  EXPECT_EQ(real.List(folder.Path()).Value(), std::vector<std::string>{"record.json"});
}

TEST_F(FileSystemTest, FaultsFireOnTheNthCallOnce) {
  // The first read passes, the second fails, and the third passes again because the fault is spent
  // once it has fired. Failed calls are counted too, hence the 3.
  faulty.Fail(FileOperation::Read, 2);
  EXPECT_TRUE(faulty.ReadFile(file).Ok());
  EXPECT_FALSE(faulty.ReadFile(file).Ok());
  EXPECT_TRUE(faulty.ReadFile(file).Ok());
  EXPECT_EQ(faulty.Calls(FileOperation::Read), 3);

  faulty.Fail(FileOperation::List);
  faulty.Fail(FileOperation::CreateDirectories);
  EXPECT_FALSE(faulty.List(folder.Path()).Ok());
  EXPECT_FALSE(faulty.CreateDirectories(folder / "d"));
  // The injected failure takes the place of the real call, so nothing was created.
  EXPECT_FALSE(real.Exists(folder / "d"));
  EXPECT_TRUE(faulty.List(folder.Path()).Ok());
}

// A disk that fails by chance: some replacements fail and leave the last good content whole, reads never fail, the
// same seed fails the same calls, and a share of 0 ends it.
TEST_F(FileSystemTest, RandomFaultsFailSomeWritesAndRepeatWithTheSeed) {
  // Makes 200 replacements at a failure share of 0.4 and returns one sign for each, + for written
  // and - for failed, so that two runs can be compared as strings.
  auto outcomes = [&](uint64_t seed) {
    faulty.FailAtRandom(0.4, seed);
    // `last` starts from what the file holds now, since an earlier run leaves its content behind
    // and the very first write may fail.
    std::string pattern, last = Content();
    for (int i = 0; i < 200; ++i) {
      const std::string next = "content " + std::to_string(i);
      const bool written = faulty.WriteFileAtomic(file, next).Ok();
      pattern += written ? '+' : '-';
      if (written) last = next;
      EXPECT_EQ(faulty.ReadFile(file).ValueOr("<unreadable>"), last) << "after write " << i;
    }
    EXPECT_EQ(real.List(folder.Path()).Value(), std::vector<std::string>{"record.json"});
    return pattern;
  };
  const std::string first = outcomes(7);
  EXPECT_NE(first.find('+'), std::string::npos);
  EXPECT_NE(first.find('-'), std::string::npos);
  // Passing the seed again restarts the sequence of faults, so the run repeats although the file
  // starts with different content.
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
  faulty.FailAtRandom(0, 7);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(faulty.WriteFileAtomic(file, "steady"));
}
