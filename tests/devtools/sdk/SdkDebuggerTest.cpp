// The SDK debugger's parts without the game around them: each validator's verdict both ways, how a row shows a
// verdict and a value, the screen rebuilt from the found classes, the three categories and their texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/SdkAttribution.h"
#include "data/remote/RemoteConfig.h"
#include "devtools/reflection/InterfaceInheritorFinder.h"
#include "devtools/sdk/PanelAdMaxDebugger.h"
#include "devtools/sdk/SdkCategories.h"
#include "devtools/sdk/SdkDebugger.h"
#include "devtools/sdk/SdkValidators.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "monetisation/ads/mediation/AdConfig.h"

namespace devtools {
namespace {

using engine::GameObject;

// Tests the SDK debugger from its smallest parts up to the whole screen, with small fakes for the
// services it inspects. Tests register these fakes with the global locator when they need them, so
// the same validator or page can be asked before and after its service exists. The screen tests
// load sample categories through the class finder, and build rows and pages from lambdas that play
// the part of prefabs. The last tests take the categories one by one and compare the names, values
// and texts they offer.
struct FakeAdService final : monetisation::IAdService {
  void Init() override {}
  bool IsInterstitialReady() override { return true; }
  bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) override {
    shown.emplace_back(placement);
    // The close callback runs before the call returns. Calling an empty std::function would throw,
    // hence the check.
    if (onClose) onClose();
    return true;
  }
  // This differs from the interstitial's answer, so a page that mixed up the two would show it.
  bool IsRewardedVideoReady() override { return false; }
  void ShowRewardedVideo(std::string_view placement, std::function<void()>) override { shown.emplace_back(placement); }
  // The three banner calls below only move this flag, which lets a test see a button's effect by
  // reading the page again.
  bool IsBannerShowing() override { return banner; }
  void ShowBanner() override { banner = true; }
  void HideBanner() override { banner = false; }
  void DestroyBanner() override { banner = false; }
  // Interstitial and rewarded placements share one list, in the order they were shown.
  std::vector<std::string> shown;
  bool banner = false;
};
// The one CanLoad overrides the function of both interfaces, but the object still has to be
// registered under each of them separately.
struct Permission final : monetisation::IAdInterstitialLoadPermission, monetisation::IAdRewardedLoadPermission {
  bool CanLoad() override { return true; }
};
struct NoAds final : monetisation::IRemoveAdsStatus {
  bool IsRemoveAds() override { return false; }
};
struct Tracking final : data::IFirebaseTracking {
  void LogEvent(std::string_view, std::span<const data::AnalyticsParameter>) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
};
struct Remote final : data::IRemoteConfig {
  bool IsDataFetched() const override { return true; }
  std::string GetRemoteConfigData(std::string_view, std::string_view fallback) const override {
    return std::string(fallback);
  }
};
struct Outcomes final : data::IAttributionEventCallbackListProvider {
  // The list is returned by reference, so events assigned after the provider was handed out are
  // seen too.
  const std::vector<data::EventWithStatus>& CallbackEventList() const override { return events; }
  std::vector<data::EventWithStatus> events;
};

// A validator of a chosen answer and level.
struct Fixed final : IValidator {
  Fixed(bool valid, EValidatorLevel level) : valid(valid), level(level) {}
  EValidatorLevel Level() override { return level; }
  std::string Name() override { return "Fixed"; }
  bool IsValid() override { return valid; }
  bool valid;
  EValidatorLevel level;
};

// The fakes are built here but not registered, so a test begins with no service in place and adds
// just those it needs.
class SdkDebuggerTest : public core::testing::CoreTest {
 protected:
  // The text sits on a child object of its own, and the parent owns it through the scene; callers
  // keep only a weak handle.
  static engine::Text& TextUnder(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent).Add<engine::Text>();
  }
  FakeAdService ads;
  Permission permission;
  NoAds noAds;
  monetisation::AdmobBiddingIdsProvider biddingIds;
  Tracking tracking;
  Remote remote;
};

