/*
 * Pins down the JSON form of the player records by passing them through JsonService in both
 * directions. Writing is checked for the exact keys, default values and one-line layout, and round
 * trips show that changed values survive. Reading has three outcomes: a record, a success that
 * holds no record, or a failure. Absent or null members keep their defaults, while one value of
 * the wrong kind or size fails the whole text. Keys parses the written text with nlohmann::json
 * directly, so the key checks do not depend on the service's own reader.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/records/JsonService.h"

namespace data {
namespace {

using platform::DateTime;

// The record that `text` holds; a text that does not read, or holds none, fails the test by an exception that
// names it.
template <class T>
T Read(std::string_view text) {
  // There are two layers to unwrap: the result is false when the text cannot be read, and the
  // optional inside it is empty for blank text or a JSON null.
  auto read = JsonService::Deserialize<T>(text);
  if (!read) throw std::runtime_error(read.Message() + " in " + std::string(text));
  const std::optional<T>& record = read.Value();
  if (!record) throw std::runtime_error("no record in " + std::string(text));
  return *record;
}

// Collects the top-level keys only. The set drops their order, which the exact text comparisons in
// the defaults test cover instead.
template <class T>
std::set<std::string> Keys(const T& record) {
  auto parsed = nlohmann::json::parse(JsonService::Serialize(record));
  std::set<std::string> keys;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.insert(it.key());
  return keys;
}

// Both ends are included, and the numbers join whatever is in more: Range(0, 10, {"999"}) gives
// eleven numbers plus "999", twelve keys in all.
std::set<std::string> Range(int from, int to, std::set<std::string> more = {}) {
  for (int i = from; i <= to; ++i) more.insert(std::to_string(i));
  return more;
}

TEST(RecordJsonTest, EveryRecordWritesExactlyItsKeys) {
  std::set<std::string> basic = Range(0, 31);
  // These three numbers are gaps in the key sequence, so 29 of the 32 keys remain. A record that
  // began to write one of them would fail the comparison.
  for (const char* unused : {"7", "8", "21"}) basic.erase(unused);
  EXPECT_EQ(Keys(PlayerAuthenticationData()), Range(0, 4));
  EXPECT_EQ(Keys(PlayerBasicInfoData()), basic);
  EXPECT_EQ(Keys(PlayerConsumeInfoData()), Range(0, 4));
  EXPECT_EQ(Keys(PlayerMirrowRaceInfoData()), Range(0, 11));
  EXPECT_EQ(Keys(PlayerBalloonStreakInfoData()), (std::set<std::string>{"0", "1", "2", "4", "5", "6", "7"}));
  EXPECT_EQ(Keys(PlayerMonetData()), Range(0, 10, {"999"}));
  EXPECT_EQ(Keys(PlayerSettingData()), Range(0, 6));
  EXPECT_EQ(Keys(PlayerBattlePassData()), Range(0, 16));
  EXPECT_EQ(Keys(PlayerSeasonalSaleData()), Range(0, 5));

  PlayerMirrowRaceInfoData race;
  // Drivers is null in a new record, so one default driver is put in to make the nested object's
  // keys visible.
  race.Drivers = std::vector<DriverInfo>{{}};
  auto drivers = nlohmann::json::parse(JsonService::Serialize(race))["5"];
  ASSERT_EQ(drivers.size(), 1u);
  EXPECT_EQ(drivers[0], nlohmann::json::parse(R"({"0":0,"1":0,"2":0,"3":""})"));
}

TEST(RecordJsonTest, NewRecordsWriteTheirDefaultsOnOneLine) {
  PlayerAuthenticationData auth;
  auth.DeviceId = "d-1";
  auth.DeviceModel = "Linux PC";
  // Comparing the whole text also fixes the order of the keys and the absence of spaces, which a
  // parsed comparison would miss.
  EXPECT_EQ(JsonService::Serialize(auth),
            R"({"0":null,"1":"d-1","2":"Linux PC","3":"1970-01-05T00:00:00Z","4":"1970-01-05T00:00:00Z"})");
  EXPECT_EQ(JsonService::Serialize(PlayerSettingData()),
            R"({"0":null,"1":true,"2":true,"3":"","4":true,"5":false,"6":false})");
  EXPECT_EQ(JsonService::Serialize(PlayerBalloonStreakInfoData()),
            R"({"0":null,"1":0,"2":0,"4":0,"5":[],"6":false,"7":false})");
  auto basic = nlohmann::json::parse(JsonService::Serialize(PlayerBasicInfoData()));
  // Resource types are written by name as map keys, and a new player starts with five lives.
  EXPECT_EQ(basic["2"], nlohmann::json::parse(R"({"Lives":5})"));
  EXPECT_EQ(basic["16"], 0);
  EXPECT_EQ(basic["29"], -1);
  EXPECT_EQ(basic["18"], "1970-01-05T00:00:00Z");
  auto race = nlohmann::json::parse(JsonService::Serialize(PlayerMirrowRaceInfoData()));
  EXPECT_EQ(race["1"], nlohmann::json::parse("[60]"));
  EXPECT_TRUE(race["5"].is_null());
  EXPECT_EQ(nlohmann::json::parse(JsonService::Serialize(PlayerBattlePassData()))["11"], -1);
}

TEST(RecordJsonTest, ChangedRecordsReadBackAsWritten) {
  PlayerBasicInfoData basic;
  // The coin amount is far beyond 32 bits, so it survives only if amounts are written and read as
  // 64-bit integers.
  basic.ResourcesDictionary = {{ResourceType::Coin, 1'000'000'000'000}, {ResourceType::PreBoosterRocket, 2}};
  basic.UserSegmentedType = UserSegmentedType::IAP;
  // The quotes must be escaped in the text, and the last two bytes are one UTF-8 character that
  // must come back unbroken.
  basic.SegmentedCampaignName = "spring \"quoted\" \xc3\xa9";
  // A tick is 100 nanoseconds, so 1234567 extra ticks are 0.1234567 seconds and appear as seven
  // decimals. The offset of -150 minutes is written as -02:30 beside the local time, which is not
  // converted to UTC.
  basic.LatestPurchasedIAPDate = DateTime::FromTicks(DateTime::Utc(2026, 3, 4, 12, 30, 5).Ticks() + 1234567,
                                                     platform::DateTimeKind::Local, std::chrono::minutes(-150));
  basic.UnlimitedLivesEndTime = -5;
  basic.Today = 366;
  std::string text = JsonService::Serialize(basic);
  EXPECT_NE(text.find(R"("18":"2026-03-04T12:30:05.1234567-02:30")"), std::string::npos) << text;
  const auto read = Read<PlayerBasicInfoData>(text);
  EXPECT_EQ(read.ResourcesDictionary, basic.ResourcesDictionary);
  EXPECT_EQ(read.LatestPurchasedIAPDate.UtcOffset(), std::chrono::minutes(-150));
  // Writing the record again and comparing the texts covers the fields that have no check of their
  // own here.
  EXPECT_EQ(JsonService::Serialize(read), text);

  PlayerMirrowRaceInfoData race;
  race.Drivers = std::vector<DriverInfo>{{61, 2, 1, "Ana"}, {75, 0, 0, ""}};
  // An empty list has to stay empty; reading it as absent would bring back the default of 60.
  race.XFactors = {};
  PlayerMonetData monet;
  monet.TotalIapValue = 0.1f;
  monet.UniqueTransactions = {"a", "b"};
  PlayerBattlePassData pass;
  pass.BattlePassDeluxeClaimed = {true, false, true};
  pass.TimeStampEndEvent = 1'800'000'000;
  // Reads the text back and writes it once more, so a value lost or changed in reading shows up as
  // a difference. The parameter is a const reference, and remove_cvref_t strips that to give Read
  // the plain record type.
  auto roundTrip = [](const auto& record) {
    using T = std::remove_cvref_t<decltype(record)>;
    std::string written = JsonService::Serialize(record);
    EXPECT_EQ(JsonService::Serialize(Read<T>(written)), written);
  };
  roundTrip(race);
  roundTrip(monet);
  roundTrip(pass);
  // Equal texts would not reveal a number already altered by the first write, so the float itself
  // is compared, exactly.
  EXPECT_EQ(Read<PlayerMonetData>(JsonService::Serialize(monet)).TotalIapValue, 0.1f);
}

TEST(RecordJsonTest, ReadingKeepsDefaultsForAbsentOrNullMembersAndReplacesCollections) {
  // Keys the record does not know, such as "77" and "x", are skipped whatever they hold, and the
  // null under "29" leaves the default in place.
  const auto basic = Read<PlayerBasicInfoData>(R"({"1":12,"29":null,"77":"unknown","x":[1]})");
  EXPECT_EQ(basic.CurrentLevel, 12);
  EXPECT_EQ(basic.Today, -1);
  EXPECT_EQ(basic.ResourcesDictionary, (std::map<ResourceType, int64_t>{{ResourceType::Lives, 5}}));

  EXPECT_TRUE(Read<PlayerBasicInfoData>(R"({"2":{}})").ResourcesDictionary.empty())
      << "a present map replaces the default";
  // The list read replaces the default of 60 instead of being added to it.
  const auto race = Read<PlayerMirrowRaceInfoData>(R"({"1":[5,6]})");
  EXPECT_EQ(race.XFactors, (std::vector<int32_t>{5, 6}));
  EXPECT_FALSE(race.Drivers.has_value());
  const auto setting = Read<PlayerSettingData>(R"({"4":false})");
  EXPECT_FALSE(setting.IsVirationEnabled);
  EXPECT_TRUE(setting.IsMusicEnabled);

  // Blank text and null count as read successfully but hold no record, which callers must tell
  // apart from a failure.
  for (std::string_view nothing : {"", "  \n", "null", " null "}) {
    auto read = JsonService::Deserialize<PlayerSettingData>(nothing);
    ASSERT_TRUE(read) << nothing;
    EXPECT_FALSE(read.Value().has_value()) << nothing;
  }
}

TEST(RecordJsonTest, ValuesThatDoNotFitMakeTheWholeTextUnreadable) {
  const std::string valid = JsonService::Serialize(PlayerBasicInfoData());
  // Values are not converted or cut to fit: 1.5 is no integer, 4294967296 is 2^32 and
  // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer. Enum names must match
  // in case, so "coin" fails where "Coin" would pass. The last two cases are arrays nested 100
  // deep and a byte that is not valid UTF-8.
  const std::string basicCases[] = {
      "garbage",
      "{",
      "[1]",
      "\"text\"",
      "5",
      "true",
      valid.substr(0, valid.size() / 2),
      valid + "x",
      R"({"1":"one"})",
      R"({"1":1.5})",
      R"({"1":4294967296})",
      R"({"1":true})",
      R"({"2":{"Gems":3}})",
      R"({"2":{"Coin":"3"}})",
      R"({"2":[]})",
      R"({"2":{"coin":1}})",
      R"({"5":1})",
      R"({"9":18446744073709551615})",
      R"({"18":"yesterday"})",
      R"({"18":0})",
      R"({"17":5})",
      R"({"0":7})",
      R"({"16":"Ads"})",
      std::string(100, '[') + std::string(100, ']'),
      "{\"17\":\"\xff\"}",
  };
  for (const std::string& text : basicCases) EXPECT_FALSE(JsonService::Deserialize<PlayerBasicInfoData>(text)) << text;
  // One bad element fails the whole record. A null inside the driver list is refused too, although
  // a null member would just keep its default.
  for (std::string_view text : {R"({"5":[null]})", R"({"5":[{"3":7}]})", R"({"5":{}})", R"({"1":[1.5]})"})
    EXPECT_FALSE(JsonService::Deserialize<PlayerMirrowRaceInfoData>(text)) << text;
  // 1e300 is beyond the largest float, about 3.4e38, and is refused instead of becoming infinity.
  // A bare string does not pass for a list of one.
  for (std::string_view text : {R"({"3":1e300})", R"({"2":[1]})", R"({"2":"a"})"})
    EXPECT_FALSE(JsonService::Deserialize<PlayerMonetData>(text)) << text;
  // Flags must be true or false; 0 does not count as false.
  EXPECT_FALSE(JsonService::Deserialize<PlayerBattlePassData>(R"({"12":[0]})"));
}

}  // namespace
}  // namespace data
