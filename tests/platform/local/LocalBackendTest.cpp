/*
 * Checks a LocalBackend through its queue of answers: calls put answers in, Poll hands them out,
 * and a handler may ask again, stop listening or even destroy the backend while it runs. The
 * backend is set up by a BackendConfig that holds the fetch outcome, the remote values and the
 * documents. Most tests pass no log folder; the logging test gives one and reads the JSON lines
 * back, and the last test uses CallLog directly to check its size limit.
 */
#include "platform/local/LocalBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/TestFolder.h"
#include "platform/local/CallLog.h"

namespace platform::local {
namespace {

using Json = nlohmann::json;

// A file that can't be opened gives an empty list rather than an error, so callers check the
// number of lines before they index into it.
std::vector<Json> Lines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

BackendConfig Config(FetchOutcome fetch) {
  BackendConfig config;
  config.fetch = fetch;
  // Differs from the default of "-1" that the fetch test sets, so the value read back tells
  // whether the remote one was activated.
  config.remoteConfig = {{"win_streak_unlock_lv", "20"}};
  return config;
}

TEST(LocalBackendTest, AnswersOnlyOnTheNextPollAndFetchFollowsItsSetting) {
  struct Case {
    FetchOutcome fetch;
    // Empty means that the callback is never called, as opposed to being called with false.
    std::optional<bool> answer;
    std::string value;  // of "win_streak_unlock_lv" after activating
  };
  // Only a successful fetch leaves something to activate. After Fail or Never, Activate has
  // nothing new to apply and the default "-1" stays in force.
  const Case cases[] = {
      {FetchOutcome::Ok, true, "20"}, {FetchOutcome::Fail, false, "-1"}, {FetchOutcome::Never, {}, "-1"}};
  for (const Case& c : cases) {
    ManualClock clock;
    LocalBackend backend(Config(c.fetch), clock, std::nullopt);
    std::optional<bool> defaults, fetched;
    backend.SetDefaults({{"win_streak_unlock_lv", "-1"}}, [&](bool ok) { defaults = ok; });
    backend.Fetch([&](bool ok) { fetched = ok; });
    EXPECT_FALSE(defaults.has_value());
    EXPECT_FALSE(fetched.has_value());
    backend.Poll();
    EXPECT_EQ(defaults, true);
    // Compares two optionals, so for Never it passes only if `fetched` is still empty after the
    // poll that answered SetDefaults.
    EXPECT_EQ(fetched, c.answer);
    backend.Activate([](bool) {});
    backend.Poll();
    EXPECT_EQ(backend.GetValue("win_streak_unlock_lv"), c.value);
    EXPECT_EQ(backend.GetValue("unknown"), std::nullopt);
  }
}

TEST(LocalBackendTest, AnswersAHandlersFollowUpInTheSamePollButNeverWithoutEnd) {
  ManualClock clock;
  BackendConfig config;
  config.installationId = "install-7";
  LocalBackend backend(config, clock, std::nullopt);
  std::vector<std::string> heard;
  backend.CheckDependencies([&](bool) {
    heard.push_back("check");
    // Asked from inside an answer, and still served by the same Poll: "check" and "install-7" are
    // both heard after one call.
    backend.RequestInstallationId([&](const std::string& id) { heard.push_back(id); });
  });
  EXPECT_TRUE(heard.empty());  // never inside the call that asked
  backend.Poll();
  EXPECT_EQ(heard, (std::vector<std::string>{"check", "install-7"}));
  EXPECT_EQ(backend.Pending(), 0u);

  // A handler that always asks again is served a few rounds a Poll; the rest waits for the next.
  int answers = 0;
  // Held in a named std::function because a lambda can't refer to itself; the reference capture
  // lets each answer queue the same handler again.
  std::function<void(bool)> again = [&](bool) {
    ++answers;
    backend.CheckDependencies(again);
  };
  backend.CheckDependencies(again);
  backend.Poll();
  // Each round answers one request and queues the next, so the count equals the number of rounds.
  // The request made in the last round is the one left pending.
  EXPECT_EQ(answers, LocalBackend::RoundsPerPoll);
  EXPECT_EQ(backend.Pending(), 1u);
  backend.Poll();
  EXPECT_EQ(answers, 2 * LocalBackend::RoundsPerPoll);
}

TEST(LocalBackendTest, AnUnavailableBackendSaysSoAndServesNothing) {
  ManualClock clock;
  // The fetch is set to succeed, so the false answer below can only come from the backend being
  // unavailable.
  BackendConfig config = Config(FetchOutcome::Ok);
  config.available = false;
  LocalBackend backend(config, clock, std::nullopt);
  std::optional<bool> available, fetched;
  std::string ended;
  backend.CheckDependencies([&](bool ok) { available = ok; });
  backend.Fetch([&](bool ok) { fetched = ok; });
  // The document handler must not run at all: an unavailable backend ends the listener with
  // "Faulted" instead of sending a snapshot, not even one for a missing document.
  backend.ListenDocument(
      "cdp_segments", "id", [](const DocumentSnapshot&) { FAIL(); }, [&](std::string_view status) { ended = status; });
  backend.Poll();
  EXPECT_EQ(available, false);
  EXPECT_EQ(fetched, false);
  EXPECT_EQ(ended, "Faulted");
}

TEST(LocalBackendTest, DocumentListenersHearThePresentStateAndEveryChangeUntilStopped) {
  ManualClock clock;
  BackendConfig config;
  config.documents["cdp_segments"]["ad-1"] = R"({"segments":[]})";
  LocalBackend backend(config, clock, std::nullopt);
  std::vector<std::string> heard;
  std::string ended;
  uint64_t listener = backend.ListenDocument(
      "cdp_segments", "ad-1",
      [&](const DocumentSnapshot& snapshot) { heard.push_back(snapshot.exists ? snapshot.json : "missing"); },
      [&](std::string_view status) { ended = status; });
  // This document doesn't exist, yet its listener hears about it once. The snapshot carries the id
  // that was asked for, which gives "other?".
  backend.ListenDocument("cdp_segments", "other", [&](const DocumentSnapshot& s) { heard.push_back(s.id + "?"); });
  EXPECT_TRUE(heard.empty());
  backend.Poll();
  EXPECT_EQ(heard, (std::vector<std::string>{R"({"segments":[]})", "other?"}));
  backend.SetDocument("cdp_segments", "ad-1", R"({"segments":[{"audience_id":"Ads"}]})");
  // An empty optional removes the document. Both changes are made before one Poll and both are
  // delivered, not merged into the last state: two entries heard before plus two now make four.
  backend.SetDocument("cdp_segments", "ad-1", std::nullopt);
  backend.Poll();
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[2], R"({"segments":[{"audience_id":"Ads"}]})");
  EXPECT_EQ(heard[3], "missing");
  // A change queued before the stop is not delivered after it.
  backend.SetDocument("cdp_segments", "ad-1", "{}");
  // The change to "{}" is already queued at this point. Stopping drops it, so `heard` stays at
  // four, and the end handler gets "Canceled".
  backend.StopListening(listener);
  backend.Poll();
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(ended, "Canceled");
}

TEST(LocalBackendTest, DestroyingTheBackendInsideAnAnswerStopsThePoll) {
  ManualClock clock;
  // Owned through a pointer so that a handler can destroy the backend in the middle of a Poll.
  auto backend = std::make_unique<LocalBackend>(BackendConfig{}, clock, std::nullopt);
  int answers = 0;
  backend->CheckDependencies([&](bool) {
    ++answers;
    backend.reset();
  });
  backend->CheckDependencies([&](bool) { ++answers; });
  LocalBackend* raw = backend.get();
  // The first handler frees the object this call is running on. Poll therefore must not touch its
  // members once a handler has destroyed the backend, and the second queued answer is dropped,
  // leaving the count at 1.
  raw->Poll();
  EXPECT_EQ(answers, 1);
}

TEST(LocalBackendTest, CallsAndAnalyticsAreLoggedAsJsonLines) {
  test::TestFolder folder;
  ManualClock clock;
  LocalBackend backend(Config(FetchOutcome::Fail), clock, folder / "logs");
  clock.Advance(Seconds(1.5));
  backend.Fetch([](bool) {});
  backend.RecordCrashLog("Remote Config Error: 1--2");
  // One integer, one text and one fraction, to check that each keeps its kind in the JSON: 3 and
  // 0.5 stay numbers and are not written as strings.
  backend.LogEvent("level_start", {{"level", int64_t(3)}, {"mode", std::string("hard")}, {"score", 0.5}});
  backend.SetUserProperty("segment", "Ads");
  // Texts from outside that are not UTF-8 are logged with the bad bytes replaced.
  backend.RecordCrashLog("Remote Config Error: 21-\xff");
  // The fetch and the two crash logs make three lines; analytics go to a file of their own.
  // Parsing would throw on a raw 0xff byte, so reading the lines at all shows that it was
  // replaced.
  auto calls = Lines(folder / "logs/backend.jsonl");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], Json::parse(R"({"call":"fetch","t":1.5,"outcome":"fail"})"));
  EXPECT_EQ(calls[1]["message"], "Remote Config Error: 1--2");
  auto events = Lines(folder / "logs/analytics.jsonl");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[0]["params"], Json::parse(R"({"level":3,"mode":"hard","score":0.5})"));
  EXPECT_EQ(events[1]["property"], "segment");
  EXPECT_EQ(events[1]["value"], "Ads");
}

TEST(LocalBackendTest, TheCallLogRollsOverAtItsLimit) {
  test::TestFolder folder;
  auto log = CallLog::Open(folder / "logs/x.jsonl", 100);
  ASSERT_TRUE(log) << log.Message();
  std::string line = R"({"call":"fetch","pad":"0123456789012345678901234567890"})";  // 56 bytes with newline
  // One line fits under 100 bytes but two don't, so every append after the first rolls the file
  // over. After five, the fifth line is alone in "x.jsonl" and the fourth is in "x.jsonl.1"; the
  // earlier ones are gone.
  for (int i = 0; i < 5; ++i) log.Value()->Append(line);
  // Each file holds what fits under the limit; the older half is kept as ".1".
  EXPECT_LE(std::filesystem::file_size(folder / "logs/x.jsonl"), 100u);
  EXPECT_LE(std::filesystem::file_size(folder / "logs/x.jsonl.1"), 100u);
  EXPECT_EQ(Lines(folder / "logs/x.jsonl").size(), 1u);
}

}  // namespace
}  // namespace platform::local
