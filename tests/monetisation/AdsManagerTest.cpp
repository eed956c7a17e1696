#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/sdk/ServiceLocator.h"
#include "data/local/LocalDataFixture.h"
#include "data/remote/FirebaseManager.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/shop/ResourceElement.h"

namespace monetisation {
namespace {

// An ad service that only keeps the banner's state and the calls made.
struct RecordingAds final : IAdService {
  void Init() override {}
  bool IsInterstitialReady() override { return false; }
  bool ShowInterstitial(std::string_view, std::function<void()> onClose) override {
    if (onClose) onClose();
    return false;
  }
  bool IsRewardedVideoReady() override { return false; }
  void ShowRewardedVideo(std::string_view, std::function<void()>) override {}
  bool IsBannerShowing() override { return banner; }
  void ShowBanner() override {
    banner = true;
    calls.emplace_back("show_banner");
  }
  void HideBanner() override {
    banner = false;
    calls.emplace_back("hide_banner");
  }
  void DestroyBanner() override { HideBanner(); }
  bool banner = false;
  std::vector<std::string> calls;
};

class AdsManagerTest : public data::testing::LocalDataTest {
 protected:
  AdsManagerTest() { core::GlobalService<IAdService>::Register(ads); }
  RecordingAds ads;
};

TEST_F(AdsManagerTest, TheBannerShowsUnlessAdsAreRemovedOrTurnedOff) {
  struct Case {
    bool removeAds;
    int32_t bannerEnable;
    bool shown;
  };
  for (const Case& c : {Case{false, 1, true}, Case{false, 0, false}, Case{true, 1, false}}) {
    if (c.removeAds) Local().SetUpHasBoughtRemoveAds();
    data::FirebaseManager::Instance().banner_enable = c.bannerEnable;
    AdsManager::Instance().HideBanner();
    AdsManager::Instance().ShowBanner();
    EXPECT_EQ(ads.IsBannerShowing(), c.shown) << c.removeAds << " " << c.bannerEnable;
  }
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "hide_banner"), 3);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "show_banner"), 1);
}

TEST_F(AdsManagerTest, AResourceRowWritesItsAmountAndKeepsItsIcon) {
  engine::GameObject& row = engine::GameObject::Create("Row");
  auto& element = row.Add<ResourceElement>();
  element.resourceAmountText = engine::GameObject::Create("Amount", &row).Add<engine::Text>();
  auto& icon = engine::GameObject::Create("Icon", &row).Add<engine::Image>();
  icon.sprite.texture = 7;  // the template's icon
  icon.sprite.size = {150, 150};
  element.resourceIconImage = icon;
  for (const auto& [type, amount, text] :
       {std::tuple{data::ResourceType::Coin, 4000, "4000"}, std::tuple{data::ResourceType::BombBooster, 3, "x3"},
        std::tuple{data::ResourceType::PreBoosterTimer, 1, "1"}}) {
    element.SetUp(type, amount, {});
    Frames(1);
    EXPECT_EQ(element.resourceAmountText->text, text);
  }
  EXPECT_EQ(icon.sprite.texture, 7u);
}

}  // namespace
}  // namespace monetisation