TEST_F(SdkDebuggerTest, EachValidatorHoldsOnceItsServiceOrSettingIsInPlace) {
  using L = EValidatorLevel;
  struct Case {
    std::shared_ptr<IValidator> validator;
    const char* name;
    EValidatorLevel level;
    // Runs between the two verdicts of the loop below and supplies the one thing this validator
    // looks for.
    std::function<void()> putInPlace;
  };
  const Case cases[] = {
      {std::make_shared<AdServiceValidator>(), "IAdService", L::Error,
       [&] { core::GlobalService<monetisation::IAdService>::Register(ads); }},
      {std::make_shared<AdInterstitialLoadPermissionValidator>(), "IAdInterstitialLoadPermission", L::Warning,
       [&] { core::GlobalService<monetisation::IAdInterstitialLoadPermission>::Register(permission); }},
      {std::make_shared<AdRewardedLoadPermissionValidator>(), "IAdRewardedLoadPermission", L::Warning,
       [&] { core::GlobalService<monetisation::IAdRewardedLoadPermission>::Register(permission); }},
      {std::make_shared<RemoveAdsStatusValidator>(), "IRemoveAdsStatus", L::Warning,
       [&] { core::GlobalService<monetisation::IRemoveAdsStatus>::Register(noAds); }},
      {std::make_shared<AdmobBiddingIdsProviderValidator>(), "IAdmobBiddingIdsProvider", L::Error,
       [&] { core::GlobalService<monetisation::IAdmobBiddingIdsProvider>::Register(biddingIds); }},
      {std::make_shared<FirebaseTrackingValidator>(), "IFirebaseTracking", L::Error,
       [&] { core::GlobalService<data::IFirebaseTracking>::Register(tracking); }},
      {std::make_shared<RemoteConfigValidator>(), "IRemoteConfig", L::Error,
       [&] { core::GlobalService<data::IRemoteConfig>::Register(remote); }},
      {std::make_shared<KelmSettingValidator>(), "SdkSettings", L::Error,
       [] { core::ProvideSetting(core::SdkSettings{}); }},
      {std::make_shared<AdConfigMaxValidator>(), "AdConfigMaxValidator", L::Error,
       [] { core::ProvideSetting(monetisation::AdConfigMax{}); }},
  };
  // The same validator object answers before and after, so it has to look its service up on each
  // call and not remember the first answer. Services from earlier cases stay registered, so each
  // false verdict also shows that a validator does not take another's service for its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.validator->Name(), c.name);
    EXPECT_EQ(c.validator->Level(), c.level);
    EXPECT_FALSE(c.validator->IsValid());
    c.putInPlace();
    EXPECT_TRUE(c.validator->IsValid());
  }
}

TEST_F(SdkDebuggerTest, ARowShowsItsVerdictInTheColourOfItsLevel) {
  GameObject& row = GameObject::Create("Row");
  auto& element = row.Add<ValidatorElement>();
  engine::Text& name = TextUnder(row, "Name");
  engine::Text& status = TextUnder(row, "Status");
  // The row writes through these two handles, so they are set before the first call to Set.
  element.txtName = engine::Weak<engine::Text>(name);
  element.txtStatus = engine::Weak<engine::Text>(status);
  struct Case {
    bool valid;
    EValidatorLevel level;
    const char* text;
    engine::Color color;
  };
  // A valid verdict outranks the level: Error with true is still shown in ValidColor. A level
  // outside the enumeration, such as 7, falls back to the colour of an error.
  const Case cases[] = {
      {true, EValidatorLevel::Error, "Valid", ValidatorElement::ValidColor},
      {true, EValidatorLevel::Warning, "Valid", ValidatorElement::ValidColor},
      {false, EValidatorLevel::None, "Invalid", ValidatorElement::NoneColor},
      {false, EValidatorLevel::Warning, "Invalid", ValidatorElement::WarningColor},
      {false, EValidatorLevel::Error, "Invalid", ValidatorElement::InvalidColor},
      {false, EValidatorLevel(7), "Invalid", ValidatorElement::InvalidColor},
  };
  for (const Case& c : cases) {
    // One row serves all the cases, so a text or colour left over from the previous verdict would
    // fail the next comparison.
    Fixed validator(c.valid, c.level);
    element.Set(&validator);
    EXPECT_EQ(name.text, "Fixed");
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.color, c.color) << c.text << " at level " << int(c.level);
  }
  // The marker text tells a row left alone from one that was rewritten with the same words; a null
  // validator must change nothing.
  status.text = "kept";
  element.Set(nullptr);
  EXPECT_EQ(status.text, "kept");
}

