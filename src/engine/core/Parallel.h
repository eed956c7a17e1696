#pragma once
// Independent pieces of start-up work (rasterising drawings, decoding sounds) spread over the machine's cores.
// The results come back in the order of their indices, so what follows does not depend on which thread finished
// first. The work must touch nothing shared: no runtime, no GL, no log.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

// Runs work(i) for every i in [0, count) on up to `threads` threads (the calling one among them; 0: one for each
// core, at most four) and returns the results by index. The first exception thrown is rethrown here once every
// thread has stopped.
template <class Work>
auto ParallelMap(size_t count, Work work, unsigned threads = 0) -> std::vector<decltype(work(size_t{}))> {
  using Result = decltype(work(size_t{}));
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  threads = unsigned(std::min<size_t>(threads, count));
  std::vector<std::optional<Result>> slots(count);
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto run = [&] {
    for (size_t i; !failed && (i = next.fetch_add(1)) < count;) {
      try {
        slots[i].emplace(work(i));
      } catch (...) {
        if (!failed.exchange(true)) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> others;
  for (unsigned t = 1; t < threads; ++t) others.emplace_back(run);
  run();
  for (std::thread& other : others) other.join();
  if (failure) std::rethrow_exception(failure);
  std::vector<Result> results;
  results.reserve(count);
  for (std::optional<Result>& slot : slots)
    if (slot) results.push_back(std::move(*slot));  // every one is filled when nothing failed
  return results;
}

}  // namespace engine
