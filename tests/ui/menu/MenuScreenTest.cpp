// The menu as the game builds it: the header's counters, the no-timer countdown, the level path and the play
// buttons, the shop page's offers and log, and the leaderboard's table.
#include "levelui/LevelUiFixture.h"

#include <string>

#include "data/definitions/Constant.h"
#include "data/remote/FirebaseManager.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "ui/menu/MenuScreenHomePanel.h"
#include "ui/menu/MenuScreenLeaderboardPanel.h"
#include "ui/menu/MenuScreenShopPanel.h"
#include "ui/screens/MainScreen.h"

namespace {

using data::LevelDifficultyType;
using data::ResourceType;
using ui::MenuScreen;

// Drives the built menu through its buttons, the player's stored data and the UI services, then
// reads back texts, active objects, sounds and logged events. The fixture registers its modal
// templates and hooks the sound and level-start services first, then builds the UI and shows the
// menu in place of the HUD. Most tests change data through Local() or raise a button's onClick,
// let frames run where a count or an animation needs time, and compare. The hooks fill the sound
// list and the start counter, so tests clear the list or take a baseline before the step they
// measure.
class PlainMenuModal final : public ui::AwaitableModal<ui::ModalData> {};

class MenuScreenTest : public levelui::testing::LevelUiTest {
 protected:
  MenuScreenTest() {
    // Both modals the play button can open get a bare template under their own key, so a test
    // tells by the key alone which one was opened.
    for (std::string_view key : {data::Constant::MODAL_GAME_PREPARE, data::Constant::MODAL_REFILL_LIVES_PLAY_GAME})
      runtime.world().RegisterTemplate(std::string(key), [](engine::GameObject& root) {
        root.GetOrAdd<engine::RectTransform>().Stretch();
        root.Add<PlainMenuModal>();
      });
    // The key is copied into a string because the view may not outlive the call.
    ui::UiServices::Current().playSound = [this](std::string_view key) { sounds.emplace_back(key); };
    ui::UiServices::Current().loadLevelAndSwitchContext = [this] { ++levelsStarted; };
    Build();
    // The first argument is the screen to show and the second the one to hide; tests that hide the
    // menu swap them. The two frames let the pager measure itself, since a move asked of it before
    // its first frame is dropped.
    ui::MainScreen::SwitchContext(&Menu(), &Ui().hud, false);
    Frames(2);
  }
  MenuScreen& Menu() { return Ui().menu; }
  // Finds the first panel whose dynamic type is Panel or derives from it. A missing page throws,
  // so callers can use the reference without a null check.
  template <class Panel>
  Panel& Page() {
    for (const auto& panel : Menu()._menuScreenPanels)
      if (auto* page = dynamic_cast<Panel*>(panel.Get())) return *page;
    throw std::logic_error("no such page");
  }
  ui::NavigationScrollSnapBehaviour& Pager() { return *Menu()._controlledNavigationScrollSnapBehaviour; }
  std::string CoinsText() { return Menu()._coinsText->text; }
  // Compares whole keys, so "sfx_coin" does not count "sfx_receive_coin".
  int Count(std::string_view sound) { return int(std::count(sounds.begin(), sounds.end(), sound)); }