TEST(SdkDebuggerText, AValueRowShortensLongValuesAndTokensShowTheirEndOnly) {
  struct Case {
    std::optional<std::string> value;
    const char* shown;
  };
  // The limit is twenty characters: twenty x are shown and twenty-one are replaced by the prompt.
  // A missing value reads NULL, while an empty one stays empty. In UTF-8 each é takes two bytes,
  // so a count of bytes would wrongly hide the last text.
  const Case cases[] = {
      {std::nullopt, "NULL"},
      {"", ""},
      {std::string(20, 'x'), "xxxxxxxxxxxxxxxxxxxx"},
      {std::string(21, 'x'), "Click to show!"},
      // Characters, not bytes.
      {"éééééééééééééééééééé", "éééééééééééééééééééé"},
  };
  for (const Case& c : cases) EXPECT_EQ(DebuggerElementField::ShownValue(c.value), c.shown);

  // The last four characters stay and each one before them becomes a star: sixteen give twelve
  // stars, six give two. A token of two characters is masked whole, since its end would be all of
  // it.
  const std::pair<const char*, const char*> tokens[] = {
      {"abcd1234wxyz5678", "************5678"}, {"m9ve3r", "****3r"}, {"ab", "**"}, {"", ""}};
  for (const auto& [token, masked] : tokens) EXPECT_EQ(data::MaskedToken(token), masked) << token;
}

TEST(SdkDebuggerText, AUnitRowColoursItsStateAndShowsTheRevenueOfTheAdItHolds) {
  using S = monetisation::EAdUnitState;
  // Four states have a colour of their own and the other four share OtherColor.
  const std::pair<S, engine::Color> states[] = {
      {S::Loading, AdUnitVisualizer::LoadingColor},
      {S::Loaded, AdUnitVisualizer::LoadedColor},
      {S::LoadFailed, AdUnitVisualizer::LoadFailedColor},
      {S::Displayed, AdUnitVisualizer::DisplayedColor},
      {S::None, AdUnitVisualizer::OtherColor},
      {S::Showing, AdUnitVisualizer::OtherColor},
      {S::DisplayFailed, AdUnitVisualizer::OtherColor},
      {S::Hidden, AdUnitVisualizer::OtherColor},
  };
  for (const auto& [state, color] : states)
    EXPECT_EQ(AdUnitVisualizer::StateColor(state), color) << AdUnitVisualizer::StateName(state);
  EXPECT_EQ(AdUnitVisualizer::RevenueText(1.5), "$1.50");
  EXPECT_EQ(AdUnitVisualizer::RevenueText(0), "") << "nothing held, or its ad was displayed";
}

TEST_F(SdkDebuggerTest, AnEnumerationChoiceKeepsToItsValues) {
  using Choice = DebuggerElementEnum;
  auto& choice = GameObject::Create("Choice").Add<Choice>();
  engine::Text& name = TextUnder(choice.gameObject(), "Name");
  choice.selectedName = engine::Weak<engine::Text>(name);
  // With nothing to choose from there is no selection, and asking for one gives an empty optional.
  choice.Init(std::nullopt);
  EXPECT_FALSE(choice.GetSelectedEnum());

  const std::vector<Choice::EnumValue> levels = {{"None", 0}, {"Warning", 1}, {"Error", 2}};
  // The second member is the value to select, not a position in the list, although the two
  // coincide in these levels.
  choice.Init(Choice::Selected{levels, 1});
  EXPECT_EQ(choice.Options(), (std::vector<std::string>{"None", "Warning", "Error"}));
  EXPECT_EQ(name.text, "Warning");
  choice.Dropdown_IndexChanged(2);
  // Indexes just past either end are ignored, so the choice made before, Error with value 2, stays
  // in place.
  for (int outside : {3, -1}) choice.Dropdown_IndexChanged(outside);
  EXPECT_EQ(name.text, "Error");
  EXPECT_EQ(choice.GetSelectedEnum().value_or(Choice::EnumValue{}).value, 2);

  // The new Init also drops the earlier selection: 9 matches no entry, and Error does not linger.
  choice.Init(Choice::Selected{levels, 9});
  EXPECT_FALSE(choice.GetSelectedEnum()) << "a value that is not among them selects none";
}

