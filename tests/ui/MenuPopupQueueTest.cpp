// The menu's popup rules: what each run queues and which saved flags it changes.
#include "levelui/LevelUiFixture.h"

#include "data/config/GameConfigData.h"
#include "data/definitions/Constant.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace levelui::testing;
using data::Constant;

class Popup final : public ui::AwaitableModal<ui::ModalData> {};

class MenuPopupQueueTest : public LevelUiTest {
 protected:
  MenuPopupQueueTest() { Build(); }
  void Provide(std::string_view key) {
    runtime.world().RegisterTemplate(std::string(key), [](engine::GameObject& root) {
      root.GetOrAdd<engine::RectTransform>().Stretch();
      root.Add<Popup>();
    });
  }
  // One menu run, the queued popups closed in turn; the keys that opened.
  std::vector<std::string> MenuRun() {
    std::vector<std::string> shown;
    auto pushed = Navigator().modalPushed.Subscribe([&](std::string_view key) { shown.emplace_back(key); });
    Navigator().CheckToShowMenuScreenAwaitablePopUps();
    for (int i = 0; i < 600 && Navigator().IsWaitingForPopupToFinish(); ++i) {
      Frames(1);
      if (auto* top = Top<ui::ModalBase>(); top && !Navigator().IsLoading()) top->Close(false);
    }
    EXPECT_FALSE(Navigator().IsWaitingForPopupToFinish());
    return shown;
  }
  void LimitedPackOnSale() {
    Basic().TimeStampLimitedPackEnd = Now() + 3600;
    Local().SetCurrentLevel(30);
  }
};

TEST_F(MenuPopupQueueTest, TheLimitedPackMarksItselfShownAndLeavesTheStarterPacksFlag) {
  Provide(Constant::MODAL_LIMITED_PACK);
  LimitedPackOnSale();
  Local().SetUpHasBoughtStarterPack();  // the starter pack's own popup is not due
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_LIMITED_PACK)}));
  EXPECT_TRUE(Local().HasShowLimitedPack());
  EXPECT_FALSE(Local().HasShowStarterPack());
  // Once a session.
  EXPECT_TRUE(MenuRun().empty());
}

TEST_F(MenuPopupQueueTest, StarterPackOncePerSessionAndRulesOrdered) {
  Provide(Constant::MODAL_STARTER_PACK);
  Provide(Constant::MODAL_LIMITED_PACK);
  LimitedPackOnSale();
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_STARTER_PACK),
                                                 std::string(Constant::MODAL_LIMITED_PACK)}));
  EXPECT_TRUE(Local().HasShowStarterPack());
  EXPECT_TRUE(MenuRun().empty());
}

TEST_F(MenuPopupQueueTest, TheBalloonEventPaysWhatItOwesBeforeItIsAnnouncedAgain) {
  // A Saturday past the event's unlock level: announced once.
  clock.Set(platform::DateTime::Utc(2026, 3, 7, 12));
  Local().SetCurrentLevel(40);
  Local().SetUpHasBoughtStarterPack();
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_WIN_STREAK_START)}));
  EXPECT_TRUE(Player().BalloonStreak()->BalloonStreakShowPopupStart);
  EXPECT_TRUE(MenuRun().empty());

  // The week ends with a chest reached and unclaimed: the end popup comes first, and the fresh record's weekend is
  // announced after it. The popup closed without collecting leaves the debt owed for the next run.
  data::BalloonStreakData table({{3, 0, {{data::ResourceType::Coin, 50}}}});
  Local().BalloonStreak().SetTable(&table);
  Player().BalloonStreak()->MaxStreakCached = 4;
  Player().BalloonStreak()->ResetWeekly(platform::DateTime::Utc(2026, 3, 9));
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_WIN_STREAK_END),
                                                 std::string(Constant::MODAL_WIN_STREAK_START)}));
  EXPECT_FALSE(Player().BalloonStreak()->PendingEventRewards.empty());
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_WIN_STREAK_END)}));

  // A built popup that is queued spends its counter at rule time.
  Local().BalloonStreak().GrantLastEventReward();
  Local().SetLoseCount(25);
  EXPECT_EQ(MenuRun(), (std::vector<std::string>{std::string(Constant::MODAL_NO_TIMER_IAP)}));
  EXPECT_EQ(Local().LoseCount(), 0);
  Local().BalloonStreak().SetTable(nullptr);
}

}  // namespace