  std::vector<std::string> sounds;
  int levelsStarted = 0;
};

TEST_F(MenuScreenTest, AGainCountsAfterASecondAndANewerChangeReplacesTheCountStillWaiting) {
  Local().AddResource(ResourceType::Coin, 50, data::ResourceEarnSourceType::Cheat, true, false);
  // Half a second lies inside the one-second wait, so the header still reads 0 although 50 coins
  // are already stored.
  Seconds(0.5f);
  EXPECT_EQ(CoinsText(), "0");
  // Spent before the gain's count began: the loss counts at once and the older count never lands on 50.
  Local().RemoveResource(ResourceType::Coin, 20, data::ResourceSpendSourceType::Cheat, true, false);
  // Runs well past the moment the first count was due. Had it survived, the text would have ended
  // on 50 instead of 50 - 20 = 30.
  Seconds(3);
  EXPECT_EQ(CoinsText(), "30");
  EXPECT_EQ(Count("sfx_receive_coin"), 0);
  EXPECT_FALSE(Menu().IsCountingCoins());

  // A gain of nothing still rings after its second and ends on the total.
  sounds.clear();
  Local().AddResource(ResourceType::Coin, 0, data::ResourceEarnSourceType::Cheat, true, true);
  // Still within the wait; the next second carries the count past its start to its end.
  Seconds(0.9f);
  EXPECT_EQ(Count("sfx_coin"), 0);
  Seconds(1);
  EXPECT_GE(Count("sfx_coin"), 1);
  EXPECT_EQ(Count("sfx_receive_coin"), 1);
  EXPECT_EQ(CoinsText(), "30");

  // Every coin sound of the count after its first comes with a medium pulse.
  platform::NullLog log;
  platform::Device device({}, log);
  // Haptic pulses go to the device held by the core state, so this one is put in place before the
  // gain that should pulse.
  core::State().SetDevice(&device);
  sounds.clear();
  Local().AddResource(ResourceType::Coin, 50, data::ResourceEarnSourceType::Cheat, true, true);
  Seconds(2);
  EXPECT_EQ(CoinsText(), "80");
  // At least two sounds are needed to make the pulse check mean something: four sounds ask for
  // three pulses, but a single one would compare two empty lists.
  EXPECT_GT(Count("sfx_coin"), 1);
  EXPECT_EQ(device.HapticCalls(),
            std::vector<platform::HapticKind>(size_t(Count("sfx_coin") - 1), platform::HapticKind::Medium));
  // The state holds only a pointer to a local of this test, so it must be cleared before the
  // device goes out of scope.
  core::State().SetDevice(nullptr);
}

TEST_F(MenuScreenTest, AHiddenMenuIgnoresCoinsAndReadsThemAgainWhenShown) {
  ui::MainScreen::SwitchContext(&Ui().hud, &Menu(), false);
  Local().AddResource(ResourceType::Coin, 1250, data::ResourceEarnSourceType::Cheat, true, true);
  // Long enough for a shown menu to finish counting, so the unchanged text proves that a hidden
  // one never started.
  Seconds(2);
  EXPECT_EQ(CoinsText(), "0");
  ui::MainScreen::SwitchContext(&Menu(), &Ui().hud, false);
  // No frame runs after the switch: showing the menu writes the stored total at once, grouped by
  // thousands, without counting up to it.
  EXPECT_EQ(CoinsText(), "1,250");
  EXPECT_EQ(Menu()._livesText->text, std::to_string(Local().GetResource(ResourceType::Lives)));
}

TEST_F(MenuScreenTest, TheNoTimerCountdownShowsItsTimeAndGoesWhenThePeriodEnds) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{3600, "1h 0m"}, {3599, "59m 59s"}, {90061, "1d 1h"}, {86400, "24h 0m"}, {0, "0m 0s"}, {-5, "0m 0s"}};
  // The two largest units are shown and the rest is dropped: 90061 is 1 day, 1 hour, 1 minute and
  // 1 second and reads "1d 1h". A full hour already uses hours, but exactly one day still reads
  // "24h 0m". Negative time is held at zero.
  for (const Case& c : cases) EXPECT_EQ(MenuScreen::CompactDuration(c.seconds), c.text) << c.seconds;

  EXPECT_FALSE(Menu()._noTimerObject->ActiveSelf());
  Local().AddNoTimerTime(3);
  EXPECT_TRUE(Menu()._noTimerObject->ActiveSelf());
  EXPECT_EQ(Menu()._noTimerCountDownText->text, "0m 3s");
  // Slightly more than a second, so that the countdown's tick has surely come.
  Seconds(1.05f);
  EXPECT_EQ(Menu()._noTimerCountDownText->text, "0m 2s");
  // More time bought meanwhile: the countdown starts again from the stored value, one countdown at a time.
  clock.Advance(std::chrono::seconds(1));
  // The stored time is 3 + 60 seconds less the one the clock has just moved on: 62 seconds, shown
  // as "1m 2s".
  Local().AddNoTimerTime(60);
  EXPECT_EQ(Menu()._noTimerCountDownText->text, "1m 2s");
  // 62 - 61 leaves one second, so the object must still be there; the two seconds after that take
  // it past the end. The end of the first, shorter countdown must not hide it.
  Seconds(61);
  EXPECT_TRUE(Menu()._noTimerObject->ActiveSelf());
  Seconds(2);
  EXPECT_FALSE(Menu()._noTimerObject->ActiveSelf());
}

