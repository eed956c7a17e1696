#pragma once
// The sandbox store's own dialog over everything, the wait screen included: it names the product and its price,
// says that no money is charged, and answers the purchase with approve, cancel, or a failure with a chosen
// reason. It answers once and then removes itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/local/LocalStore.h"

namespace monetisation {

class SandboxStoreDialog final : public engine::Component {
 public:
  using Answer = std::function<void(platform::local::SandboxAnswer)>;

  // Set by the look.
  engine::Weak<engine::Text> _productText, _priceText;
  engine::Weak<engine::Button> _approveButton, _cancelButton;
  std::vector<std::pair<platform::PurchaseFailureReason, engine::Weak<engine::Button>>> _failButtons;

  // Shows the purchase of `productId` at `priceText` and binds the buttons to `answer`.
  void Show(const std::string& productId, const std::string& priceText, Answer answer);

  // The text a product id is shown by: "coin_pack_2" reads "Coin Pack 2".
  static std::string ProductTitle(std::string_view productId);

 private:
  void Choose(platform::local::SandboxAnswer answer);
  Answer _answer;
  engine::SubscriptionBag _clicks;
};

}  // namespace monetisation
