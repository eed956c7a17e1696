#pragma once
// Redeems promotional codes. The typed code goes by POST to the claim service of the game's backend, which alone
// decides whether it is valid, unknown or used; the reply is awaited for at most five seconds of real time while
// the frames go on, the outcome is told by a toast, and a successful reply grants what it carries: store
// products (as if bought) and plain resources. Nothing about codes is stored.
//
// The service is trusted only over https with a verified certificate (plain http only to this machine, for
// tests), and its reply only after it has been checked whole: an unknown resource type or product, a negative or
// overflowing amount, a body that is too long or not the reply's shape is an invalid response that grants
// nothing. One claim runs at a time, so that a second tap on redeem cannot grant twice.
//
// A persistent singleton (GiftCodeManager::Instance()). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Task.h"

namespace platform {
class HttpClient;
}

namespace ui {

// The claim endpoint, provided by the app (core::ProvideSetting). Empty: none, and every claim ends in the
// network-error toast.
struct GiftCodeSettings {
  std::string endpoint;
};

enum class GiftCodeResponseCode : int32_t {
  Successful = 200,
  MissingCodeId = 400,
  NotFound = 404,
  IsExpired = 405,
  ServerError = 500,
};

// What a code grants.
struct GiftCodeData {
  bool isUsed = false;
  std::vector<data::ResourceData> resources;
  std::string productIapId;  // a store product granted as if bought; empty: none
  int32_t productData = 0;   // the product's parameter: minutes for "no_timer_duration"
};

struct GiftCodeResponseData {
  int32_t code = 0;  // any number; those outside GiftCodeResponseCode read as a server error
  std::optional<GiftCodeData> data;
};

// The request body: {"code_id": codeId}, escaped by a JSON writer.
std::string GiftCodeRequestBody(std::string_view codeId);
// Reads and checks a reply body; none for anything that is not a whole, valid reply.
std::optional<GiftCodeResponseData> ParseGiftCodeResponse(std::string_view body);
// The toast that tells the player a reply's code.
std::string_view GiftCodeToast(int32_t code);

class GiftCodeManager final : public core::PersistentSingleton<GiftCodeManager> {
 public:
  static constexpr float s_claimGiftCodeRequestTimeout = 5;  // real seconds
  // Longer replies are refused unread.
  static constexpr size_t MaxReplyBytes = size_t{64} * 1024;

  // Shows "Code cannot be empty!" for an empty code; else starts a request and returns at once. A claim while
  // another runs does nothing. Returns whether a request started.
  bool ClaimGiftCode(std::string_view codeId);
  bool IsClaiming() const { return _claiming; }
  // Where the toasts go; unset: the toast manager. Tests record them.
  std::function<void(std::string_view)> showToast;
  // Raised when a claim has ended, whatever its outcome.
  engine::Event<> claimEnded;

  GiftCodeManager();
  ~GiftCodeManager() override;

 protected:
  void Update() override;

 private:
  engine::Task<> RunRequest(std::string url, std::string body);
  void Toast(std::string_view text) const;
  static void Grant(const GiftCodeData& gift);

  std::unique_ptr<platform::HttpClient> _client;
  bool _claiming = false;
};

}  // namespace ui
