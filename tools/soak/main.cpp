// vantorel-drive-soak: long runs of the real game through the driver in a child process.
//   kills [--kills N] [--seed N] [--level N] [--longest S] [--work DIR] [--drive PROGRAM]
//   campaign [--last N] [--mark N] [--kill-at-end] [--work DIR] [--drive PROGRAM]
//   monkey [--seeds FIRST-LAST] [--actions N] [--jobs N] [--work DIR] [--drive PROGRAM]
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Soak.h"
#include "platform/Assets.h"

namespace {

constexpr const char* Usage =
    "usage: vantorel-drive-soak kills [--kills N] [--seed N] [--level N] [--longest SECONDS] [--work DIR] "
    "[--drive PROGRAM]\n"
    "       vantorel-drive-soak campaign [--last N] [--mark N] [--kill-at-end] [--work DIR] [--drive PROGRAM]\n"
    "       vantorel-drive-soak monkey [--seeds FIRST-LAST] [--actions N] [--jobs N] [--work DIR] [--drive PROGRAM]\n"
    "kills: plays runs on one data folder, ends each with a real SIGKILL at a random moment, and checks the records\n"
    "       the next run finds (defaults: 200 kills, seed 1, a new save at level 290, runs of up to 8 s)\n"
    "campaign: wins levels 1 to N (405) in one process and compares its memory after level --mark (100) and N;\n"
    "       --kill-at-end ends the driver with no quit step, for a heap profiler's list of what it still held\n"
    "monkey: for each seed (1-200) a start drawn from it (level, date, time zone, services' answers, a failing\n"
    "       disk), N (5000) monkey actions in rounds with kills and restarts between, N (4) seeds at a time; a line\n"
    "       per seed and the findings; the data folders of seeds with a finding are kept in the work folder, with\n"
    "       the folder as the failing round found it and the command that replays the round (round-start/)\n"
    "the driver is the vantorel-drive beside this program; the work folder (default /tmp/vantorel-soak-MODE) is\n"
    "emptied first\n";

// Succeeds only when the whole text is one number of type T. std::from_chars takes no leading
// space or plus sign, reports a value outside T's range as an error, and reads a minus sign for
// signed types only.
template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  // Parsing stops at the first character that doesn't fit, so "12x" yields 12 with end at the x;
  // comparing end with the end of the text turns that into a failure.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "FIRST-LAST" or one seed alone.
bool SeedRange(std::string_view text, soak::MonkeyOptions& options) {
  // Without a dash, substr(0, npos) is the whole text, so "7" gives first 7 and count 1. The range
  // includes both ends: "5-9" gives first 5 and count 5. The options are written only after both
  // numbers and their order have passed.
  size_t dash = text.find('-');
  auto first = Number<uint64_t>(text.substr(0, dash));
  auto last = dash == std::string_view::npos ? first : Number<uint64_t>(text.substr(dash + 1));
  if (!first || !last || *last < *first) return false;
  options.first = *first;
  options.count = int(*last - *first + 1);
  return true;
}

}  // namespace

// Returns 2 for a bad command line or a driver that can't be found, so that this stays distinct
// from the 0 or 1 a mode returns.
int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::printf("%s", Usage);
    return argc < 2 ? 2 : 0;
  }
  std::string_view mode = argv[1];
  if (mode != "kills" && mode != "campaign" && mode != "monkey") {
    std::fprintf(stderr, "vantorel-drive-soak: unknown mode '%s'\n%s", argv[1], Usage);
    return 2;
  }
  // A killed driver's pipe must not end the soak.
  ::signal(SIGPIPE, SIG_IGN);
  soak::KillOptions kills;
  soak::CampaignOptions campaign;
  soak::MonkeyOptions monkey;
  // Replaces the struct's default of 1 and has to come before the option loop, so that --level can
  // still override it.
  kills.startLevel = 290;
  std::filesystem::path work = "/tmp/vantorel-soak-" + std::string(mode);
  std::optional<std::filesystem::path> drive;
  for (int i = 2; i < argc; ++i) {
    std::string_view option = argv[i];
    // The one option without a value, so it must be handled before the check that a value follows.
    if (mode == "campaign" && option == "--kill-at-end") {
      campaign.killAtEnd = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "vantorel-drive-soak: %s needs a value\n", argv[i]);
      return 2;
    }
    // Steps onto the value, which is why the error message below names the option as argv[i - 1].
    std::string_view value = argv[++i];
    // Tried on every value, even a path; a failure counts only in the branches that read it.
    auto whole = Number<int>(value);
    bool known = true, good = true;
    // The numeric branches assign first and test the assigned value. That is harmless because a
    // bad value ends the program before a mode runs. The comma in the --seed branch makes the
    // assignment count as true, so seed 0 is accepted. An option of another mode falls through to
    // "unknown option".
    if (option == "--work")
      work = value;
    else if (option == "--drive")
      drive = value;
    else if (mode == "kills" && option == "--kills")
      good = whole && (kills.kills = *whole) >= 0;
    else if (mode == "kills" && option == "--seed")
      good = Number<uint64_t>(value).has_value() && (kills.seed = *Number<uint64_t>(value), true);
    else if (mode == "kills" && option == "--level")
      good = whole && (kills.startLevel = *whole) >= 1;
    else if (mode == "kills" && option == "--longest")
      good = Number<double>(value) && (kills.longestRound = *Number<double>(value)) > 0;
    else if (mode == "monkey" && option == "--seeds")
      good = SeedRange(value, monkey);
    else if (mode == "monkey" && option == "--actions")
      good = whole && (monkey.actions = *whole) >= 1;
    else if (mode == "monkey" && option == "--jobs")
      good = whole && (monkey.jobs = *whole) >= 1;
    else if (mode == "campaign" && option == "--last")
      good = whole && (campaign.last = *whole) >= 1;
    else if (mode == "campaign" && option == "--mark")
      good = whole && (campaign.mark = *whole) >= 1;
    else
      known = false;
    if (!known || !good) {
      std::fprintf(stderr, "vantorel-drive-soak: %s '%s'\n", known ? "bad value for" : "unknown option", argv[i - 1]);
      return 2;
    }
  }
  // Looked up only without --drive, so a failure to find this program's own path doesn't matter
  // when the driver is named.
  if (!drive) {
    auto self = platform::ExecutablePath();
    if (!self) {
      std::fprintf(stderr, "vantorel-drive-soak: %s; pass --drive PROGRAM\n", self.Message().c_str());
      return 2;
    }
    drive = self.Value().parent_path() / "vantorel-drive";
  }
  if (!std::filesystem::exists(*drive)) {
    std::fprintf(stderr, "vantorel-drive-soak: the driver %s is missing\n", drive->c_str());
    return 2;
  }
  if (mode == "kills") {
    kills.drive = *drive;
    kills.work = work;
    return soak::RunKills(kills);
  }
  if (mode == "monkey") {
    monkey.drive = *drive;
    monkey.work = work;
    return soak::RunMonkey(monkey);
  }
  // Done after the loop because options come in any order. The mark has to be a level the run
  // reaches: --last 50 alone lowers the default mark of 100 to 50.
  if (campaign.mark > campaign.last) campaign.mark = campaign.last;
  campaign.drive = *drive;
  campaign.work = work;
  return soak::RunCampaign(campaign);
}
