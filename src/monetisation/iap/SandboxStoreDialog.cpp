/*
 * Fills the dialog with one purchase, binds each button to a ready-made answer, and passes the
 * first one pressed to the caller. Show stores the callback that Choose later takes out, so Show
 * must run before a press can have an effect.
 */
#include "monetisation/iap/SandboxStoreDialog.h"

#include <cctype>

#include "engine/scene/GameObject.h"

namespace monetisation {

std::string SandboxStoreDialog::ProductTitle(std::string_view productId) {
  std::string title;
  bool wordStart = true;
  for (char c : productId) {
    if (c == '_') {
      title += ' ';
      wordStart = true;
      continue;
    }
    // The cast is needed because toupper is undefined for a negative char.
    title += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return title;
}

void SandboxStoreDialog::Show(const std::string& productId, const std::string& priceText, Answer answer) {
  _answer = std::move(answer);
  if (engine::Text* text = _productText.Get()) text->text = ProductTitle(productId);
  if (engine::Text* text = _priceText.Get()) text->text = priceText;
  _clicks.Clear();
  auto bind = [this](const engine::Weak<engine::Button>& button, platform::local::SandboxAnswer choice) {
    if (engine::Button* b = button.Get()) _clicks += b->onClick.Subscribe([this, choice] { Choose(choice); });
  };
  bind(_approveButton, {.approve = true});
  bind(_cancelButton, {.approve = false, .reason = platform::PurchaseFailureReason::UserCancelled});
  for (const auto& [reason, button] : _failButtons) bind(button, {.approve = false, .reason = reason});
}

void SandboxStoreDialog::Choose(platform::local::SandboxAnswer answer) {
  // One answer per dialog: a second tap while it goes away does nothing.
  Answer chosen = std::exchange(_answer, nullptr);
  if (!chosen) return;
  // The answer was passed by value, so it stays valid even if dropping the subscriptions frees the
  // handler that held it.
  _clicks.Clear();
  chosen(answer);
  engine::Destroy(gameObject());
}

}  // namespace monetisation
