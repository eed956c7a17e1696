#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "data/local/LocalDataFixture.h"
#include "data/remote/FirebaseManager.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/shop/ResourceElement.h"

namespace monetisation {
namespace {

class AdsManagerTest : public data::testing::LocalDataTest {
 protected:
  std::string Log() const {
    std::ifstream in(folder.Path() / "logs/ads.jsonl");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  LocalAdService& ads = runtime.AddSystem<LocalAdService>(clock, folder.Path() / "logs/ads.jsonl");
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
  std::string log = Log();
  EXPECT_NE(log.find(R"({"call":"hide_banner","t":0.0})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"("call":"show_banner")"), std::string::npos) << log;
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
