// The settings, rate-us and gift-code modals through their real templates.
#include "levelui/LevelUiFixture.h"

#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/definitions/Constant.h"
#include "platform/Device.h"
#include "platform/ReviewPrompt.h"
#include "presentation/audio/AudioController.h"
#include "ui/giftcode/GiftCodeManager.h"
#include "ui/modals/AppLinks.h"
#include "ui/modals/GiftcodeModal.h"
#include "ui/modals/RateUsModal.h"
#include "ui/modals/SettingsModal.h"

namespace {

using namespace levelui::testing;
using data::Constant;

// Opens the settings, rate-us and gift-code modals by key through the navigator, taps their
// buttons and checks what reaches the saved data, the audio, the device and the review prompt. The
// constructor hands the device, the links and the review prompt to the core before it builds the
// UI. Links the modals open end in the device's launch callback, which only records them. That
// list, the raised game actions and the review counters grow over a test, so tests clear them or
// compare with a baseline. After a close, frames must run before the modal is gone from the list
// of open ones.
class AppModalsTest : public LevelUiTest {
 public:
  // The device is a member and dies right after this body, so the core state must let go of its
  // pointer here.
  ~AppModalsTest() override { core::State().SetDevice(nullptr); }

 protected:
  AppModalsTest() {
    core::State().SetDevice(&device);
    core::ProvideSetting(ui::AppLinks{.supportMail = "help@example.org",
                                      .communityPage = "https://example.org/group",
                                      .privacyPolicy = "https://example.org/privacy",
                                      .termsOfService = "",
                                      .storePage = "https://example.org/app"});
    core::GlobalService<platform::ReviewPrompt>::Register(review);
    Build();
  }

  // Runs the load to its end before asking for the topmost modal, which must be a T.
  template <class T>
  T& Open(std::string_view key) {
    Run(Navigator().LoadModal({.key = std::string(key)}));
    T* modal = Top<T>();
    EXPECT_NE(modal, nullptr) << key;
    return *modal;
  }
  // The assertion returns from this helper only, so after a missing button the test itself goes
  // on.
  static void Tap(const engine::Weak<engine::Button>& button) {
    ASSERT_TRUE(button);
    button->Click();
  }
  // False both for a button the template lacks and for one hidden by an inactive parent.
  static bool Shown(const engine::Weak<engine::Button>& button) {
    return button && button->gameObject().ActiveInHierarchy();
  }
  // The fixture keeps raised actions as text, "action " and the number. This is the total so far,
  // so callers subtract an earlier reading.
  int Raised(data::GameActionType action) const {
    return int(std::count(raised.begin(), raised.end(), "action " + std::to_string(int(action))));
  }