// ---- The screen, rebuilt from the found classes -------------------------------------------------------------------

struct SampleCategory final : DebuggerCategoryT<SampleCategory> {
  // One missing value and one of twenty-one characters bring out both replacement texts, NULL and
  // the prompt.
  std::vector<DebuggerField> Fields() override { return {{"Empty", std::nullopt}, {"Long", std::string(21, 'y')}}; }
  std::vector<DebuggerObjectField> ObjectFields() override { return {{"Count", Describe(3)}}; }
  std::vector<DebuggerButton> Buttons() override {
    // The second button has no action, and a click on it must pass without effect.
    return {{"Press", [] { ++presses; }}, {"Nothing", nullptr}};
  }
  // The finder builds the category objects itself, so the test counts presses in a static member
  // and not through an instance.
  static inline int presses = 0;
};
struct BrokenCategory final : DebuggerCategoryT<BrokenCategory> {
  // Throws while its page is being drawn, which must not keep the pages after it from appearing.
  std::vector<DebuggerButton> Buttons() override { throw std::runtime_error("no buttons today"); }
};

class SdkDebuggerScreenTest : public SdkDebuggerTest {
 protected:
  SdkDebuggerScreenTest() {
    // Loading this module ahead of the first Rebuild puts its classes before the debugger's own.
    // The tests rely on that order: page 0 is the broken category and page 1 the sample.
    InterfaceInheritorFinder::LoadModule({"Test.Categories", [] {
                                            return std::vector<TypeEntry>{
                                                TypeEntry::Of<BrokenCategory, IDebuggerCategory>(),
                                                TypeEntry::Of<SampleCategory, IDebuggerCategory>(),
                                            };
                                          }});
    debugger.validationGrid = engine::Weak<GameObject>(validators);
    debugger.categoryGrid = engine::Weak<GameObject>(pages);
    // The return type is written out because a lambda would otherwise deduce a value and try to
    // return a copy of the component. These rows get no text objects, so the tests count them and
    // do not read them.
    debugger.elementPrefab = [](GameObject& parent) -> ValidatorElement& {
      return GameObject::Create("Validator", &parent).Add<ValidatorElement>();
    };
    debugger.debuggerElementPrefab = [](GameObject& parent) -> DebuggerCategoryGroup& {
      GameObject& page = GameObject::Create("Page", &parent);
      auto& group = page.Add<DebuggerCategoryGroup>();
      // A page needs its name text, its grid and both row builders before the debugger fills it,
      // so all four are set here.
      group.txtCategoryName = engine::Weak<engine::Text>(TextUnder(page, "Name"));
      group.grid = engine::Weak<GameObject>(GameObject::Create("Rows", &page));
      group.debuggerElementField = [](GameObject& rows) -> DebuggerElementField& {
        GameObject& row = GameObject::Create("Row", &rows);
        auto& field = row.Add<DebuggerElementField>();
        field.title = engine::Weak<engine::Text>(TextUnder(row, "Title"));
        field.value = engine::Weak<engine::Text>(TextUnder(row, "Value"));
        return field;
      };
      group.btnPrefab = [](GameObject& rows, const std::string&) -> engine::Button& {
        GameObject& button = GameObject::Create("Button", &rows);
        // The caption is shown by a text beneath the button, and the test reads it from there.
        TextUnder(button, "Label");
        return button.Add<engine::Button>();
      };
      return group;
    };
  }
  // The children of `parent` still in the scene.
  static std::vector<GameObject*> Live(GameObject& parent) {
    std::vector<GameObject*> live;
    // A destroyed object can still be listed under its parent, so those on their way out are
    // skipped; otherwise a rebuild would seem to leave duplicates.
    for (GameObject* child : parent.Children())
      if (!child->IsDestroying()) live.push_back(child);
    return live;
  }
  // Members are initialised in declaration order, so the root has to come before the two grids and
  // the component that are created on it.
  GameObject& root = GameObject::Create("Debugger");
  GameObject& validators = GameObject::Create("Validators", &root);
  GameObject& pages = GameObject::Create("Pages", &root);
  CanvasSdkDebugger& debugger = root.Add<CanvasSdkDebugger>();
};

