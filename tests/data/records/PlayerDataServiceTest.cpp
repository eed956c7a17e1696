/*
 * Checks how player records travel between memory and one file each in a "Save" folder, and that
 * no fault on the way loses them. A start loads each record or falls back to defaults, then
 * applies the day, week and offer steps. After a change, Save marks the records and SaveToDevice
 * writes those whose text differs from the last digest, through a temporary file and a rename.
 * Several services started on the same folder stand for restarts of the game. The later tests
 * drive the same service through DataManager, which saves in a loop, on pause and on quit, and
 * check the values kept only in memory.
 */
#include "data/records/PlayerDataService.h"

#include <fstream>
#include <sstream>

#include "core/CoreFixture.h"
#include "core/time/TimeManager.h"
#include "data/records/DataManager.h"
#include "data/records/HashService.h"
#include "data/records/JsonService.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

namespace data {
namespace {

using platform::DateTime;
using platform::FileOperation;

// These names serve as file names without the suffix and as keys for SaveState, so they must match
// the service's own names exactly.
const char* const RecordNames[] = {"PlayerAuthenticationData",    "PlayerBasicInfoData",  "PlayerConsumeInfoData",
                                   "PlayerMirrowRaceInfoData",    "PlayerMonetData",      "PlayerSettingData",
                                   "PlayerBalloonStreakInfoData", "PlayerBattlePassData", "PlayerSeasonalSaleData"};

// The serialised text of every record, by file name.
std::map<std::string, std::string> Texts(PlayerData& player) {
  // The keys must cover each entry of RecordNames, since the tests look them up with at(), which
  // throws for a missing key.
  return {{"PlayerAuthenticationData", JsonService::Serialize(*player.Authentication())},
          {"PlayerBasicInfoData", JsonService::Serialize(*player.BasicInfo())},
          {"PlayerConsumeInfoData", JsonService::Serialize(*player.ConsumeInfo())},
          {"PlayerMirrowRaceInfoData", JsonService::Serialize(*player.MirrowRace())},
          {"PlayerMonetData", JsonService::Serialize(*player.Monet())},
          {"PlayerSettingData", JsonService::Serialize(*player.Setting())},
          {"PlayerBalloonStreakInfoData", JsonService::Serialize(*player.BalloonStreak())},
          {"PlayerBattlePassData", JsonService::Serialize(*player.BattlePass())},
          {"PlayerSeasonalSaleData", JsonService::Serialize(*player.SeasonalSale())}};
}

// Changes one field of every record, so that each writes a text of its own for each generation.
void Touch(PlayerData& player, int generation) {
  // Generation 1 gives level 101, generation 2 gives 102. The restart check relies on this: a
  // level below 101 means that the defaults came back.
  player.Authentication()->DeviceModel = "model " + std::to_string(generation);
  player.BasicInfo()->CurrentLevel = 100 + generation;
  player.ConsumeInfo()->PiggyBankCoin = generation;
  player.MirrowRace()->TrueLevel = generation;
  player.Monet()->TotalRewards = generation;
  player.Setting()->SelectedLanguage = "lang" + std::to_string(generation);
  player.BalloonStreak()->MaxStreakCached = generation;
  player.BattlePass()->BattlePassPoint = generation;
  player.SeasonalSale()->HalloweenBought = generation;
}

// Fixture with a folder of its own per test. The helpers below reach the files directly, so they
// neither use up nor suffer the faults planned in `files`.
class PlayerDataServiceTest : public core::testing::CoreTest {
 protected:
  // Each call loads the folder anew, like a start of the game. By default the service works
  // through `files` and meets the planned faults; passing the plain disk avoids them.
  std::unique_ptr<PlayerDataService> Start(platform::FileSystem* through = nullptr) {
    return std::make_unique<PlayerDataService>(through ? *through : files, folder.Path(), clock,
                                               DeviceIdentity{"device-1", "Test Model"});
  }
  // The suffix selects the record itself, the copy set aside (".qzx.bad") or the temporary file
  // (".qzx.tmp").
  std::filesystem::path File(std::string_view name, std::string_view suffix = ".qzx") const {
    return folder / "Save" / (std::string(name) + std::string(suffix));
  }
  // A file that does not exist reads as an empty text, so tests that care about the difference ask
  // exists() as well.
  std::string Read(std::string_view name, std::string_view suffix = ".qzx") const {
    std::ifstream in(File(name, suffix), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the file's content without the service knowing, as if it had been changed between two
  // runs.
  void Write(std::string_view name, std::string_view text) {
    std::filesystem::create_directories(folder / "Save");
    std::ofstream(File(name), std::ios::binary) << text;
  }

  platform::test::TestFolder folder;
  platform::RealFileSystem disk;
  // Wraps `disk`, so it has to be declared after it: members are built in this order and destroyed
  // in reverse.
  platform::FaultyFileSystem files{disk};
};

TEST_F(PlayerDataServiceTest, AFirstRunWritesEveryRecordWithItsDefaultsAndTheDaysStart) {
  clock.Set(DateTime::Utc(2026, 3, 4, 12));
  auto service = Start();
  // The start itself creates the files; SaveToDevice has not been called yet.
  for (const char* name : RecordNames) EXPECT_TRUE(std::filesystem::exists(File(name))) << name;
  EXPECT_TRUE(service->IsAuthenticatedNewPlayer());
  PlayerData& player = service->Player();
  EXPECT_EQ(player.Authentication()->DeviceId, "device-1");
  EXPECT_EQ(player.Authentication()->LoginTime, DateTime::Utc(2026, 3, 4));
  EXPECT_EQ(player.BasicInfo()->Sessions, 1);
  // 4 March is day 31 + 28 + 4 = 63 of the year.
  EXPECT_EQ(player.BasicInfo()->Today, 63);
  // The limited pack runs for three days from the start of the first day.
  EXPECT_EQ(player.BasicInfo()->TimeStampLimitedPackEnd, core::TimeManager::ToStoredSeconds(DateTime::Utc(2026, 3, 7)));
  EXPECT_EQ(player.Monet()->IapType, 2);
  EXPECT_TRUE(player.Monet()->HasPinatasBefore);
  // Having a file does not clear the mark: after a start each record stays marked until
  // SaveToDevice has dealt with it.
  for (const char* name : RecordNames) EXPECT_TRUE(service->SaveState(name).IsNeedSave()) << name;

  service->SaveToDevice();
  for (auto& [name, text] : Texts(player)) {
    EXPECT_EQ(Read(name), text) << name;
    // The digest is that of the text on disk, which lets later saves tell whether anything
    // changed.
    EXPECT_EQ(service->SaveState(name).Hash(), HashService::Hash(text));
    EXPECT_FALSE(service->SaveState(name).IsNeedSave());
  }
  // The fields are stored under numbers, not names; 29 is the day of the year.
  EXPECT_NE(Read("PlayerBasicInfoData").find(R"("29":63)"), std::string::npos);
}

TEST_F(PlayerDataServiceTest, ALaterRunReadsTheRecordsAndAppliesTheStartUpSteps) {
  clock.Set(DateTime::Utc(2026, 3, 4, 9));
  {
    auto first = Start();
    first->Player().Setting()->IsMusicEnabled = false;
    // Any paid value makes this a paying player, whose type 7 must then survive the next start.
    first->Player().Monet()->TotalIapValue = 3.5f;
    first->Player().Monet()->IapType = 7;
    // An end that is already set is kept, however old it is; only a missing one is filled in.
    first->Player().BasicInfo()->TimeStampLimitedPackEnd = 10;
    first->Save();
    first->SaveToDevice();
  }
  clock.Set(DateTime::Utc(2026, 3, 4, 20));
  auto second = Start();
  PlayerData& player = second->Player();
  EXPECT_FALSE(second->IsAuthenticatedNewPlayer());
  EXPECT_FALSE(player.Setting()->IsMusicEnabled);
  EXPECT_EQ(player.BasicInfo()->Sessions, 2) << "same day: no reset";
  EXPECT_EQ(player.BasicInfo()->TimeStampLimitedPackEnd, 10);
  EXPECT_EQ(player.Monet()->IapType, 7) << "a paying player keeps the saved type";

  // A record without the pack's end, which is therefore set to three days ahead. Field 26 holds
  // the sessions, 4 becoming 5, and field 29 holds today's 63, so that no day reset puts them back
  // to 1.
  Write("PlayerBasicInfoData", R"({"22":9,"29":63,"26":4})");
  Write("PlayerMonetData", R"({"3":0,"999":5,"8":7,"10":true})");
  auto third = Start();
  EXPECT_EQ(third->Player().BasicInfo()->TimeStampLimitedPackEnd,
            core::TimeManager::ToStoredSeconds(DateTime::Utc(2026, 3, 7)));
  EXPECT_EQ(third->Player().BasicInfo()->Sessions, 5);
  EXPECT_EQ(third->Player().Monet()->IapType, 2);
  EXPECT_EQ(third->Player().Monet()->PlayerPinataId, 3);

  // The largest 32-bit number of sessions must stay as it is, since adding one would overflow.
  Write("PlayerBasicInfoData", R"({"29":63,"26":2147483647})");
  EXPECT_EQ(Start()->Player().BasicInfo()->Sessions, 2147483647) << "a tampered count does not overflow";
}

// The start-up judges days in UTC, and a new week by a Monday 00:00 UTC crossed since the last day seen.
TEST_F(PlayerDataServiceTest, TheStartUpResetsTheDayAndTheWeekThatAreDue) {
  struct Case {
    DateTime lastDay;
    DateTime now;
    bool keepLogin;  // false: the authentication file is lost, the last day is found from the day of the year
    bool newDay, newWeek;
    const char* what;
  };
  // A Monday counts only when it comes after the last day seen. From Monday 9 to Wednesday 11
  // March none is crossed, from the 9th to the 18th the 16th is. Around New Year, 31 December to
  // Saturday 2 January is a new day but not a new week.
  const Case cases[] = {
      {DateTime::Utc(2026, 3, 7), DateTime::Utc(2026, 3, 8, 23, 59), true, true, false, "Saturday to Sunday"},
      {DateTime::Utc(2026, 3, 7), DateTime::Utc(2026, 3, 9, 0, 1), true, true, true, "Saturday to Monday"},
      {DateTime::Utc(2026, 3, 8), DateTime::Utc(2026, 3, 9, 10), true, true, true, "Sunday to Monday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 11), true, true, false, "Monday to Wednesday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 16), true, true, true, "Monday to Monday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 18), true, true, true, "Monday to Wednesday, 9 days"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 2), true, true, false, "31 Dec to Saturday 2 Jan"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 4), true, true, true, "31 Dec to Monday 4 Jan"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 2), false, true, false, "the same, day only"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 4), false, true, true, "the same, day only, Monday"},
      {DateTime::Utc(2026, 3, 7), DateTime::Utc(2026, 3, 9), false, true, true, "day only, Saturday to Monday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 9, 23), true, false, false, "the same day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from an empty folder, so nothing carries over from the row before.
    std::filesystem::remove_all(folder / "Save");
    // Three sessions are on record: a new day resets them and counts this start, giving 1, and the
    // same day gives 4.
    Write("PlayerBasicInfoData", R"({"26":3,"29":)" + std::to_string(c.lastDay.DayOfYear()) + "}");
    // A Monday years back. It shows that the week is judged from the last day seen and not from
    // this date, which would make a new week due in every row.
    const DateTime week = DateTime::Utc(2020, 1, 6);
    if (c.keepLogin)
      Write("PlayerAuthenticationData",
            R"({"3":")" + c.lastDay.ToIso8601() + R"(","4":")" + week.ToIso8601() + R"("})");
    clock.Set(c.now);
    auto service = Start();
    PlayerData& player = service->Player();
    EXPECT_EQ(player.BasicInfo()->Sessions, c.newDay ? 1 : 4);
    EXPECT_EQ(player.BasicInfo()->Today, c.now.DayOfYear());
    // The week's date becomes today only when a new week begins; otherwise it keeps what was
    // loaded.
    EXPECT_EQ(player.Authentication()->WeekTime == c.now.Date(), c.newWeek);
    // The login date moves on a new day and is stored without the time of day.
    EXPECT_EQ(player.Authentication()->LoginTime, c.newDay ? c.now.Date() : c.lastDay);
  }
  // While the game runs: past midnight into a Monday both resets run, each once.
  clock.Set(DateTime::Utc(2026, 3, 8, 23, 59));
  auto running = Start();
  // Two values that a new day has to clear while the game runs: the flag returns to false and the
  // sessions go from 3 to 1.
  running->Player().MirrowRace()->HasReceivedUnlimitedHeart = true;
  running->Player().BasicInfo()->Sessions = 3;
  EXPECT_FALSE(running->ResetDueDayAndWeek(DateTime::Utc(2026, 3, 8, 23, 59, 59)).newDay);
  auto monday = running->ResetDueDayAndWeek(DateTime::Utc(2026, 3, 9, 0, 0, 1));
  EXPECT_TRUE(monday.newDay && monday.newWeek);
  EXPECT_FALSE(running->Player().MirrowRace()->HasReceivedUnlimitedHeart);
  EXPECT_EQ(running->Player().BasicInfo()->Sessions, 1);
  // The first call after midnight has recorded the new day, so a second one in the same day finds
  // nothing due.
  EXPECT_FALSE(running->ResetDueDayAndWeek(DateTime::Utc(2026, 3, 9, 0, 0, 2)).newDay);
  auto tuesday = running->ResetDueDayAndWeek(DateTime::Utc(2026, 3, 10, 0, 0, 1));
  EXPECT_TRUE(tuesday.newDay && !tuesday.newWeek);

  // Day 365 is later than 2 January, day 2, so it must belong to the year before: 31 December
  // 2026.
  EXPECT_EQ(LastDaySeen(365, Constant::JAN1St1970(), DateTime::Utc(2027, 1, 2)), DateTime::Utc(2026, 12, 31));
  // Without a recorded day there is nothing to work out, and the login time passed in is returned.
  EXPECT_EQ(LastDaySeen(-1, Constant::JAN1St1970(), DateTime::Utc(2027, 1, 2)), Constant::JAN1St1970());
  // A real login time wins over the day number: day 63 would also fit 4 March 2026, but the answer
  // is the login's date in 2025, without its hours.
  EXPECT_EQ(LastDaySeen(63, DateTime::Utc(2025, 3, 4, 8), DateTime::Utc(2026, 3, 4)), DateTime::Utc(2025, 3, 4));
}

TEST_F(PlayerDataServiceTest, AnUnreadableFileLoadsAsDefaultsAndIsKeptAside) {
  const std::string valid = R"({"1":false,"2":false,"4":false,"6":true})";
  // In order: plain text, an empty file, a record cut off after 12 characters, a text and a number
  // where true or false is expected, and a list in place of an object.
  const std::string cases[] = {"not json at all", "", valid.substr(0, 12), R"({"1":"off"})", R"({"6":1})", "[]"};
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    std::filesystem::remove_all(folder / "Save");
    Write("PlayerSettingData", content);
    // A second, readable record shows that one bad file does not stop the others from loading.
    Write("PlayerConsumeInfoData", R"({"1":33})");
    auto service = Start();
    const PlayerSettingData& setting = *service->Player().Setting();
    // The record is taken whole or not at all. The cut text begins with a complete field, but that
    // field is not kept either.
    EXPECT_TRUE(setting.IsMusicEnabled && setting.IsSFXEnabled && setting.IsVirationEnabled);
    EXPECT_FALSE(setting.IsColorBlindEnabled);
    // The unreadable content is preserved unchanged under the other suffix before the defaults
    // take its place.
    EXPECT_EQ(Read("PlayerSettingData", ".qzx.bad"), content);
    EXPECT_EQ(Read("PlayerSettingData"), JsonService::Serialize(PlayerSettingData())) << "defaults written at once";
    EXPECT_EQ(service->Player().ConsumeInfo()->PiggyBankCoin, 33) << "the rest of the load goes on";
    EXPECT_FALSE(std::filesystem::exists(File("PlayerConsumeInfoData", ".qzx.bad")));
  }
  EXPECT_GE(LogCount("PlayerSettingData is unreadable"), std::size(cases));

  std::filesystem::remove_all(folder / "Save");
  // "null" is valid JSON without a record in it, so there is nothing worth keeping aside and the
  // defaults are simply written.
  Write("PlayerSettingData", "null");
  auto service = Start();
  EXPECT_FALSE(std::filesystem::exists(File("PlayerSettingData", ".qzx.bad"))) << "null counts as missing";
  EXPECT_EQ(Read("PlayerSettingData"), JsonService::Serialize(PlayerSettingData()));
}

TEST_F(PlayerDataServiceTest, AFileThatCannotBeOpenedOrSetAsideIsNeverOverwritten) {
  clock.Set(DateTime::Utc(2026, 3, 4));
  {
    auto first = Start();
    first->Player().Setting()->IsMusicEnabled = false;
    first->Save();
    first->SaveToDevice();
  }
  const std::string saved = Read("PlayerSettingData");
  files.Fail(FileOperation::Read, 7);  // the settings are the seventh file read
  {
    auto second = Start();
    EXPECT_TRUE(second->Player().Setting()->IsMusicEnabled) << "defaults in memory";
    // After a failed read the file may still hold good data, so the record is held back: neither
    // the change below nor the explicit save may replace the file with defaults.
    EXPECT_TRUE(second->SaveState("PlayerSettingData").IsHeldBack());
    second->Player().Setting()->IsSFXEnabled = false;
    second->Save();
    second->SaveToDevice();
    EXPECT_EQ(Read("PlayerSettingData"), saved);
  }
  // The planned fault hit a single read, so this start reads the file again and finds the music
  // still switched off.
  EXPECT_FALSE(Start()->Player().Setting()->IsMusicEnabled) << "a later run reads it again";

  Write("PlayerSettingData", "{broken");
  // The rename is what sets the broken file aside. When it fails, writing the defaults would
  // destroy the only copy, so the record is held back here too.
  files.Fail(FileOperation::Rename);
  {
    auto third = Start();
    EXPECT_TRUE(third->SaveState("PlayerSettingData").IsHeldBack());
    third->SaveToDevice();
  }
  EXPECT_EQ(Read("PlayerSettingData"), "{broken") << "not set aside, so not replaced";
  // With the fault used up, the next start can set the broken file aside as usual.
  auto fourth = Start();
  EXPECT_EQ(Read("PlayerSettingData", ".qzx.bad"), "{broken");
}

TEST_F(PlayerDataServiceTest, AFailedWriteIsLoggedOnceAndRetriedUntilItSucceeds) {
  auto service = Start();
  // Writes and unmarks everything, so that later steps have only the settings to write.
  service->SaveToDevice();
  const std::string before = Read("PlayerSettingData");
  const std::string oldHash = service->SaveState("PlayerSettingData").Hash();

  for (FileOperation failing : {FileOperation::Write, FileOperation::Rename}) {
    service->Player().Setting()->IsTester = !service->Player().Setting()->IsTester;
    service->Save();
    const std::string text = JsonService::Serialize(*service->Player().Setting());
    for (int nth = 1; nth <= 3; ++nth) files.Fail(failing, nth);  // only the settings changed: one file a step
    size_t errors = LogCount("Saving PlayerSettingData.qzx failed");
    // Each of the three steps meets one planned fault. The record stays marked, so the next step
    // tries again without another Save.
    for (int step = 0; step < 3; ++step) {
      service->SaveToDevice();
      EXPECT_TRUE(service->SaveState("PlayerSettingData").IsNeedSave());
      // If the digest changed before the write succeeded, the next step would take the new text
      // for saved and never write it.
      EXPECT_EQ(service->SaveState("PlayerSettingData").Hash(), oldHash) << "the digest waits for a success";
      // The old file stays complete even when the write itself fails, because the new text goes to
      // a temporary file first.
      EXPECT_EQ(Read("PlayerSettingData"), before);
    }
    // Three failures in a row add a single line to the log; a success ends the series and has its
    // own message.
    EXPECT_EQ(LogCount("Saving PlayerSettingData.qzx failed"), errors + 1);
    // The planned faults are used up, and the change reaches the disk only because the mark
    // outlived the failures.
    service->SaveToDevice();
    EXPECT_EQ(Read("PlayerSettingData"), text);
    EXPECT_FALSE(service->SaveState("PlayerSettingData").IsNeedSave());
    EXPECT_EQ(service->SaveState("PlayerSettingData").Hash(), HashService::Hash(text));
    EXPECT_GE(LogCount("Saving PlayerSettingData.qzx works again"), 1u);
    // Back as before for the second round.
    service->Player().Setting()->IsTester = !service->Player().Setting()->IsTester;
    service->Save();
    service->SaveToDevice();
  }
  // Neither the failed writes nor the failed renames leave a temporary file behind in the end.
  EXPECT_FALSE(std::filesystem::exists(File("PlayerSettingData", ".qzx.tmp")));
}

TEST_F(PlayerDataServiceTest, TheSaveFolderIsMadeAgainWhenItGoesMissing) {
  // Twenty planned failures are more than the start uses up, so it runs without a folder and
  // without any file.
  for (int nth = 1; nth <= 20; ++nth) files.Fail(FileOperation::CreateDirectories, nth);
  auto service = Start();
  EXPECT_FALSE(std::filesystem::exists(folder / "Save"));
  files.Clear();
  // Once the folder can be made again, one save creates it and writes all the records, which had
  // stayed marked.
  service->SaveToDevice();
  for (const char* name : RecordNames) EXPECT_TRUE(std::filesystem::exists(File(name))) << name;
}

TEST_F(PlayerDataServiceTest, OnlyATextThatChangedIsWrittenAgain) {
  auto service = Start();
  service->SaveToDevice();
  int writes = files.Calls(FileOperation::Write);
  // The mark only asks for a comparison; the digest of the text decides whether a file is written.
  service->Save();
  service->SaveToDevice();
  EXPECT_EQ(files.Calls(FileOperation::Write), writes) << "marked but unchanged";
  service->Player().Setting()->IsTester = true;
  service->Player().Setting()->IsTester = false;
  service->Save();
  service->SaveToDevice();
  EXPECT_EQ(files.Calls(FileOperation::Write), writes) << "changed and changed back";
  service->Player().Setting()->IsTester = true;
  // The other half of the rule: without Save a change stays in memory, even when SaveToDevice
  // runs.
  service->SaveToDevice();
  EXPECT_EQ(files.Calls(FileOperation::Write), writes) << "changed but not marked";
  service->Save();
  service->SaveToDevice();
  // Of the records, only the one with a changed text is written.
  EXPECT_EQ(files.Calls(FileOperation::Write), writes + 1);
}

// Every write of a save is made to fail in turn, once or from then on: a restart finds each record holding its
// old or its new text, never the defaults, and the save completes once the disk recovers.
TEST_F(PlayerDataServiceTest, ASaveCutShortAtAnyFileOperationLosesNoRecord) {
  // The three ways a save can break: the write fails, the write stops partway, or the finished
  // temporary file cannot take the record's place.
  enum class Fault { Write, ShortWrite, Rename };
  int round = 0;
  for (Fault fault : {Fault::Write, Fault::ShortWrite, Fault::Rename})
    for (bool persistent : {false, true})
      for (int nth = 1; nth <= 10; ++nth) {
        SCOPED_TRACE(::testing::Message() << "fault " << int(fault) << " at " << nth << (persistent ? " on" : ""));
        std::filesystem::remove_all(folder / "Save");
        // Faults left from the round before would otherwise break the start and the first save,
        // which must succeed to give a sound old state.
        files.Clear();
        auto service = Start();
        Touch(service->Player(), 1);
        service->Save();
        service->SaveToDevice();
        const auto oldTexts = Texts(service->Player());
        Touch(service->Player(), 2);
        service->Save();
        const auto newTexts = Texts(service->Player());

        // A lasting fault is planned as 41 failures in a row from `nth` on, more than one save can
        // use up.
        for (int k = nth; k <= (persistent ? nth + 40 : nth); ++k) {
          if (fault == Fault::Write) files.Fail(FileOperation::Write, k);
          if (fault == Fault::ShortWrite) files.ShortWrite(7, k);
          if (fault == Fault::Rename) files.Fail(FileOperation::Rename, k);
        }
        service->SaveToDevice();
        for (const char* name : RecordNames) {
          std::string text = Read(name);
          // Each file must hold one of the two texts in full. A mix, a cut text or an empty file
          // fails here.
          EXPECT_TRUE(text == oldTexts.at(name) || text == newTexts.at(name)) << name << ": " << text;
        }
        {
          // The restart reads through the plain disk, so the faults still planned for `files`
          // cannot disturb it and it sees just what the broken save left.
          auto restarted = Start(&disk);
          EXPECT_FALSE(restarted->IsAuthenticatedNewPlayer());
          for (const char* name : RecordNames) EXPECT_FALSE(std::filesystem::exists(File(name, ".qzx.bad"))) << name;
          // The settings are compared as text because the start-up leaves them alone, whereas the
          // basic info already differs by its count of sessions.
          const std::string setting = JsonService::Serialize(*restarted->Player().Setting());
          EXPECT_TRUE(setting == oldTexts.at("PlayerSettingData") || setting == newTexts.at("PlayerSettingData"));
          EXPECT_GE(restarted->Player().BasicInfo()->CurrentLevel, 101);
        }
        files.Clear();
        // The first service is still running with the new values in memory, and the marks of the
        // records that failed make it finish the save.
        service->SaveToDevice();
        for (const char* name : RecordNames) EXPECT_EQ(Read(name), newTexts.at(name)) << name;
        ++round;
      }
  // 3 faults * 2 durations * 10 positions = 60 rounds, which proves that no combination was
  // skipped.
  EXPECT_EQ(round, 60);
}

// Runs the service through the manager in the test runtime, so that frames, pausing and quitting
// trigger the saves and not the test.
class DataManagerTest : public PlayerDataServiceTest {
 protected:
  DataManager& Add() {
    return runtime.AddSystem<DataManager>(DataManager::Inputs{
        .files = &files, .dataFolder = folder.Path(), .clock = &clock, .device = {"d", "m"}, .screenSize = {}});
  }
  // Save only marks the change. Whatever reaches the file afterwards was written by the manager.
  void Change(DataManager& manager, bool tester) {
    manager.PlayerService().Player().Setting()->IsTester = tester;
    manager.PlayerService().Save();
  }
  // Field 5 of the settings is the tester flag. A missing file gives false for either value.
  bool Saved(bool tester) const {
    return Read("PlayerSettingData").find(tester ? R"("5":true)" : R"("5":false)") != std::string::npos;
  }
};

TEST_F(DataManagerTest, TheSaveLoopWritesChangesEveryHalfSecondOfRealTime) {
  DataManager& manager = Add();
  // The service is not made with the manager but at the first call of PlayerService(), which also
  // loads the records.
  EXPECT_FALSE(manager.HasPlayerService());
  EXPECT_EQ(&DataManager::Current(), &manager);
  PlayerDataService& service = manager.PlayerService();
  EXPECT_FALSE(service.SaveState("PlayerBasicInfoData").IsNeedSave()) << "the loop's first step ran at once";
  EXPECT_NE(Read("PlayerBasicInfoData").find(R"("26":1)"), std::string::npos);

  // The game's own time stands still from here on, so only real time can move the loop.
  engine::SetTimeScale(0);
  Frames(2);
  Change(manager, true);
  // 0.3 seconds are less than the interval of half a second; with the next 0.4 the total of 0.7 is
  // past it.
  Seconds(0.3f);
  EXPECT_TRUE(Saved(false));
  Seconds(0.4f);
  EXPECT_TRUE(Saved(true)) << "time scale 0 does not stop the loop";
}

TEST_F(DataManagerTest, APauseAndAnOrderlyQuitSaveAtOnce) {
  DataManager& manager = Add();
  manager.PlayerService();
  Frames(1);
  Change(manager, true);
  // No frame runs between the change and the check, so the write comes from the pause itself and
  // not from the loop.
  runtime.SetPaused(true);
  EXPECT_TRUE(Saved(true));
  runtime.SetPaused(false);
  Change(manager, false);
  runtime.Quit();
  EXPECT_TRUE(Saved(false));
}

TEST(TransitionedDataTest, TheScreenClassIsReadOnceFromHeightOverWidth) {
  struct Case {
    platform::PixelSize size;
    DeviceSizeType type;
  };
  // Height over width: 1.78 is a phone, 1.33 to 1.6 the first tablet class, 1.3 and 1.295 the
  // second, and 1.7 lies between tablet and phone. A size of 0 by 0 has no ratio and counts as a
  // phone.
  const Case cases[] = {
      {{1080, 1920}, DeviceSizeType::Phone},       {{1536, 2048}, DeviceSizeType::Tablet1},
      {{1200, 1920}, DeviceSizeType::Tablet1},     {{1620, 2160}, DeviceSizeType::Tablet1},
      {{1668, 2160}, DeviceSizeType::Tablet2},     {{1000, 1300}, DeviceSizeType::Tablet2},
      {{1000, 1700}, DeviceSizeType::TabletPhone}, {{0, 0}, DeviceSizeType::Phone},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceSizeTypeOf(c.size), c.type) << c.size.width << "x" << c.size.height;

  platform::PixelSize screen{1080, 1920};
  int reads = 0;
  // The size is passed as a function and captured by reference, so the test can change the screen
  // later and count how often it is read.
  TransitionedData values([&] {
    ++reads;
    return screen;
  });
  EXPECT_EQ(values.DeviceSizeType(), DeviceSizeType::Phone);
  // The new size would be a tablet, but the class found at the first call is kept and the screen
  // is not read again.
  screen = {1536, 2048};
  EXPECT_EQ(values.DeviceSizeType(), DeviceSizeType::Phone);
  EXPECT_EQ(reads, 1);

  values.HasUsedBoosterInLevel = values.HasViewAdsInLevel = values.HasStartedLevelWithUnlimitedLives = true;
  values.HasJustWonLevel = values.IsDataLoaded = true;
  // Starting a level clears the four flags about a single level; whether the data is loaded
  // outlasts levels and stays true.
  values.ResetOnLevelStarted();
  EXPECT_FALSE(values.HasUsedBoosterInLevel || values.HasViewAdsInLevel || values.HasStartedLevelWithUnlimitedLives ||
               values.HasJustWonLevel);
  EXPECT_TRUE(values.IsDataLoaded);
  EXPECT_FALSE(values.CurrentFirebaseId.has_value());
}

}  // namespace
}  // namespace data
