/*
 * Checks the text log and the JSON lines file against real files in a temporary folder. A manual
 * clock makes the time stamps exact, so whole file contents can be compared. The first test takes
 * a log through writing, reopening and rolling over, the second lets four threads write to both
 * files at once, and the last blocks the folder that the log needs.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/FileLog.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

using namespace platform;
using namespace std::chrono_literals;

TEST(FileLog, StampsLinesAndRollsOver) {
  test::TestFolder folder;
  RealFileSystem files;
  ManualClock clock;
  const auto path = folder / "logs/game.log";
  {
    auto log = FileLog::Open(path, clock, 100);
    ASSERT_TRUE(log.Ok()) << log.Message();
    // The line feed inside the message is written as a backslash and an n, so that one entry stays
    // one line.
    log.Value()->Write("warning", "first\nsecond");
    clock.Advance(1500ms);
    log.Value()->Write("error", "later");
  }
  EXPECT_EQ(files.ReadFile(path).Value(),
            "2026-03-04T12:00:00.000Z warning first\\nsecond\n"
            "2026-03-04T12:00:01.500Z error later\n");

  // Reopening appends; a line that would pass the limit starts a new file and keeps one old one.
  auto log = FileLog::Open(path, clock, 100);
  ASSERT_TRUE(log.Ok());
  // The file holds 47 + 37 = 84 bytes and this line needs 36. That makes 120, over the limit of
  // 100, so the line goes to a new file.
  log.Value()->Write("info", "third");
  EXPECT_EQ(files.ReadFile(path).Value(), "2026-03-04T12:00:01.500Z info third\n");
  EXPECT_NE(files.ReadFile(folder / "logs/game.log.1").Value().find("later"), std::string::npos);
  // This line takes 111 bytes, more than the limit by itself, and is still written whole. It
  // pushes `third` into the old file, and `fourth` then pushes it there in turn.
  log.Value()->Write("info", std::string(80, 'x'));
  log.Value()->Write("info", "fourth");
  EXPECT_EQ(files.ReadFile(path).Value(), "2026-03-04T12:00:01.500Z info fourth\n");
  EXPECT_NE(files.ReadFile(folder / "logs/game.log.1").Value().find("xxx"), std::string::npos);
  EXPECT_EQ(files.List(folder / "logs").Value(), (std::vector<std::string>{"game.log", "game.log.1"}));
}

TEST(FileLog, ConcurrentWritersKeepLinesWhole) {
  test::TestFolder folder;
  ManualClock clock;
  // 800 lines of 81 bytes, 64,800 in all, must stay in this one file, so the default limit has to
  // be larger than that.
  auto log = FileLog::Open(folder / "game.log", clock);
  auto lines = JsonLinesFile::Open(folder / "logs/analytics.jsonl");
  ASSERT_TRUE(log.Ok() && lines.Ok());
  std::vector<std::thread> writers;
  writers.reserve(4);
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        log.Value()->Write("info", std::string(50, 'a'));
        (void)lines.Value()->Append(R"({"event":"level_start"})");
      }
    });
  for (auto& writer : writers) writer.join();

  RealFileSystem files;
  for (const auto& [file, expected] :
       {std::pair{folder / "game.log", "2026-03-04T12:00:00.000Z info " + std::string(50, 'a')},
        std::pair{folder / "logs/analytics.jsonl", std::string(R"({"event":"level_start"})")}}) {
    const std::string content = files.ReadFile(file).Value();
    size_t count = 0;
    for (size_t start = 0; start < content.size(); ++count) {
      const size_t end = content.find('\n', start);
      // Comparing whole lines catches the text of two writers mixed together; the count of 4 x 200
      // below catches lost lines.
      ASSERT_EQ(content.substr(start, end - start), expected);
      start = end + 1;
    }
    EXPECT_EQ(count, 800u);
  }
  // A record with a line feed in it would read back as several lines, so it is refused.
  EXPECT_FALSE(lines.Value()->Append("{\n}").Ok());
}

TEST(FileLog, UnopenableFileIsAnError) {
  test::TestFolder folder;
  RealFileSystem files;
  ASSERT_TRUE(files.WriteFile(folder / "logs", "a file where the folder should be"));
  ManualClock clock;
  const auto log = FileLog::Open(folder / "logs/game.log", clock);
  ASSERT_FALSE(log.Ok());
  EXPECT_NE(log.Message().find("logs"), std::string::npos) << log.Message();
}
