// The pages of the player's segment, campaign and attribution data, and of the HUD.
#include <fmt/format.h>

#include "data/analytics/AnalyticsTracker.h"
#include "data/analytics/SdkAttribution.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "data/remote/FirebaseManager.h"
#include "devtools/ScreenshotCapture.h"
#include "devtools/cheats/CheatPages.h"
#include "devtools/sdk/SdkDebugger.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "levelui/GameScreen.h"

namespace devtools {

engine::DebugPage DebugCheatDTP::DescribePage() {
  return {
      .title = "DTP",
      .fields = {engine::BoolField("_is_Fetched", is_fetched), engine::BoolField("is_Fetchable", is_fetchable),
                 engine::TextField("_audience_ID", audience_id), engine::TextField("_audience_Name", audience_name),
                 engine::TextField("_Category", category)},
      .commands = {{"Show segmentData", [this] { ShowData(); }}, {"Request Segment Data", [this] { RequestData(); }}}};
}

// Copies the backend's present state into the page's fields and asks for nothing new; RequestData
// does the asking.
void DebugCheatDTP::ShowData() {
  data::FirebaseManager& backend = data::FirebaseManager::Instance();
  const auto& segment = backend.SegmentMLData();
  // Both flags are set before the early return, so they are up to date even without a segment. The
  // three texts then keep what they held, and `is_fetched` tells whether they belong to this
  // reading.
  is_fetched = segment.has_value();
  is_fetchable = backend.dtp_ml != 0;
  if (!segment) return;
  audience_id = segment->audience_id;
  audience_name = segment->audience_name;
  category = segment->category;
}

void DebugCheatDTP::RequestData() {
  // The remote configuration's owner keeps the advertising id the attribution service answered with.
  data::FirebaseManager& backend = data::FirebaseManager::Instance();
  // The backend's own id wins; the one in the transitioned data is used only when that is empty.
  // If both are empty, the empty text is passed on as it is.
  std::string id = backend.Idfa().empty() ? data::DataManager::Transitioned().Idfa : backend.Idfa();
  backend.ListenToCdpSegment(id);
}

// Maps a segment to the scenario number shown on the user page. Two segments share 3, so a number
// cannot be turned back into a segment.
int32_t ScenarioOf(data::UserSegmentedType segment) {
  switch (segment) {
    case data::UserSegmentedType::Ads:
      return 2;
    case data::UserSegmentedType::OrganicAdsPurchase:
      return 3;
    case data::UserSegmentedType::AdsPurchase:
      return 5;
    case data::UserSegmentedType::BlendedAds:
      return 6;
    case data::UserSegmentedType::BlendedPurchase:
      return 3;
    case data::UserSegmentedType::IAP:
      return 4;
    // These two are listed with a bare break, and the switch has no default, so a compiler that
    // warns about unhandled enumerators can point out a new segment. Both of them, and a value
    // outside the enumeration, end at 1.
    case data::UserSegmentedType::Blended:
    case data::UserSegmentedType::OrganicAds:
      break;
  }
  return 1;
}

engine::DebugPage DebugUser::DescribePage() {
  std::vector<std::pair<std::string, data::UserSegmentedType>> segments;
  // The bound is inclusive and names IAP, so IAP must stay the last enumerator, with the values
  // contiguous from zero; a segment added after it would not be offered.
  for (int32_t i = 0; i <= int32_t(data::UserSegmentedType::IAP); ++i)
    segments.emplace_back(std::string(data::UserSegmentedTypeName(data::UserSegmentedType(i))),
                          data::UserSegmentedType(i));
  return {.title = "User",
          .fields = {engine::FloatField("_0_Player_ECPM", _playerECPM),
                     engine::TextField("_1_Campaign_Name", _campaignName),
                     engine::TextField("_2_Scenario_Type", _scenarioType),
                     engine::ChoiceField("_User_Segmented_Type", _userSegmentedType, segments),
                     engine::IntField("_Our_Used_Levels", ourUsedLevels)},
          .commands = {{"SetUpSegmentationType", [this] { SetUpSegmentationType(); }},
                       {"ShowCampaignInfo", [this] { ShowCampaignInfo(); }},
                       {"SetPlayerECPM", [this] { SetPlayerECPM(); }},
                       {"SetUpOurUsedLevels", [this] { SetUpOurUsedLevels(); }}}};
}

void DebugUser::SetUpSegmentationType() {
  data::LocalDataManager::Instance().SetUpUserSegmentedType(_userSegmentedType, "DebugCheat");
  // Reads the stored data back at once, so the page shows the segment that was really kept and its
  // scenario.
  ShowCampaignInfo();
}

// Overwrites the editable fields too: an ECPM or a segment typed but not yet applied is replaced
// by the stored one. A stored segment of IAP gives "Scenario: 4".
void DebugUser::ShowCampaignInfo() {
  const data::LocalDataManager& local = data::LocalDataManager::Instance();
  _campaignName = "Campaign name: " + local.SegmentedCampaignName();
  _scenarioType = fmt::format("Scenario: {}", ScenarioOf(local.UserSegmentedType()));
  _playerECPM = local.PlayerECPM();
  _userSegmentedType = local.UserSegmentedType();
}

// The typed figure goes in through the call for a paid ad, and the page is not refreshed;
// ShowCampaignInfo reads back the resulting value.
void DebugUser::SetPlayerECPM() { data::LocalDataManager::Instance().OnAdPaid(_playerECPM); }

void DebugUser::SetUpOurUsedLevels() {
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  // Marks the remote data as fetched although nothing is fetched here, so code that waits for that
  // flag can go on to use the number set next.
  remote.isDataFetched = true;
  remote.our_used_levels = ourUsedLevels;
}

// Keeps only the last four characters behind a fixed run of four asterisks: "abcdefgh" becomes
// "****efgh". An empty token stays empty, which lets the caller tell it from a hidden one.
std::string MaskedToken(std::string_view token) {
  constexpr size_t shown = 4;
  if (token.empty()) return {};
  // A token of four characters or fewer would be shown whole by the line below, so none of it is
  // given. The test also keeps the subtraction there from going below zero.
  if (token.size() <= shown) return "****";
  return "****" + std::string(token.substr(token.size() - shown));
}

engine::DebugPage DebugCheckIAP::DescribePage() {
  std::vector<std::pair<std::string, data::AttributionEnvironment>> environments = {
      {"Sandbox", data::AttributionEnvironment::Sandbox}, {"Production", data::AttributionEnvironment::Production}};
  return {.title = "Adjust",
          .fields = {engine::TextField("_Adjust_Token", _adjustToken), engine::TextField("_Firebase_Id", _firebaseId),
                     engine::ChoiceField("_Adjust_Environment", _environment, environments)},
          .commands = {{"ShowAdjustToken", [this] { ShowAdjustToken(); }},
                       {"SetEnvironment", [this] { SetEnvironment(); }},
                       {"ShowFirebaseId", [this] { ShowFirebaseId(); }}}};
}

void DebugCheckIAP::ShowAdjustToken() {
  auto* attribution = engine::Runtime::Current().world().FindObjectOfType<data::SdkAttribution>(true);
  std::string_view token = attribution ? std::string_view(attribution->AppToken()) : std::string_view();
  // A missing attribution object and an empty token both read "not set"; any other token passes
  // through the mask before it reaches the page.
  _adjustToken = token.empty() ? "not set" : MaskedToken(token);
}

void DebugCheckIAP::SetEnvironment() {
  // The environment is stored as the tester flag: Sandbox sets it to true and Production to false.
  data::LocalDataManager::Instance().SetTesterStatus(_environment == data::AttributionEnvironment::Sandbox);
}

void DebugCheckIAP::ShowFirebaseId() {
  // The remote configuration's owner keeps the id the backend answered with.
  _firebaseId = data::FirebaseManager::Instance().CurrentFirebaseId();
  // The transitioned data is asked only when the backend has no id; if that has none either, the
  // field ends up empty.
  if (_firebaseId.empty()) _firebaseId = data::DataManager::Transitioned().CurrentFirebaseId.value_or("");
}

namespace {

// Searches the world on each call and keeps no pointer, so a HUD that has been replaced is found
// anew. The result is null where there is none, and callers must test it.
levelui::GameScreen* Hud() { return engine::Runtime::Current().world().FindObjectOfType<levelui::GameScreen>(true); }

}  // namespace

engine::DebugPage DebugUI::DescribePage() {
  return {.title = "UI",
          .fields = {engine::TextField("_Screenshot", _screenshot)},
          .commands = {{"HideUI", [this] { HideUI(); }}, {"ShowUI", [this] { ShowUI(); }}, {"Screenshot", [this] {
                                                                                              Screenshot();
                                                                                            }}}};
}

engine::DebugPage DebugCheatSDKl::DescribePage() {
  return {.title = "Kelm SDK", .fields = {}, .commands = {{"ShowSDK", [this] { ShowSDK(); }}}};
}

// A missing panel does not stop the command: the debugger is shown either way.
void DebugCheatSDKl::ShowSDK() {
  // The debugger is a screen of the game: the panel makes way for it.
  if (auto* panel = engine::Runtime::Current().FindSystem<engine::DebugPanel>()) panel->Hide();
  SdkDebugger::Show();
}

void DebugUI::Screenshot() {
  // The panel is closed first, so the picture shows the game alone.
  if (auto* panel = engine::Runtime::Current().FindSystem<engine::DebugPanel>()) panel->Hide();
  auto saved = ScreenshotCapture::CaptureScreenshot();
  // The one field serves both outcomes, the saved file's path or the reason for the failure, and a
  // failure is also logged.
  _screenshot = saved ? saved.Value().string() : saved.Message();
  if (!saved) engine::LogError("{}", saved.Message());
}

// Hides the canvas and leaves the screen object in place, so that ShowUI can find it again.
void DebugUI::HideUI() {
  if (levelui::GameScreen* hud = Hud()) hud->HideCanvas();
}

void DebugUI::ShowUI() {
  if (levelui::GameScreen* hud = Hud()) hud->ShowCanvas();
}

}  // namespace devtools
