/*
 * Drives a LocalAttribution on a hand-moved clock, with its log in a temporary folder, and checks
 * what it answers, when, and what it writes. Requests only queue their callbacks and Pump delivers
 * them, so the tests look at the results both before and after pumping. The log is read back while
 * the service is still alive, so each call has to have reached the file by the time it returns.
 */
#include "platform/local/LocalAttribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/TestFolder.h"

namespace platform::local {
namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  // The parse throws on a broken or half-written line, so reading the log back also checks that
  // every line is complete JSON.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LocalAttributionTest : public ::testing::Test {
 protected:
  test::TestFolder folder;
  ManualClock clock;
  // Built from `folder`, so it has to stay declared after it: members are initialised in
  // declaration order.
  std::filesystem::path logFile = folder / "logs/attribution.jsonl";
};

TEST_F(LocalAttributionTest, AnswersComeAtTheNextPumpNeverInsideTheCall) {
  LocalAttribution service({.campaign = "spring_gg"}, clock, logFile);
  std::vector<std::string> answers;
  service.Start("production",
                [&](const AttributionEventAnswer& answer) { answers.push_back("event " + answer.token); });
  service.RequestAdvertisingId([&](const std::string& id) {
    answers.push_back("id " + id);
    // Asked again from inside an answer: that answer waits for the following pump.
    service.RequestAttribution([&](const std::string& campaign) { answers.push_back("late " + campaign); });
  });
  service.RequestAttribution([&](const std::string& campaign) { answers.push_back("campaign " + campaign); });
  service.TrackEvent({.label = "level_won", .token = "tok123"});
  EXPECT_TRUE(answers.empty());
  service.Pump();
  // Answers arrive in the order of the requests, and Start adds none of its own. The "late"
  // request was made while this pump was running, so it is missing here and comes with the next
  // one.
  EXPECT_EQ(answers, (std::vector<std::string>{"id 00000000-0000-4000-8000-000000000000", "campaign spring_gg",
                                               "event tok123"}));
  service.Pump();
  EXPECT_EQ(answers.back(), "late spring_gg");
  EXPECT_FALSE(service.HasPendingAnswers());
}

TEST_F(LocalAttributionTest, ServiceToldNotToAnswerNeverReportsAttribution) {
  LocalAttribution service({.answer = false, .campaign = "x"}, clock, logFile);
  bool answered = false;
  service.RequestAttribution([&](const std::string&) { answered = true; });
  // Several pumps, so that an answer merely put off to a later pump would be caught too. The
  // advertising id below is still answered, which shows that `answer = false` silences the
  // attribution alone.
  for (int i = 0; i < 3; ++i) service.Pump();
  EXPECT_FALSE(answered);
  bool gotId = false;
  service.RequestAdvertisingId([&](const std::string&) { gotId = true; });
  service.Pump();
  EXPECT_TRUE(gotId);
}

TEST_F(LocalAttributionTest, EveryCallIsLoggedWithItsTimeButNoTokens) {
  LocalAttribution service({}, clock, logFile);
  service.Start("sandbox", nullptr);
  // Moves the clock without pumping: the 2500 ms must turn up as `t` = 2.5 in the next line, while
  // the start line keeps 0.0.
  clock.Advance(std::chrono::milliseconds(2500));
  service.TrackEvent({.label = "purchase_revenue",
                      .token = "secret-event-token",
                      .callbackParameters = {{"tax_included", "TRUE"}},
                      .revenue = 1.25,
                      .currency = "EUR",
                      .productId = "coin_pack_1",
                      .purchaseToken = "secret-purchase-token"});
  service.TrackAdRevenue({.source = "mediation", .revenue = 0.004, .currency = "USD", .placement = "banner"});
  // Null callbacks are allowed for both requests, and the calls are logged all the same.
  service.RequestAdvertisingId(nullptr);
  service.RequestAttribution(nullptr);

  std::string text = ReadAll(logFile);
  // Searches the raw text rather than single members, so a token leaking into any field fails the
  // test. The purchase token leaves only `true` behind, as a sign that there was one.
  EXPECT_EQ(text.find("secret"), std::string::npos);
  auto lines = ReadLines(logFile);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], nlohmann::json({{"call", "start"}, {"t", 0.0}, {"environment", "sandbox"}}));
  EXPECT_EQ(lines[1]["call"], "track_event");
  EXPECT_DOUBLE_EQ(lines[1]["t"].get<double>(), 2.5);
  EXPECT_EQ(lines[1]["event"], "purchase_revenue");
  EXPECT_EQ(lines[1]["callback"], nlohmann::json({{"tax_included", "TRUE"}}));
  EXPECT_EQ(lines[1]["product_id"], "coin_pack_1");
  EXPECT_EQ(lines[1]["purchase_token"], true);
  EXPECT_EQ(lines[2]["call"], "track_ad_revenue");
  EXPECT_EQ(lines[2]["placement"], "banner");
  EXPECT_EQ(lines[3]["call"], "request_advertising_id");
  EXPECT_EQ(lines[4]["call"], "request_attribution");
}

TEST_F(LocalAttributionTest, TheLogIsBoundedByRollingOverToAnOlderFile) {
  constexpr size_t limit = 600;
  {
    LocalAttribution service({}, clock, logFile, limit);
    // Each line carries at least the call's name and its label, so 40 of them come to far more
    // than 600 bytes and force the log to roll over.
    for (int i = 0; i < 40; ++i) service.TrackEvent({.label = "level_won_" + std::to_string(i)});
  }
  // A new run appends to what is there, within the same bound.
  LocalAttribution again({}, clock, logFile, limit);
  for (int i = 0; i < 5; ++i) again.TrackEvent({.label = "again"});
  std::filesystem::path older = logFile;
  // `+=` extends the file name to "attribution.jsonl.1"; `/=` would have made a path below the log
  // file instead.
  older += ".1";
  EXPECT_LE(std::filesystem::file_size(logFile), limit);
  EXPECT_LE(std::filesystem::file_size(older), limit);
  auto lines = ReadLines(logFile);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "again");
}

TEST_F(LocalAttributionTest, AnUnwritableLogDoesNotStopTheService) {
  // A plain file named "logs" keeps the log's folder from being created. The temporary stream is
  // closed at the end of the statement, before the service starts.
  std::ofstream(folder / "logs") << "a file where the folder should be";
  LocalAttribution service({}, clock, logFile);
  std::string id;
  service.RequestAdvertisingId([&](const std::string& answer) { id = answer; });
  service.Pump();
  EXPECT_FALSE(id.empty());
}

}  // namespace
}  // namespace platform::local