TEST_F(SdkDebuggerScreenTest, ShowsEveryValidatorAndCategoryAndRebuildsWithoutDuplicates) {
  debugger.Rebuild();
  std::vector<std::string> names;
  for (const auto& validator : debugger.Validators()) names.push_back(validator->Name());
  // The order follows the list in the debugger's own module and not the order of the cases in the
  // validator test above.
  EXPECT_EQ(names, (std::vector<std::string>{"IAdService", "IAdInterstitialLoadPermission", "IAdRewardedLoadPermission",
                                             "IRemoveAdsStatus", "IAdmobBiddingIdsProvider", "AdConfigMaxValidator",
                                             "IFirebaseTracking", "IRemoteConfig", "SdkSettings"}));
  std::vector<std::string> categories;
  for (const auto& category : debugger.Categories()) categories.push_back(category->Name());
  // The test's module was loaded before the debugger loaded its own.
  EXPECT_EQ(categories, (std::vector<std::string>{"Broken Category", "Sample Category", "AdService", "Ad Max Debugger",
                                                  "Adjust Debugger"}));
  // A category that fails to draw is told of once and the others are drawn; so is the attribution page, which has
  // no module to read here.
  EXPECT_EQ(LogCount("Failed to create category element for Broken Category: no buttons today"), 1u);
  // Both counts are taken before the second Rebuild, which draws the failing pages again.
  EXPECT_EQ(LogCount("Failed to create category element for Adjust Debugger"), 1u);

  debugger.Rebuild();
  Frames(1);
  // Nine and five are the totals of a single build, the five being two pages from the test's
  // module and three from the debugger's. Rows kept from the first Rebuild would double them.
  EXPECT_EQ(Live(validators).size(), 9u);
  // Stops the test here if a page is missing, because the next lines index up to 4.
  ASSERT_EQ(Live(pages).size(), 5u);
  EXPECT_TRUE(Live(pages)[0]->ActiveSelf()) << "the first page is chosen";
  EXPECT_FALSE(Live(pages)[4]->ActiveSelf());

  // The sample page, drawn again as it is chosen: its values, then its object dump, then its buttons.
  debugger.SelectCategory(1);
  Frames(1);
  EXPECT_FALSE(Live(pages)[0]->ActiveSelf());
  GameObject& sample = *Live(pages)[1];
  // The page object carries the class name without a space, unlike the title "Sample Category".
  EXPECT_EQ(sample.Name(), "SampleCategory");
  std::vector<std::string> shown;
  // Button rows have no DebuggerElementField and are passed over, which leaves the values and the
  // object dump.
  for (GameObject* row : Live(*sample.Find("Rows")))
    if (auto* field = row->Get<DebuggerElementField>()) shown.push_back(row->Name() + "=" + field->value.Get()->text);
  // Count comes from ObjectFields, so its text is a dump with the type in front.
  EXPECT_EQ(shown, (std::vector<std::string>{"Empty=NULL", "Long=Click to show!", "Count=int: 3"}));
  std::vector<engine::Button*> buttons;
  sample.Find("Rows")->GetAllInChildren(buttons, true);
  // The page has been drawn more than once by now, so more than two buttons would mean that old
  // rows were kept.
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->gameObject().GetInChildren<engine::Text>(true)->text, "Press");
  // The static count outlives a single test, so it starts from zero here.
  SampleCategory::presses = 0;
  buttons[0]->Click();
  buttons[1]->Click();
  EXPECT_EQ(SampleCategory::presses, 1);

  // The broken page keeps its name alone.
  GameObject& broken = *Live(pages)[0];
  EXPECT_EQ(broken.Get<DebuggerCategoryGroup>()->txtCategoryName.Get()->text, "Broken Category");
  // The exception from Buttons leaves the title written and no row beneath it.
  EXPECT_TRUE(Live(*broken.Find("Rows")).empty());
}

