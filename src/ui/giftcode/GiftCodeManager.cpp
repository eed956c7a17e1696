/*
 * Turns a typed code into a web request and the answer into grants. ClaimGiftCode makes the early
 * checks and starts a coroutine, which sends the request, waits frame by frame while Update polls
 * the client, has the answer parsed, grants what a successful one carries and shows a toast. The
 * two share _claiming: it is set before the coroutine starts and cleared by a guard object when
 * the coroutine ends. The free functions that build the request and check the answer touch no
 * manager state, so they work without a running claim.
 */
#include "ui/giftcode/GiftCodeManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

#include "core/TypeName.h"
#include "core/sdk/Settings.h"
#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "liveops/BattlePassManager.h"
#include "platform/Http.h"

namespace ui {

namespace {

using Json = nlohmann::json;
using data::Constant;

// Every product the store sells; a reply naming another is not one of ours.
constexpr std::array KnownProducts{
    Constant::PACK_REMOVE_ADS,
    Constant::PACK_REMOVE_ADS_BUNDLE,
    Constant::PACK_REMOVE_ADS_2,
    Constant::PACK_REMOVE_ADS_BUNDLE_2,
    Constant::PACK_COIN_1,
    Constant::PACK_COIN_2,
    Constant::PACK_COIN_3,
    Constant::PACK_COIN_4,
    Constant::PACK_COIN_5,
    Constant::PACK_COIN_6,
    Constant::PACK_COIN_BUNDLE_1,
    Constant::PACK_COIN_BUNDLE_2,
    Constant::PACK_COIN_BUNDLE_3,
    Constant::PACK_LOSE_OFFER_1,
    Constant::PACK_LOSE_OFFER_2,
    Constant::PACK_WOODEN_PASS,
    Constant::PACK_STARTER,
    Constant::PACK_LIMITED,
    Constant::PACK_NO_TIMER_TRAILER,
    Constant::PACK_NO_TIMER,
    Constant::PACK_NO_TIMER_DURATION,
    Constant::PACK_PIGGY_BANK,
    Constant::PACK_BOOSTER_1,
    Constant::PACK_PINATA_0,
    Constant::PACK_PINATA_1,
    Constant::PACK_PINATA_2,
    Constant::PACK_PINATA_3,
    Constant::PACK_HALLOWEEN,
    Constant::PACK_THANKS_GIVING,
};

bool IsKnownProduct(std::string_view id) {
  for (std::string_view known : KnownProducts)
    if (known == id) return true;
  return false;
}

// A whole number from 0 to the largest int32, or none (negative, fractional, too large, not a number).
std::optional<int32_t> Amount(const Json& value) {
  // Unsigned is tested first because is_number_integer holds for unsigned values too. Comparing as
  // uint64 before the cast keeps a large number from wrapping: 2147483647 passes, 2147483648 is
  // refused.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return int32_t(value.get<uint64_t>());
  }
  // The parser stores numbers without a minus sign as unsigned, so parsed text gets here only with
  // one: -5 is refused, -0 passes as 0.
  if (value.is_number_integer()) {
    const int64_t n = value.get<int64_t>();
    if (n < 0 || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(n);
  }
  return std::nullopt;
}

// A member that may be missing or null.
const Json* Member(const Json& object, const char* name) {
  auto found = object.find(name);
  // Null counts as missing, so callers need a single test. The pointer returned points into object
  // and is good only while that object lives unchanged.
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

// Missing members leave the defaults, so an empty object is a valid gift that grants nothing; a
// member of the wrong type fails the whole parse.
std::optional<GiftCodeData> ParseData(const Json& object) {
  GiftCodeData gift;
  if (const Json* used = Member(object, "is_used")) {
    if (!used->is_boolean()) return std::nullopt;
    gift.isUsed = used->get<bool>();
  }
  if (const Json* resources = Member(object, "resources")) {
    if (!resources->is_array()) return std::nullopt;
    for (const Json& entry : *resources) {
      if (!entry.is_object()) return std::nullopt;
      const Json* type = Member(entry, "resource_type");
      const Json* amount = Member(entry, "resource_amount");
      if (!type || !amount) return std::nullopt;
      std::optional<int32_t> typeValue = Amount(*type);
      std::optional<int32_t> amountValue = Amount(*amount);
      // The range test has to come before the cast below, which would turn any number into a
      // ResourceType. Amount has already ruled out negatives.
      if (!typeValue || *typeValue >= data::ResourceTypeCount || !amountValue) return std::nullopt;
      gift.resources.push_back({data::ResourceType(*typeValue), *amountValue});
    }
  }
  if (const Json* product = Member(object, "product_iap_id")) {
    if (!product->is_string()) return std::nullopt;
    gift.productIapId = product->get<std::string>();
    // An empty id is accepted and means no product; the list is consulted only for a real name.
    if (!gift.productIapId.empty() && !IsKnownProduct(gift.productIapId)) return std::nullopt;
  }
  if (const Json* productData = Member(object, "product_data")) {
    std::optional<int32_t> value = Amount(*productData);
    if (!value) return std::nullopt;
    gift.productData = *value;
  }
  return gift;
}

}  // namespace

std::string GiftCodeRequestBody(std::string_view codeId) {
  // The replace handler swaps invalid UTF-8 in the typed text for the replacement character, where
  // the default handler would throw. A quote is escaped: A"1 becomes {"code_id":"A\"1"}.
  return Json{{"code_id", std::string(codeId)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<GiftCodeResponseData> ParseGiftCodeResponse(std::string_view body) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  Json reply = Json::parse(body, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
  const Json* code = Member(reply, "code");
  // A code written as "200" or 200.0 is not an integer here and fails the parse.
  if (!code || !code->is_number_integer()) return std::nullopt;
  const int64_t codeValue = code->get<int64_t>();
  // Checked before narrowing, because a cast alone could make a strange code look like a success:
  // 4294967496 cut to 32 bits is 200.
  if (codeValue < std::numeric_limits<int32_t>::min() || codeValue > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  GiftCodeResponseData response{.code = int32_t(codeValue), .data = std::nullopt};
  // A reply without data, such as {"code":404}, is still whole: data stays empty and only the code
  // is used. Data that is present but malformed fails the reply, even when the code is readable.
  if (const Json* giftData = Member(reply, "data")) {
    if (!giftData->is_object()) return std::nullopt;
    response.data = ParseData(*giftData);
    if (!response.data) return std::nullopt;
  }
  return response;
}

std::string_view GiftCodeToast(int32_t code) {
  // The enum has a fixed underlying type, so casting any int32 to it is well defined. A value with
  // no case, such as 503, drops out of the switch to the same text as ServerError.
  switch (GiftCodeResponseCode(code)) {
    case GiftCodeResponseCode::Successful:
      return "Gift claimed successfully!";
    case GiftCodeResponseCode::MissingCodeId:
      return "Missing gift code id!";
    case GiftCodeResponseCode::NotFound:
      return "Invalid gift code!";
    case GiftCodeResponseCode::IsExpired:
      return "Gift code already used!";
    case GiftCodeResponseCode::ServerError:
      break;
  }
  return "Server Unknown error occurred!";
}

GiftCodeManager::GiftCodeManager() = default;
// Defined here, not in the header, because the unique_ptr needs the complete HttpClient type to
// delete it.
GiftCodeManager::~GiftCodeManager() = default;

void GiftCodeManager::Toast(std::string_view text) const {
  if (showToast) {
    showToast(text);
  } else {
    core::ToastManager::Instance().Show(std::string(text));
  }
}

// The checks run from the cheapest on, and a failed one leaves _claiming as it was. An empty code
// is answered with its toast even while another claim runs; a second real code is only logged.
bool GiftCodeManager::ClaimGiftCode(std::string_view codeId) {
  if (codeId.empty()) {
    Toast("Code cannot be empty!");
    return false;
  }
  if (_claiming) {
    engine::LogInfo("a gift code is already being claimed; the second claim is ignored");
    return false;
  }
  // Read at each claim, so that a newly provided endpoint takes effect at once.
  auto settings = std::static_pointer_cast<const GiftCodeSettings>(
      core::Of<core::SettingsCatalog>().Find(core::ShortTypeName<GiftCodeSettings>()));
  std::string url = settings ? settings->endpoint : std::string();
  if (url.empty()) {
    engine::LogWarning("no gift-code endpoint is set");
    Toast("Network error! Please try again.");
    return false;
  }
  // Made at the first claim and kept for later ones; until then Update has nothing to poll.
  if (!_client) _client = std::make_unique<platform::HttpClient>();
  // Set before Run: if the coroutine ended inside that call, setting the flag afterwards would
  // leave it on and block later claims.
  _claiming = true;
  // The body is built as a string of its own, since codeId is only a view and the coroutine can
  // outlive the caller's text.
  Run(RunRequest(std::move(url), GiftCodeRequestBody(codeId)));
  return true;
}

void GiftCodeManager::Update() {
  if (_client) _client->Poll();
}

// Both strings are taken by value so that they live in the coroutine's frame across its waits.
engine::Task<> GiftCodeManager::RunRequest(std::string url, std::string body) {
  struct Reply {
    std::optional<platform::HttpResponse> response;
  };
  // Shared with the callback, so a reply that arrives after this coroutine has gone still writes
  // to live memory.
  auto reply = std::make_shared<Reply>();
  // However the claim ends (a reply, the time-out, this manager's end), the request goes and the next may start.
  struct End {
    engine::Weak<GiftCodeManager> self;
    platform::HttpHandle handle;
    ~End() {
      GiftCodeManager* manager = self.Get();
      if (!manager) return;
      if (manager->_client) manager->_client->Abort(handle);
      // Cleared before the event is raised, so a listener may start the next claim at once. By
      // then the grant and the toast are done, as this runs when the coroutine's locals are
      // destroyed.
      manager->_claiming = false;
      // A manager that is being destroyed frees its request but raises nothing.
      if (!manager->IsDestroying()) manager->claimEnded.Raise();
    }
  } end{engine::Weak<GiftCodeManager>(*this), {}};
  end.handle = _client->Send({.method = "POST",
                              .url = url,
                              .headers = {{"Content-Type", "application/json"}},
                              .body = std::move(body),
                              .timeoutSeconds = 30,
                              .secureOnly = true,
                              .maxBodyBytes = MaxReplyBytes},
                             [reply](const platform::HttpResponse& response) { reply->response = response; });
  // A reply that this poll already delivers is seen by the loop condition, without waiting a
  // frame.
  _client->Poll();
  float waited = 0;
  while (!reply->response) {
    co_await engine::NextFrame(engine::FramePhase::Update, DestroyToken());
    // Tested before the clock is advanced, so a reply that comes in on the very frame that would
    // pass the limit still counts.
    if (reply->response) break;
    // Unscaled time, so the limit also runs out while game time is slowed or paused. It is shorter
    // than the client's own 30 seconds, so this loop is normally what gives up on a silent
    // service.
    waited += engine::Runtime::Current().time().unscaledDeltaTime;
    if (waited > s_claimGiftCodeRequestTimeout) {
      Toast("Can not claim gift reward! Time out");
      co_return;
    }
  }
  const std::optional<platform::HttpResponse>& answer = reply->response;
  if (!answer) co_return;  // the loop above ends only with a reply
  const platform::HttpResponse& response = *answer;
  // Tested ahead of Ok(), so an oversized reply gets its own message whatever its status.
  if (response.bodyTooLong) {
    engine::LogWarning("gift code: the reply is longer than {} bytes", MaxReplyBytes);
    Toast("Invalid server response!");
    co_return;
  }
  if (!response.Ok()) {
    engine::LogWarning("gift code: the request failed ({}, status {})", response.error, response.status);
    Toast("Network error! Please try again.");
    co_return;
  }
  std::optional<GiftCodeResponseData> parsed = ParseGiftCodeResponse(response.body);
  if (!parsed) {
    engine::LogWarning("gift code: the reply could not be read");
    Toast("Invalid server response!");
    co_return;
  }
  if (parsed->code == int32_t(GiftCodeResponseCode::Successful) && parsed->data) Grant(*parsed->data);
  Toast(GiftCodeToast(parsed->code));
}

// The product and the plain resources are independent: a gift may carry both, either or neither,
// and the product is handled first.
void GiftCodeManager::Grant(const GiftCodeData& gift) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (const std::string& product = gift.productIapId; !product.empty()) {
    if (product == Constant::PACK_REMOVE_ADS || product == Constant::PACK_REMOVE_ADS_BUNDLE) {
      local.SetUpHasBoughtRemoveAds();
    } else if (product == Constant::PACK_WOODEN_PASS) {
      if (auto* pass = dynamic_cast<liveops::BattlePassManager*>(flow::GameDirector::GetBattlePassManager());
          pass && !pass->IsLevelLocked())
        pass->BuyDeluxe();
    }
    // A product can have contents as well as one of the special effects around this step, so this
    // is a separate test and not a branch of the chain. Its contents are booked under the source
    // IAPGiftCode, the plain resources below under GiftCode.
    if (auto contents = Constant::GetProductResourcesData(product); contents && !contents->empty())
      local.AddResources({contents->begin(), contents->end()}, data::ResourceEarnSourceType::IAPGiftCode, true, true,
                         product);
    if (product == Constant::PACK_PIGGY_BANK) {
      local.BreakThePig();
    } else if (product == Constant::PACK_NO_TIMER) {
      local.AddNoTimerTime(172800);
    } else if (product == Constant::PACK_NO_TIMER_DURATION) {
      // AddNoTimerTime is given seconds, so minutes are multiplied by 60: 30 becomes 1800.
      // Widening to int64 first keeps the largest accepted amount from overflowing. With no
      // product_data the amount is 0.
      local.AddNoTimerTime(int64_t(gift.productData) * 60);
    } else if (product == Constant::PACK_HALLOWEEN || product == Constant::PACK_THANKS_GIVING) {
      local.OnSeasonalSalePackBought(product == Constant::PACK_HALLOWEEN ? data::SeasonalType::Halloween
                                                                         : data::SeasonalType::ThanksGiving);
      flow::RaiseGameAction(data::GameActionType::OnSeasonalSalePackBought);
    }
  }
  // A level grant only ever moves the player on: one at or below the current level would wipe progress.
  std::vector<data::ResourceData> resources;
  for (const data::ResourceData& resource : gift.resources) {
    // With the player at level 12, a grant of 12 is left out and one of 13 is kept. The other
    // resources of the same gift are still granted.
    if (resource.resourceType == data::ResourceType::ProgressLevel && resource.amount <= local.RealCurrentLevel()) {
      engine::LogWarning("gift code: a level grant of {} would not move the player on; it is left out",
                         resource.amount);
      continue;
    }
    resources.push_back(resource);
  }
  if (!resources.empty()) local.AddResources(resources, data::ResourceEarnSourceType::GiftCode, true, true);
}

}  // namespace ui