  // The device is constructed with a reference to this log, so the log is declared before it; the
  // same goes for the clock and the review prompt below.
  platform::NullLog nullLog;
  std::vector<std::string> opened;
  platform::Device device{
      {.memoryMb = 4096, .deviceName = "Test Phone", .platformName = "Linux", .appVersion = "2.3.4"},
      nullLog,
      [this](const std::vector<std::string>& argv) {
        // The second argument is the target to open; it is noted and success is reported, so no
        // program starts.
        opened.push_back(argv.at(1));
        return platform::Status{};
      }};
  platform::ManualClock reviewClock;
  platform::LocalReviewPrompt review{{}, reviewClock, nullptr};
};

TEST_F(AppModalsTest, SettingsTemplatesOfferTheirButtonsAndOnlyTheLevelsResumesIt) {
  for (bool inLevel : {false, true}) {
    auto key = inLevel ? Constant::MODAL_SETTINGS : Constant::MODAL_MENU_SETTINGS;
    auto& settings = Open<ui::SettingsModal>(key);
    EXPECT_FALSE(Shown(settings._languageButton)) << key;
    EXPECT_FALSE(Shown(settings._homeButton)) << key;
    EXPECT_EQ(Shown(settings._restorePurchaseButton), !inLevel) << key;
    EXPECT_EQ(Shown(settings._giftcodeButton), !inLevel) << key;
    EXPECT_EQ(settings._versionText->text, "v2.3.4");
    // The count carries over from the first pass of the loop to the second, so only the difference
    // belongs to this close.
    int before = Raised(data::GameActionType::ContinueLevel);
    Tap(settings._closeButton);
    // Gives the closing time to finish; the modal is not expected to be gone at the tap itself.
    Frames(40);
    EXPECT_TRUE(OpenModals().empty());
    EXPECT_EQ(Raised(data::GameActionType::ContinueLevel) - before, inLevel ? 1 : 0) << key;
  }
  // Closed by being popped from under it (another modal replacing it) resumes the level too.
  Open<ui::SettingsModal>(Constant::MODAL_SETTINGS);
  int before = Raised(data::GameActionType::ContinueLevel);
  // Loading a single modal replaces the open settings without a tap on their close button, and the
  // level must still be resumed exactly once.
  Run(Navigator().LoadSingleModal({.key = std::string(Constant::MODAL_RATE_US)}));
  EXPECT_EQ(Raised(data::GameActionType::ContinueLevel) - before, 1);
}

TEST_F(AppModalsTest, SwitchesAreSavedAndApplied) {
  auto& audio = presentation::AudioController::Instance();
  // The controller is shared by the whole process, so both channels are switched on here whatever
  // ran before.
  audio.Initialize(true, true);
  auto& settings = Open<ui::SettingsModal>(Constant::MODAL_MENU_SETTINGS);
  auto flip = [](const engine::Weak<ui::SettingToggleButton>& toggle) {
    ASSERT_TRUE(toggle);
    toggle->_toggleButton->Click();
  };
  flip(settings._musicSettingToggleButton);
  flip(settings._soundSettingToggleButton);
  EXPECT_FALSE(Local().IsMusicEnabled());
  EXPECT_FALSE(Local().IsSFXEnabled());
  EXPECT_FALSE(audio.IsMusicOn());
  EXPECT_FALSE(audio.IsSoundEffectOn());
  EXPECT_FALSE(settings._musicSettingToggleButton->_isOnVisualObject->ActiveSelf());

  flip(settings._vibrationSettingToggleButton);
  EXPECT_FALSE(Local().IsVirationEnabled());
  EXPECT_FALSE(device.HapticsEnabled());
  flip(settings._vibrationSettingToggleButton);
  EXPECT_TRUE(device.HapticsEnabled());
  // Two flips but one pulse: switching vibration on gives a light one, switching it off gives
  // none.
  EXPECT_EQ(device.HapticCalls(), (std::vector<platform::HapticKind>{platform::HapticKind::Light}));

  // A new opening reads the saved switches back.
  Tap(settings._closeButton);
  Frames(40);
  // The modal is opened anew, so its switches can only show what was saved: music off, and
  // vibration on again after two flips.
  auto& again = Open<ui::SettingsModal>(Constant::MODAL_MENU_SETTINGS);
  EXPECT_FALSE(again._musicSettingToggleButton->IsOn());
  EXPECT_TRUE(again._vibrationSettingToggleButton->IsOn());
}

TEST_F(AppModalsTest, CommunityRewardPaysOnceAndLinksOpenOnlyWhenSet) {
  auto& settings = Open<ui::SettingsModal>(Constant::MODAL_MENU_SETTINGS);
  ASSERT_TRUE(settings.socialJoinGroupReward);
  EXPECT_TRUE(settings.socialJoinGroupReward->ActiveSelf());
  int64_t before = Coins();
  Tap(settings._facebookButton);
  // The second tap opens the page again but pays nothing, hence 1000 coins and two entries for the
  // same page.
  Tap(settings._facebookButton);
  EXPECT_EQ(Coins() - before, 1000);
  EXPECT_FALSE(settings.socialJoinGroupReward->ActiveSelf());
  EXPECT_TRUE(Local().HasReceivedJoinedFacebookReward());

  Tap(settings._privacyPolicyButton);
  Tap(settings._termOfServiceButton);  // unset: nothing opens
  Tap(settings._supportButton);
  // Two community taps, one privacy tap and one support tap make four. The test stops here on any
  // other number, because the lines below index the list.
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0], "https://example.org/group");
  EXPECT_EQ(opened[1], "https://example.org/group");
  EXPECT_EQ(opened[2], "https://example.org/privacy");
  // The subject joins name, platform, device and version. The device name goes through the encoder
  // because it can hold spaces, which a mail link must carry encoded.
  EXPECT_EQ(opened[3], "mailto:help@example.org?subject=Vantorel%20-%20Linux%20-%20" +
                           platform::PercentEncode(device.Facts().deviceName) +
                           "%20-%202.3.4&body=Describe%20your%20issue%20here...");

  // Later openings no longer offer the reward.
  Tap(settings._closeButton);
  Frames(40);
  auto& again = Open<ui::SettingsModal>(Constant::MODAL_MENU_SETTINGS);
  EXPECT_FALSE(again.socialJoinGroupReward->ActiveSelf());
}

