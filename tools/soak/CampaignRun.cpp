// One driver process wins the levels in a row from a new save, and its resident memory is compared between an
// early level and the last.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "DriverLink.h"
#include "Soak.h"

namespace soak {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// This run wins level after level, so a streak that took boxes off the board would break the
// stored solutions; the ads end by themselves after a second.
constexpr const char* CampaignServices =
    R"({"backend": {"remote_config": {"win_streak_unlock_lv": 0}}, "ads": {"outcome": "watch", "ad_seconds": 1}})";
// The stored solutions are those of the layouts up to this one; a level plays its own layout up to it.
constexpr int LastLayout = 405;

}  // namespace

// Returns 0 only when each level was won without a fault, the driver ended with code 0 and memory
// stayed within the limit. options.mark has to lie between 1 and options.last, or there is no
// early sample and the result is 1.
int RunCampaign(const CampaignOptions& options) {
  fs::path data = options.work / "data";
  std::error_code error;
  fs::remove_all(options.work, error);
  fs::create_directories(data, error);
  if (error) {
    std::printf("cannot make %s: %s\n", data.c_str(), error.message().c_str());
    return 1;
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // driver starts.
  std::ofstream(data / "services.json") << CampaignServices;
  auto process = DriverProcess::Start(options.drive, {"--data-dir", data.string()}, options.work / "driver-errors.log");
  if (!process) {
    std::printf("%s\n", process.Message().c_str());
    return 1;
  }
  // With no deadline, NoAnswer here means that the driver ended or closed its output, not that
  // time ran out.
  DriverLink link(*process.Value(), std::nullopt);
  auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  long markRss = -1, lastRss = -1, lastPeak = -1;
  auto fail = [&](int level, const std::string& why) {
    std::printf("FAILED at level %d after %.0f s: %s\n", level, elapsed(), why.c_str());
    return 1;
  };
  try {
    for (int level = 1; level <= options.last; ++level) {
      std::optional<std::string> entered = levels::EnterLevel(link.Commands(), link.faults);
      if (entered) return fail(level, *entered + "\n" + link.Run("state").dump());
      json state = link.Run("state");
      // Level 405 must show layout 405; from level 406 on only the level number is compared.
      if (state["level"] != level || (level <= LastLayout && state["layout"] != level))
        return fail(level, "the game shows level " + state["level"].dump() + ", layout " + state["layout"].dump());
      json solved = link.Run("solve");
      if (solved["result"] != "Won") return fail(level, "the solution did not win: " + solved.dump());
      // The list is not cleared in this run, so a fault reported by any earlier command stops it
      // here too.
      if (!link.faults.empty()) return fail(level, "a fault: " + link.faults.front());
      if (level == options.mark || level == options.last || level % 25 == 0) {
        json memory = link.Run("memory");
        long rss = memory["rss_kb"].get<long>();
        if (level == options.mark) markRss = rss;
        if (level == options.last) {
          lastRss = rss;
          lastPeak = memory["peak_kb"].get<long>();
        }
        std::printf("level %d won at %.0f s: resident %.1f MB\n", level, elapsed(), double(rss) / 1024);
        std::fflush(stdout);
      }
      if (level == options.last) break;
      if (!link.LeaveWonLevel(level)) return fail(level, "no Next on the win popup: " + link.Run("state").dump());
    }
    // Both commands must still be answered, since Run throws without a line, and both must lead to
    // exit code 0 below.
    link.Run(options.killAtEnd ? "kill" : "quit");
  } catch (const NoAnswer&) {
    return fail(0, fmt::format("the driver stopped answering during \"{}\"", link.Last()));
  }
  int code = process.Value()->Finish();
  if (code != 0) return fail(options.last, fmt::format("the driver ended with exit code {}", code));
  // With 200 MB at the mark and 230 MB at the end the ratio is 1.15, which passes an allowedGrowth
  // of 0.2 (limit 1.20).
  double ratio = markRss > 0 ? double(lastRss) / double(markRss) : 0;
  std::printf(
      "levels 1 to %d won in a row in one process in %.0f s with no fault; resident memory after level %d: %.1f MB, "
      "after level %d: %.1f MB (peak %.1f MB); ratio %.3f, allowed %.2f\n",
      options.last, elapsed(), options.mark, double(markRss) / 1024, options.last, double(lastRss) / 1024,
      double(lastPeak) / 1024, ratio, 1 + options.allowedGrowth);
  return markRss > 0 && ratio <= 1 + options.allowedGrowth ? 0 : 1;
}

}  // namespace soak
