#include "monetisation/shop/PackElements.h"

#include "core/ui/Toast.h"
#include "data/local/LocalDataManager.h"
#include "engine/scene/GameObject.h"
#include "ui/UiServices.h"

namespace monetisation {

void PackElement::SetUp(bool) {
  ++_setUps;
  if (!_click.Active())
    if (engine::Button* button = buyButton.Get()) _click = button->onClick.Subscribe([this] { OnClickBuyButton(); });
  UpdatePriceVisual();
}

void PackElement::UpdatePriceVisual() {
  if (engine::Text* text = priceText.Get()) text->text = listPrice;
}

void PackElement::OnClickBuyButton() {
  ui::UiServices::Current().PlaySound("sfx_click_button");
  core::ToastManager::Instance().Show("The store is not available right now");
}

void RemoveAdsPackElement::SetUp(bool isInShopMenu) {
  PackElement::SetUp(isInShopMenu);
  gameObject().SetActive(!data::LocalDataManager::Instance().HasBoughtRemoveAds());
}

void RemoveAdsBundlePackElement::SetUp(bool isInShopMenu) {
  PackElement::SetUp(isInShopMenu);
  gameObject().SetActive(!data::LocalDataManager::Instance().HasBoughtRemoveAds());
}

}  // namespace monetisation