TEST_F(MenuScreenTest, EachBadgeShowsOneLookWithItsLevelsNumber) {
  // One badge serves all cases in turn, so each case also proves that the look of the case before
  // it was switched off.
  auto& badge = *Page<ui::MenuScreenHomePanel>()._levelButtonElementsHolder._menuScreenHomeLevelButtonElements[0];
  struct Case {
    int index;
    LevelDifficultyType difficulty;
    // Pointers to members let a case name the look and the text it expects; they are applied to
    // the badge with .* below.
    engine::Weak<engine::GameObject> ui::MenuScreenHomeLevelButtonElement::* shown;
    engine::Weak<engine::Text> ui::MenuScreenHomeLevelButtonElement::* text;
    const char* number;
  } cases[] = {
      {0, LevelDifficultyType::Normal, &ui::MenuScreenHomeLevelButtonElement::_normalLevelVisualObject,
       &ui::MenuScreenHomeLevelButtonElement::_normalLevelText, "12"},
      {1, LevelDifficultyType::Normal, &ui::MenuScreenHomeLevelButtonElement::_nextLevelVisualObject,
       &ui::MenuScreenHomeLevelButtonElement::_nextLevelText, "13"},
      {2, LevelDifficultyType::Hard, &ui::MenuScreenHomeLevelButtonElement::_hardLevelVisualObject,
       &ui::MenuScreenHomeLevelButtonElement::_hardLevelText, "14"},
      {0, LevelDifficultyType::SuperHard, &ui::MenuScreenHomeLevelButtonElement::_superHardLevelVisualObject,
       &ui::MenuScreenHomeLevelButtonElement::_superHardLevelText, "12"},
  };
  for (const Case& c : cases) {
    // The number is the last argument plus the index plus one: 11 + 0 + 1 = 12 for the first
    // badge, 14 for the third. A normal level takes the plain look at index 0 and the next-level
    // look at index 1, while a hard one at index 2 shows its difficulty.
    badge.SetUp(c.index, c.difficulty, 11);
    int shown = 0;
    // All five looks are counted, also the passed one that no case expects, so a look left on by
    // mistake makes the sum 2.
    for (auto look : {&ui::MenuScreenHomeLevelButtonElement::_passedLevelVisualObject,
                      &ui::MenuScreenHomeLevelButtonElement::_normalLevelVisualObject,
                      &ui::MenuScreenHomeLevelButtonElement::_hardLevelVisualObject,
                      &ui::MenuScreenHomeLevelButtonElement::_superHardLevelVisualObject,
                      &ui::MenuScreenHomeLevelButtonElement::_nextLevelVisualObject})
      shown += (badge.*look)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << c.index;
    EXPECT_TRUE((badge.*c.shown)->ActiveSelf()) << c.index;
    EXPECT_EQ((badge.*c.text)->text, c.number) << c.index;
  }
}

TEST_F(MenuScreenTest, ThePathAndThePlayButtonFollowTheDifficultyOfTheirLevels) {
  inputs.hard = {3};
  inputs.superHard = {4};
  Local().SetCurrentLevel(3);  // the level that will load is a hard one
  // Hiding and showing the menu again gives the pages an occasion to read the level and
  // difficulties set above.
  ui::MainScreen::SwitchContext(&Ui().hud, &Menu(), false);
  ui::MainScreen::SwitchContext(&Menu(), &Ui().hud, false);
  auto& home = Page<ui::MenuScreenHomePanel>();
  EXPECT_FALSE(home._startNormalLevelButton->gameObject().ActiveSelf());
  EXPECT_TRUE(home._startHardLevelButton->gameObject().ActiveSelf());
  EXPECT_FALSE(home._startSuperHardLevelButton->gameObject().ActiveSelf());
  EXPECT_EQ(home._levelTexts[1]->text, "Level 3");
  // Badges count from the real level: 3 hard, 4 super hard, 5 ahead.
  auto& badges = home._levelButtonElementsHolder._menuScreenHomeLevelButtonElements;
  EXPECT_TRUE(badges[0]->_hardLevelVisualObject->ActiveSelf());
  EXPECT_EQ(badges[0]->_hardLevelText->text, "3");
  EXPECT_TRUE(badges[1]->_superHardLevelVisualObject->ActiveSelf());
  EXPECT_EQ(badges[1]->_superHardLevelText->text, "4");
  // Level 5 is in neither difficulty list, so its badge gets the next-level look.
  EXPECT_TRUE(badges[2]->_nextLevelVisualObject->ActiveSelf());
  EXPECT_EQ(badges[2]->_nextLevelText->text, "5");
}