TEST_F(AppModalsTest, RatingLightsAsManyStarsAsChosenAndOnlyAGoodOneAsksTheStore) {
  // The index starts at 0, so 3 means four stars, the lowest good rating, and 2 means three stars,
  // the highest bad one.
  struct Case {
    size_t star;  // index tapped
    bool good;
  } cases[] = {{3, true}, {2, false}, {4, true}};
  for (const Case& c : cases) {
    // A good rating is remembered and a bad one counted, so both are reset to let every case start
    // as a player who has not rated.
    Basic().HasRatedUs = false;
    Basic().NumberOfTimesRatedBad = 0;
    int requests = review.Requests();
    auto& rate = Open<ui::RateUsModal>(Constant::MODAL_RATE_US);
    ASSERT_EQ(rate._beforeSubmitStarGroups.size(), 5u);
    Tap(rate._beforeSubmitStarGroups[c.star].rateButton);
    // Tapping index 2 lights stars 0, 1 and 2 and leaves 3 and 4 dark.
    for (size_t j = 0; j < 5; ++j)
      EXPECT_EQ(rate._beforeSubmitStarGroups[j].enabledStarObject->ActiveSelf(), j <= c.star);
    Tap(rate._submitButton);
    Tap(rate._submitButton);  // a second tap rates nothing more
    if (c.good) {
      EXPECT_FALSE(Local().CanShowRateUs());
      EXPECT_EQ(review.Requests() - requests, 1);
      // Each review requested so far was also launched.
      EXPECT_EQ(review.Launches(), review.Requests());
      EXPECT_TRUE(rate._afterSubmitPanel->ActiveSelf());
      EXPECT_FALSE(rate._beforeSubmitPanel->ActiveSelf());
      for (size_t j = 0; j < 5; ++j)
        EXPECT_EQ(rate._afterSubmitStarGroups[j].enabledStarObject->ActiveSelf(), j <= c.star) << c.star << " " << j;
      // After a good rating the thank-you panel waits for this tap; after a bad one the modal
      // closes by itself.
      Tap(rate._okButton);
    } else {
      EXPECT_EQ(Basic().NumberOfTimesRatedBad, 1);
      EXPECT_EQ(review.Requests(), requests);
    }
    Frames(40);
    EXPECT_TRUE(OpenModals().empty()) << c.star;
  }
  // The reviews succeeded, so the store page was never needed as a fallback.
  EXPECT_TRUE(opened.empty());
}

TEST_F(AppModalsTest, AFailedReviewOpensTheStorePage) {
  // The review can fail at two stages, when it is requested and when it is launched, and each must
  // lead to the store page once.
  for (const auto& options : {platform::LocalReviewOptions{.requestError = "PLAY_STORE_NOT_FOUND", .launchError = ""},
                              platform::LocalReviewOptions{.requestError = "", .launchError = "INTERNAL_ERROR"}}) {
    review.SetOptions(options);
    opened.clear();
    ui::RateUsModal::RequestReview();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/app"}));
  }
}

TEST_F(AppModalsTest, GiftcodeRedeemsTheTypedText) {
  std::vector<std::string> toasts;
  // The toast hook is set on the shared manager before any code is redeemed, so every message
  // lands in this list.
  ui::GiftCodeManager::Instance().showToast = [&](std::string_view text) { toasts.emplace_back(text); };
  auto& settings = Open<ui::SettingsModal>(Constant::MODAL_MENU_SETTINGS);
  Tap(settings._giftcodeButton);
  // The gift-code modal is opened by the settings modal and needs frames to load before it can be
  // the topmost one.
  Frames(40);
  auto* gift = Top<ui::GiftcodeModal>();
  ASSERT_NE(gift, nullptr);
  Tap(gift->_redeemButton);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Code cannot be empty!"}));
  engine::InputField& field = *gift->_codeInputfield;
  field.Activate();
  // The line break is dropped from the typed text, while the tag stays as ordinary characters.
  field.OnTextInput("SUN\n<b>2026");
  EXPECT_EQ(field.Text(), "SUN<b>2026");
  Frames(1);
  // Typed text is drawn as typed, never as markup.
  auto* label = field.gameObject().GetInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->richText);
  // Ten is the length of the typed code, so anything the label holds after it is not compared.
  EXPECT_EQ(label->text.substr(0, 10), "SUN<b>2026");
  // No endpoint in this test: the claim ends in the network toast, and the modal stays open.
  Tap(gift->_redeemButton);
  EXPECT_EQ(toasts.back(), "Network error! Please try again.");
  // As many frames as a closing modal gets elsewhere, so one that had begun to close would no
  // longer be on top.
  Frames(40);
  EXPECT_EQ(Top<ui::GiftcodeModal>(), gift);
}

}  // namespace
