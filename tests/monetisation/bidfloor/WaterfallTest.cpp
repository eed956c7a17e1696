/*
 * Checks the parsing of floor tables, the choice of the waterfall nearest to a revenue, the
 * reading of table and default type from remote values, and the separate eCPM dictionary. Parse
 * and InitFloor fill one shared table, which GetFloor, View, GetWaterFall and GetDebugInfo then
 * read. A test here must start without a table, because InitFloor leaves an existing one alone.
 */
#include "monetisation/ads/bidfloor/Waterfall.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "monetisation/bidfloor/RemoteValues.h"

namespace monetisation {
namespace {

using W = EWaterfallType;
constexpr auto InterFormat = core::AdFormat::Interstitial;
constexpr auto RewardFormat = core::AdFormat::RewardedVideo;

// Leaves the remote values unregistered. Tests that need them call Register themselves, and the
// eCPM test depends on there being no service.
class WaterfallTest : public core::testing::CoreTest {
 protected:
  testing::RemoteValues remote;
};

// A line is a format tag, an id, then floors from Default and Default1 on to Wf1 through Wf6. The
// rows mix line endings, spaces, tag case and a blank line to show that these are tolerated.
constexpr std::string_view Table =
    "INTER_M, unitA, 0.5, 1, 2, 4, 8, 16, 32, 64\r\n"
    "inter, unitB, 1.5, , x, 3\n"
    "\n"
    "reward_m,rewM,1,2\n"
    "REWARD,unitC,2,2,2\n"
    "BANNER,unitD,1,1,1\n"  // unknown tag
    "INTER,unitE\n"         // two cells
    "INTER, ,3,3\n"         // empty id
    "INTER,unitF,1e1,+2,1,000,-0.5\n";

TEST_F(WaterfallTest, TheTableKeepsGoodCellsAndSkipsBadLines) {
  WaterfallManager::Parse(Table);
  struct Case {
    std::string_view id;
    W type;
    double floor;
  };
  // In unitF the text 1,000 is split into the cells 1 and 000, so Wf1 reads 1, Wf2 reads 0 and
  // -0.5 moves on to Wf3. Type None reads the Default column.
  for (const Case& c : {
           Case{"unitA", W::Default, 0.5},
           Case{"unitA", W::None, 0.5},
           Case{"unitA", W::Wf6, 64},
           Case{"unitB", W::Default, 1.5},
           Case{"unitB", W::Default1, 0},  // empty cell
           Case{"unitB", W::Wf1, 0},       // unreadable cell
           Case{"unitB", W::Wf2, 3},
           Case{"unitB", W::Wf3, 0},  // a short line
           Case{"unitD", W::Default, 0},
           Case{"unitE", W::Default, 0},
           Case{"unknown", W::Default, 0},
           Case{"unitF", W::Default, 10},
           Case{"unitF", W::Default1, 2},  // exponent and sign
           Case{"unitF", W::Wf1, 1},
           Case{"unitF", W::Wf2, 0},  // thousands separators are cells
           Case{"unitF", W::Wf3, -0.5},
       })
    EXPECT_EQ(WaterfallManager::GetFloor(c.id, c.type), c.floor) << c.id << " " << WaterfallTypeName(c.type);
  // The views list what each format's rows hold, highest floor first.
  const WaterfallView& inter = WaterfallManager::View(InterFormat);
  // One entry per column: Default, Default1 and the six Wf types. It is fatal because the next
  // line indexes the view.
  ASSERT_EQ(inter.size(), 8u);
  EXPECT_EQ(inter[0].second, (WaterfallUnitFloors{{"unitF", 10}, {"unitB", 1.5f}, {"unitA", 0.5f}}));
  // Index 1 is the Default1 column. Both units hold 2 there and appear in table order.
  EXPECT_EQ(WaterfallManager::View(RewardFormat)[1].second, (WaterfallUnitFloors{{"rewM", 2}, {"unitC", 2}}));
  EXPECT_TRUE(WaterfallManager::IsSortingWorking());
}

TEST_F(WaterfallTest, ALaterLineOfAnIdReplacesItsRowAndFormatButKeepsItsPlace) {
  // The third line reuses the id a, so its floor goes from 5 to 3 and it moves from the
  // interstitial view to the rewarded one.
  WaterfallManager::Parse("INTER,a,5\nINTER,b,4\nREWARD,a,3\n");
  EXPECT_EQ(WaterfallManager::GetFloor("a", W::Default), 3);
  EXPECT_EQ(WaterfallManager::View(InterFormat)[0].second, (WaterfallUnitFloors{{"b", 4}}));
  EXPECT_EQ(WaterfallManager::View(RewardFormat)[0].second, (WaterfallUnitFloors{{"a", 3}}));
}

TEST_F(WaterfallTest, TheNearestWaterfallSkipsTheDefaultColumnsAndPrefersTheLaterOnATie) {
  WaterfallManager::Parse("INTER_M,unitA,0.5,1,2,4,8,16,32,64\nREWARD_M,r,1,3\nREWARD_M,r2,,,\n");
  struct Case {
    core::AdFormat format;
    float revenue;
    W expected;
  };
  // For 5 the Wf2 floor 4 is 1 away and the Wf3 floor 8 is 3 away. For 0.6 the Default floor 0.5
  // is closer but is passed over for Wf1. For 3 the floors 2 and 4 tie, and the later one wins.
  // Row r alone would answer Default1 for 1000, so the Default result shows that r2 was used.
  for (const Case& c : {Case{InterFormat, 5, W::Wf2}, Case{InterFormat, 0.6f, W::Wf1}, Case{InterFormat, 3, W::Wf2},
                        Case{InterFormat, 1000, W::Wf6}, Case{RewardFormat, 1000, W::Default}})
    EXPECT_EQ(WaterfallManager::GetWaterFall(c.format, c.revenue), c.expected) << c.revenue;
  // The last marker row of a format counts; one with only the default columns answers the nearer of them.
  EXPECT_EQ(WaterfallManager::GetNearestWf({{W::Default, 1}, {W::Default1, 3}}, 2.5f), W::Default1);
  // With no floors to compare, the answer is Default.
  EXPECT_EQ(WaterfallManager::GetNearestWf({}, 2.5f), W::Default);
  EXPECT_THROW(WaterfallManager::GetWaterFall(core::AdFormat::Banner, 1), std::out_of_range);
  // Parsing again discards the old rows. The old marker row would have given Wf2 for 5; without
  // one the answer is Default.
  WaterfallManager::Parse("INTER,x,1\n");
  EXPECT_EQ(WaterfallManager::GetWaterFall(InterFormat, 5), W::Default);
}

TEST_F(WaterfallTest, TheTableIsReadFromRemoteValuesOnce) {
  remote.Register();
  WaterfallManager::InitFloor();  // empty: stays unset
  EXPECT_FALSE(WaterfallManager::HasTable());
  std::string report = WaterfallManager::GetDebugInfo();
  EXPECT_NE(report.find("<color=#FF6B6B><i>(empty)</i></color>"), std::string::npos) << report;
  EXPECT_NE(report.find("<color=#FFD700>Identifier:</color> <color=#FF6B6B>(none)</color>"), std::string::npos);

  remote.values["ad_unit_floor_table"] = "INTER_M,mark,1,2,3.25\nINTER,u,7\n";
  WaterfallManager::InitFloor();
  remote.values["ad_unit_floor_table"] = "INTER,u,9\n";
  // The second call keeps the table already held, so u stays at 7 and not 9. The earlier call that
  // found nothing did not use up the one read.
  WaterfallManager::InitFloor();
  EXPECT_EQ(WaterfallManager::GetFloor("u", W::Default), 7);
  report = WaterfallManager::GetDebugInfo();
  EXPECT_NE(report.find("<color=#FFD700>Identifier:</color> mark\n"), std::string::npos) << report;
  EXPECT_NE(report.find("<color=#FFA500>- Default</color>\n  <color=#E6E6FA>u                           </color> "
                        "<color=#98FB98>7</color>"),
            std::string::npos)
      << report;
  // The marker row's own floors are listed by type name; 3.25 is its third number, hence Wf1.
  EXPECT_NE(report.find("<color=#E6E6FA>Wf1                 </color> <color=#98FB98>3.25</color>"), std::string::npos);
  EXPECT_FALSE(report.ends_with('\n'));
}

TEST_F(WaterfallTest, TheDefaultTypeIsReadExactly) {
  remote.Register();
  // The text is not trimmed, so " 1" is no match for "1" and gives None.
  for (const auto& [text, expected] : std::vector<std::pair<std::string, W>>{
           {"0", W::Default}, {"1", W::Default1}, {" 1", W::None}, {"", W::None}, {"2", W::None}}) {
    remote.values["default_waterfall_type"] = text;
    EXPECT_EQ(RemoteConfigHelper::GetDefaultWaterFallType(), expected) << "'" << text << "'";
  }
  remote.values.clear();
  EXPECT_EQ(RemoteConfigHelper::GetDefaultWaterFallType(), W::None);
}

TEST_F(WaterfallTest, TheEcpmDictionaryReadsPermissiveNumbers) {
  // Parentheses and a trailing minus both negate, so (2) is -2 and "7-" is -7, and a leading
  // currency sign is ignored. The second comma makes line c read 0, and the last line replaces the
  // 1.5 of a with 9.
  AdUnitEcpmDictionary table(" a , 1.5 \nb,(2)\nc,3,4\n,5\nd,x\ne, 7- \nf,\xC2\xA4 8\na,9\n");
  for (const auto& [id, expected] : std::vector<std::pair<std::string, double>>{
           {"a", 9}, {"b", -2}, {"c", 0}, {"d", 0}, {"e", -7}, {"f", 8}, {"missing", 0}})
    EXPECT_EQ(table.GetEcpm(id), expected) << id;
  EXPECT_EQ(AdUnitEcpmDictionary().GetEcpm("a"), 0);  // no remote service: empty
  // Only the constructor without text looks for the service, so the message is logged once
  // although two dictionaries were built.
  EXPECT_EQ(LogCount("IRemoteConfig is null!"), 1u);
}

}  // namespace
}  // namespace monetisation