TEST_F(MenuScreenTest, PlayOpensThePreLevelModalOrStartsOrAsksForLives) {
  // With 8 and 12 the prepare modal comes first, whether or not lives are left. With both at -1 it
  // is skipped and lives decide: the level starts, or the refill modal opens.
  struct Case {
    int preBooster, winStreak;
    bool lives;
    std::string_view modal;  // empty: the level starts
  } cases[] = {
      {8, 12, true, data::Constant::MODAL_GAME_PREPARE},
      {8, 12, false, data::Constant::MODAL_GAME_PREPARE},
      {0, 12, true, ""},
      {-1, -1, true, ""},
      {-1, -1, false, data::Constant::MODAL_REFILL_LIVES_PLAY_GAME},
  };
  auto& remote = data::FirebaseManager::Instance();
  auto& home = Page<ui::MenuScreenHomePanel>();
  for (const Case& c : cases) {
    remote.pre_booster_unlock_lv = c.preBooster;
    remote.win_streak_unlock_lv = c.winStreak;
    // Lives carry over from case to case, so each brings them to what it needs: the second case
    // removes them all and the third gets 5 back.
    int64_t lives = Local().GetResource(ResourceType::Lives);
    if (c.lives && lives == 0)
      Local().AddResource(ResourceType::Lives, 5, data::ResourceEarnSourceType::Cheat, false, false);
    if (!c.lives)
      Local().RemoveResource(ResourceType::Lives, lives, data::ResourceSpendSourceType::Cheat, false, false);
    int started = levelsStarted;
    // A double tap opens one modal, or starts once.
    home._startNormalLevelButton->onClick.Raise();
    // No frame runs between the two taps, so the second arrives before the first one's modal has
    // had a frame to open.
    home._startNormalLevelButton->onClick.Raise();
    Frames(30);
    if (c.modal.empty()) {
      EXPECT_GE(levelsStarted, started + 1) << c.preBooster;  // the director ignores a second start
      EXPECT_TRUE(OpenModals().empty());
    } else {
      EXPECT_EQ(OpenModals(), std::vector<std::string>{std::string(c.modal)}) << c.preBooster << c.lives;
      EXPECT_EQ(levelsStarted, started);
    }
    // The next case must begin with no modal open, or its list of open modals would hold two keys.
    Navigator().PopAllModals();
    Frames(30);
  }
}

TEST_F(MenuScreenTest, BuyCoinsGoesToTheShopWhereTheShowAndEndAreLogged) {
  EXPECT_TRUE(Pager().IsAtHomePageNow());
  Menu()._buyCoinsButton->onClick.Raise();
  Seconds(1);
  EXPECT_TRUE(Pager().IsAtShopPageNow());
  auto shown = Logged("iap_track");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["action_name"], "_show");
  EXPECT_EQ(shown[0]["action_type"], "_start");
  EXPECT_EQ(shown[0]["placement"], "_shop_menu");
  Menu()._buyCoinsButton->onClick.Raise();  // already there: nothing
  // With the second already spent on the page this makes 12 seconds, the duration expected in the
  // end event.
  Seconds(11);
  sounds.clear();
  // The end is logged as soon as the move away begins; no frame runs before the log is read.
  Pager().LerpToPage(Pager().homePageIndex);
  auto logged = Logged("iap_track");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[1]["action_name"], "_end");
  EXPECT_NEAR(std::stof(logged[1]["duration"]), 12.0f, 0.1f);
  EXPECT_EQ(Count("sfx_click_button"), 1);  // the home page's, none for leaving the shop
}