// ---- The categories -----------------------------------------------------------------------------------------------

std::vector<std::string> Names(const std::vector<DebuggerButton>& buttons) {
  std::vector<std::string> names;
  names.reserve(buttons.size());
  for (const auto& button : buttons) names.push_back(button.Name);
  return names;
}
std::vector<std::string> Shown(const std::vector<DebuggerField>& fields) {
  std::vector<std::string> shown;
  shown.reserve(fields.size());
  // A missing value becomes NULL and an empty one leaves nothing after the equals sign, so the two
  // stay distinct in a comparison.
  for (const auto& field : fields) shown.push_back(field.Name + "=" + field.Value.value_or("NULL"));
  return shown;
}

TEST_F(SdkDebuggerTest, TheAdServicePageWorksWithAndWithoutTheService) {
  // The same page object is used before and after the service is registered, so it has to look the
  // service up on each call.
  AdServiceDebugger page;
  EXPECT_TRUE(page.Buttons().empty());
  EXPECT_EQ(Shown(page.Fields()), std::vector<std::string>{"AdService=Not Exist"});
  EXPECT_EQ(ClassUtility::GetStringDebugData(page.ObjectFields().at(0).Value), "null");
  // Buttons, Fields and ObjectFields have all met the missing service by now, and together they
  // leave one line in the log.
  EXPECT_EQ(LogCount("IAdService is null!"), 1u);

  core::GlobalService<monetisation::IAdService>::Register(ads);
  EXPECT_EQ(Shown(page.Fields()),
            (std::vector<std::string>{"Is Interstitial Ready=True", "Is Rewarded Video Ready=False",
                                      "Is Banner Showing=False"}));
  std::vector<DebuggerButton> buttons = page.Buttons();
  EXPECT_EQ(Names(buttons), (std::vector<std::string>{"Show Interstitial", "Raise Interstitial NotReady",
                                                      "Show Rewarded Video", "Raise Rewarded Video NotReady",
                                                      "Show Banner", "Hide Banner", "Destroy Banner"}));
  // These are the three Show buttons: interstitial, rewarded video and banner. The ones between
  // them raise the NotReady case and are not pressed.
  for (size_t i : {0u, 2u, 4u}) buttons[i].Action();
  EXPECT_EQ(ads.shown, (std::vector<std::string>{"test", "test"}));
  // The fields are read afresh, so the banner that was just shown turns the last one from False to
  // True.
  EXPECT_EQ(Shown(page.Fields()).back(), "Is Banner Showing=True");
}

TEST_F(SdkDebuggerTest, TheMediationPageNamesItsPartsBeforeTheLayerHasStarted) {
  AdMaxDebugger page;
  EXPECT_EQ(page.Name(), "Ad Max Debugger");
  EXPECT_EQ(Names(page.Buttons()),
            (std::vector<std::string>{"Show Debugger Panel", "Show Max Debugger", "Force Refresh Waterfall Sorting",
                                      "Check Sorting Status"}));
  std::vector<DebuggerField> fields = page.Fields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].Name + "=" + fields[0].Value.value_or("NULL"), "SDK Version=3.1.0");
  // The other three values are present and longer than twenty characters even before the layer has
  // started; a missing one would read NULL.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(DebuggerElementField::ShownValue(fields[i].Value), "Click to show!");
  EXPECT_EQ(ClassUtility::GetStringDebugData(page.ObjectFields().at(0).Value), "null") << "no settings provided";

  monetisation::AdConfigMax config;
  config.fallbackAndroid.interstitialId = "inter-a";
  core::ProvideSetting(config);
  std::string dump = ClassUtility::GetStringDebugData(page.ObjectFields().at(0).Value);
  // Checking the start of the dump fixes the order of the fields as well as their values: the
  // identifier set above comes first, then an unset one as empty quotes.
  EXPECT_TRUE(dump.starts_with("fallbackAndroid: AdUnitData\n\tinterstitialId: \"inter-a\"\n\trewardedVideoId: \"\"\n"))
      << dump;
  // The newline directly before the name shows that the second block stands at the top level and
  // is not nested in the first.
  EXPECT_NE(dump.find("\nfallbackIos: AdUnitData\n"), std::string::npos) << dump;
}

