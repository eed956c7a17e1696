/*
 * Runs ParallelMap over several counts and thread numbers and checks that each index is worked
 * once, with its result at that index. A second case lets one piece throw and checks that the
 * exception reaches the caller after the other pieces have ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Parallel.h"

namespace engine {
namespace {

TEST(ParallelMap, GivesEachResultAtItsIndexWhateverTheThreads) {
  struct Case {
    size_t count;
    unsigned threads;
  };
  for (Case c : {Case{0, 0}, Case{1, 4}, Case{7, 1}, Case{200, 3}, Case{200, 0}}) {
    // Atomic because pieces may run on different threads at once; one counter per index shows a
    // piece that was skipped or run twice.
    std::vector<std::atomic<int>> calls(c.count);
    std::vector<std::string> results = ParallelMap(
        c.count,
        [&](size_t i) {
          ++calls[i];
          if (i % 5 == 0) std::this_thread::yield();  // finish out of order
          return std::to_string(i * i);
        },
        c.threads);
    ASSERT_EQ(results.size(), c.count) << c.count << " on " << c.threads;
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(results[i], std::to_string(i * i)) << i;
      EXPECT_EQ(calls[i].load(), 1) << i;
    }
  }
}

TEST(ParallelMap, RethrowsAFailureOnceAllThreadsHaveStopped) {
  std::atomic<int> running{0};
  EXPECT_THROW(ParallelMap(
                   64,
                   [&](size_t i) {
                     ++running;
                     if (i == 9) throw std::runtime_error("drawing 9 is unreadable");
                     // The throwing piece never gets here, so its increment stays and the count
                     // ends at 1.
                     --running;
                     return int(i);
                   },
                   4),
               std::runtime_error);
  EXPECT_EQ(running.load(), 1);  // only the failed piece never finished: no thread was still at work
}

}  // namespace
}  // namespace engine