TEST_F(MenuScreenTest, BuyingAdRemovalRefreshesOnlyTheAdRemovalPacksAndTheHeader) {
  auto& shop = Page<ui::MenuScreenShopPanel>();
  // Building the menu may already have set the packs up, so only the change from these counts
  // matters.
  int coinSetUps = shop._coinPackElements[0]->SetUpCount();
  int removeSetUps = shop._removeAdsPackElement->SetUpCount();
  EXPECT_TRUE(Menu()._removeAdsButton->gameObject().ActiveSelf());
  Local().SetUpHasBoughtRemoveAds();
  EXPECT_EQ(shop._coinPackElements[0]->SetUpCount(), coinSetUps);
  EXPECT_EQ(shop._removeAdsPackElement->SetUpCount(), removeSetUps + 1);
  EXPECT_FALSE(shop._removeAdsPackElement->gameObject().ActiveSelf());
  EXPECT_FALSE(shop._removeAdsBundlePackElement->gameObject().ActiveSelf());
  EXPECT_FALSE(Menu()._removeAdsButton->gameObject().ActiveSelf());
  EXPECT_FALSE(Menu()._activeOffsetBottomAdsBannerSlotObject->ActiveSelf());
}

TEST_F(MenuScreenTest, TheFreeCoinOfferShowsFromItsLevelAndOneVideoPaysOnce) {
  auto& offer = *Page<ui::MenuScreenShopPanel>()._freeCoinWatchAdsElement;
  EXPECT_FALSE(offer.gameObject().ActiveSelf());  // the built-in rows never offer free coins
  std::string rows(data::Constant::DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE);
  // Rewrites the value in every row. The loop ends because the new text no longer matches; 19 is
  // the length of the searched text, quotes included.
  for (size_t at; (at = rows.find("\"reward_coin_lv\":-1")) != std::string::npos;)
    rows.replace(at, 19, "\"reward_coin_lv\":5");
  for (size_t at; (at = rows.find("\"reward_coin\":-1")) != std::string::npos;)
    rows.replace(at, 16, "\"reward_coin\":900");
  data::FirebaseManager::Instance().InitializeUserSegmentationConfigData(rows);
  offer.SetUp(true, nullptr);
  EXPECT_FALSE(offer.gameObject().ActiveSelf());  // level 1
  Local().SetCurrentLevel(5);
  // The level is read when the offer is set up, so it is set up again after the change. Level 5
  // itself already qualifies.
  offer.SetUp(true, nullptr);
  ASSERT_TRUE(offer.gameObject().ActiveSelf());
  EXPECT_EQ(offer._coinText->text, "900");

  int videos = 0;
  // Pays the reward before returning, as if the video had been watched to its end at once.
  ui::UiServices::Current().showRewardVideo = [&](std::string_view placement, const std::function<void()>& onReward) {
    EXPECT_EQ(placement, "FreeCoinAds");
    ++videos;
    onReward();
  };
  offer._watchAdsButton->onClick.Raise();
  // A second tap straight after the first shows no second video, although the first has already
  // paid.
  offer._watchAdsButton->onClick.Raise();
  Seconds(3);
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(Coins(), 900);
  EXPECT_EQ(CoinsText(), "900");  // the header counted them
  // The block on taps is not for good: after the three seconds the button plays a video again.
  offer._watchAdsButton->onClick.Raise();
  Frames(2);
  EXPECT_EQ(videos, 2);
}

TEST(MenuLeaderboard, ThePlayerStandsAmongTheRivalsByLevel) {
  struct Case {
    int level, rank;
  } cases[] = {{1, 5}, {20, 5}, {100, 5}, {0, 5}};
  for (const Case& c : cases) {
    auto rows = ui::MenuScreenLeaderboardPanel::RowsAround(c.level);
    ASSERT_EQ(rows.size(), ui::MenuScreenLeaderboardPanel::RowCount);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].rank, int(i) + 1);
      // Equal levels may stand side by side, so the order is only required not to rise.
      if (i > 0) EXPECT_GE(rows[i - 1].level, rows[i].level) << c.level;
      EXPECT_GE(rows[i].level, 1);
      if (rows[i].isPlayer) EXPECT_EQ(rows[i].rank, c.rank) << c.level;
    }
  }
  // At level 1 the rivals below are held at level 1 too, and the player goes before them.
  auto first = ui::MenuScreenLeaderboardPanel::RowsAround(1);
  // Index 4 is rank 5. The rival right after has level 1 as well, so the tie goes to the player.
  EXPECT_TRUE(first[4].isPlayer);
  EXPECT_EQ(first[5].level, 1);
}

}  // namespace