TEST_F(SdkDebuggerTest, TheAttributionPageListsItsEventsNewestFirstWithTheirTokensHidden) {
  AdjustDebugger page;
  EXPECT_EQ(page.Name(), "Adjust Debugger");
  // This exception is what the screen reports as a failed category element when it draws the
  // attribution page.
  EXPECT_THROW(page.Fields(), std::runtime_error) << "nothing to read without the module";
  EXPECT_EQ(Names(page.Buttons()), std::vector<std::string>{"Switch Sandbox Mode"});

  Outcomes outcomes;
  // No provider and a provider without events are told apart by their texts.
  EXPECT_EQ(AdjustDebugger::EventListText(nullptr), "NULL");
  EXPECT_EQ(AdjustDebugger::EventListText(&outcomes), "No events found");
  // The events are stored oldest first, so the page has to walk them from the back: the token
  // ending in 3333 becomes number 1.
  outcomes.events = {{"token-first-1111", "10:00", true, "ok", "{}"},
                     {"token-second-2222", "10:01", false, "late", R"({"a": 1})"},
                     {"token-third-3333", "10:02", true, "ok", ""}};
  std::string text = AdjustDebugger::EventListText(&outcomes);
  EXPECT_NE(text.find("Total Events: <b>3</b>"), std::string::npos);
  size_t first = text.find("[1]"), second = text.find("[2]"), third = text.find("[3]");
  ASSERT_LT(first, second);
  ASSERT_LT(second, third);
  // The token has sixteen characters, so twelve stars stand before the last four.
  EXPECT_NE(text.find("Token: ************3333", first), std::string::npos) << text;
  EXPECT_LT(text.find("3333"), second) << "the newest comes first";
  // The event's JSON goes through the pretty printer, which puts its single member on a line of
  // its own, two spaces in.
  EXPECT_NE(text.find("Json: {\n  \"a\": 1\n}"), std::string::npos);
  EXPECT_EQ(text.find("token-"), std::string::npos) << "no token shows whole";
  size_t separators = 0;
  // Each step moves past the whole match, so one line of forty dashes is counted once. Three
  // events give two separators, because the line stands between events and not after the last.
  for (size_t at = text.find(std::string(40, '-')); at != std::string::npos;
       at = text.find(std::string(40, '-'), at + 40))
    ++separators;
  EXPECT_EQ(separators, 2u);
}

TEST(JsonUtility, PrintsObjectsTwoSpacesALevel) {
  struct Case {
    const char* json;
    const char* printed;
  };
  // Only an object is printed at the top level: empty text and a bare array both give {}. Keys
  // keep the order they were written in, b before a, and each nested list adds two spaces. The raw
  // literals hold backslash sequences, not real line breaks, and the printer has to write them
  // back as escapes.
  const Case cases[] = {
      {"", "{}"},
      {"{}", "{}"},
      {"[1, 2]", "{}"},
      {R"({"b": true, "a": null})", "{\n  \"b\": true,\n  \"a\": null\n}"},
      {R"({"list": [1, [2, "x"]], "n": 1.5})",
       "{\n  \"list\": [\n    1,\n    [\n      2,\n      \"x\"\n    ]\n  ],\n  \"n\": 1.5\n}"},
      {R"({"say": "a \"b\"\n\tc\\"})", "{\n  \"say\": \"a \\\"b\\\"\\n\\tc\\\\\"\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonUtility::PrettyFormatJson(c.json), c.printed) << c.json;
}

}  // namespace
}  // namespace devtools
