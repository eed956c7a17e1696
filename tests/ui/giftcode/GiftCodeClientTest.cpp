// The gift-code client against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/sdk/Settings.h"
#include "data/local/LocalDataFixture.h"
#include "support/LoopbackServer.h"
#include "ui/giftcode/GiftCodeManager.h"

namespace {

using namespace std::chrono_literals;
using data::ResourceType;

// Answers /claim with whatever the test set; /silent answers only when the server shuts down.
class ClaimServer {
 public:
  ClaimServer() {
    _server.routes.Post("/claim", [this](const httplib::Request& request, httplib::Response& response) {
      const std::lock_guard lock(_mutex);
      ++_hits;
      _lastBody = request.body;
      _lastContentType = request.get_header_value("Content-Type");
      response.status = _status;
      response.set_content(_body, "application/json");
    });
    _server.routes.Post("/silent", [this](const httplib::Request&, httplib::Response& response) {
      {
        const std::lock_guard lock(_mutex);
        ++_hits;
      }
      _server.HoldUntilClosing(20s);
      response.set_content(R"({"code":200,"data":{"resources":[{"resource_type":0,"resource_amount":5}]}})",
                           "application/json");
    });
    _server.Start(true);
  }
  std::string Url(std::string_view path) const { return _server.Url(path); }
  void Answer(int status, std::string body) {
    const std::lock_guard lock(_mutex);
    _status = status;
    _body = std::move(body);
  }
  int Hits() {
    const std::lock_guard lock(_mutex);
    return _hits;
  }
  std::string LastBody() {
    const std::lock_guard lock(_mutex);
    return _lastBody;
  }
  std::string LastContentType() {
    const std::lock_guard lock(_mutex);
    return _lastContentType;
  }

 private:
  std::mutex _mutex;
  int _status = 200;
  std::string _body = "{}";
  int _hits = 0;
  std::string _lastBody, _lastContentType;
  // Last, so that it stops, and its handlers end, before the fields they use go.
  testing_support::LoopbackServer _server;
};

class GiftCodeClientTest : public data::testing::LocalDataTest {
 protected:
  void UseEndpoint(std::string url) { core::ProvideSetting(ui::GiftCodeSettings{.endpoint = std::move(url)}); }
  ui::GiftCodeManager& Manager() {
    ui::GiftCodeManager& manager = ui::GiftCodeManager::Instance();
    if (!manager.showToast) manager.showToast = [this](std::string_view text) { toasts.emplace_back(text); };
    return manager;
  }
  // Claims and runs short frames, with the real time a reply needs, until the claim has ended.
  void Claim(std::string_view code) {
    ui::GiftCodeManager& manager = Manager();
    ASSERT_TRUE(manager.ClaimGiftCode(code));
    for (int i = 0; i < 4000 && manager.IsClaiming(); ++i) {
      Frames(1, 0.001f);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(manager.IsClaiming());
  }
  // One claim answered with body; the toast it showed.
  std::string ClaimAnswered(std::string body, int status = 200) {
    server.Answer(status, std::move(body));
    toasts.clear();
    Claim("SUMMER");
    return toasts.size() == 1 ? toasts[0] : "(" + std::to_string(toasts.size()) + " toasts)";
  }
  int64_t Coins() { return Local().GetResource(ResourceType::Coin); }

  ClaimServer server;
  std::vector<std::string> toasts;
};

TEST_F(GiftCodeClientTest, EachReplyCodeShowsItsToastAndOnlySuccessGrants) {
  UseEndpoint(server.Url("/claim"));
  const std::string coins = R"({"resources":[{"resource_type":0,"resource_amount":500}]})";
  struct Case {
    int status;
    std::string body;
    const char* toast;
    int64_t granted;
  } cases[] = {
      {200, R"({"code":200,"data":)" + coins + "}", "Gift claimed successfully!", 500},
      {200, R"({"code":200,"data":null})", "Gift claimed successfully!", 0},
      {200, R"({"code":400,"data":)" + coins + "}", "Missing gift code id!", 0},
      {200, R"({"code":404,"data":null})", "Invalid gift code!", 0},
      {200, R"({"code":405})", "Gift code already used!", 0},
      {200, R"({"code":500})", "Server Unknown error occurred!", 0},
      {200, R"({"code":418})", "Server Unknown error occurred!", 0},
      // An HTTP error status, or a redirect (never followed), is a network failure whatever the body says.
      {500, R"({"code":200,"data":)" + coins + "}", "Network error! Please try again.", 0},
      {302, R"({"code":200,"data":)" + coins + "}", "Network error! Please try again.", 0},
  };
  for (const Case& c : cases) {
    int64_t before = Coins();
    EXPECT_EQ(ClaimAnswered(c.body, c.status), c.toast) << c.status << " " << c.body;
    EXPECT_EQ(Coins() - before, c.granted) << c.body;
  }
  // The request: the code exactly as typed, as JSON, with its content type.
  toasts.clear();
  Claim(R"(A"B\C é)");
  EXPECT_EQ(nlohmann::json::parse(server.LastBody()), (nlohmann::json{{"code_id", R"(A"B\C é)"}}));
  EXPECT_EQ(server.LastContentType(), "application/json");
}

TEST_F(GiftCodeClientTest, MalformedOrHostileRepliesGrantNothing) {
  UseEndpoint(server.Url("/claim"));
  auto gift = [](const std::string& data) { return R"({"code":200,"data":)" + data + "}"; };
  const std::string huge =
      gift(R"({"resources":[)" + std::string(100'000, ' ') + R"({"resource_type":0,"resource_amount":1}]})");
  const std::string cases[] = {
      "",
      "null",
      "[]",
      "not json at all",
      R"({"code":"200"})",
      R"({"data":{}})",
      R"({"code":200,"data":[]})",
      gift(R"({"resources":[{"resource_type":9,"resource_amount":10}]})"),  // no such resource
      gift(R"({"resources":[{"resource_type":-1,"resource_amount":10}]})"),
      gift(R"({"resources":[{"resource_type":0,"resource_amount":-500}]})"),        // negative
      gift(R"({"resources":[{"resource_type":0,"resource_amount":2147483648}]})"),  // past int32
      gift(R"({"resources":[{"resource_type":0,"resource_amount":1e30}]})"),
      gift(R"({"resources":[{"resource_type":0,"resource_amount":1.5}]})"),
      gift(R"({"resources":[{"resource_type":0}]})"),
      gift(R"({"resources":{"resource_type":0,"resource_amount":5}})"),
      // A good entry does not carry a bad one: the whole reply is refused.
      gift(R"({"resources":[{"resource_type":0,"resource_amount":5},{"resource_type":77,"resource_amount":5}]})"),
      gift(R"({"product_iap_id":"free_everything"})"),
      gift(R"({"product_iap_id":"no_timer_duration","product_data":-30})"),
      gift(R"({"product_iap_id":"remove_ads_pack","is_used":"yes"})"),
      huge,
  };
  for (const std::string& body : cases) {
    EXPECT_EQ(ClaimAnswered(body), "Invalid server response!") << body.substr(0, 120);
    EXPECT_EQ(Coins(), 0) << body.substr(0, 120);
    EXPECT_EQ(Local().CheckNoTimerRemainingTime(), 0);
    EXPECT_FALSE(Local().HasBoughtRemoveAds());
  }
}

TEST_F(GiftCodeClientTest, ProductsAndResourcesAreBothGranted) {
  UseEndpoint(server.Url("/claim"));
  EXPECT_EQ(ClaimAnswered(R"({"code":200,"data":{"product_iap_id":"no_timer_duration","product_data":30}})"),
            "Gift claimed successfully!");
  EXPECT_EQ(Local().CheckNoTimerRemainingTime(), 1800);

  // A pack's contents come under the gift-code purchase source, the loose resources under the gift source.
  auto bundle = data::Constant::GetProductResourcesData("coin_bundle_2");
  if (!bundle || bundle->empty()) FAIL() << "coin_bundle_2 holds nothing";
  int64_t bundleCoins = 0;
  for (const data::ResourceData& r : *bundle)
    if (r.resourceType == ResourceType::Coin) bundleCoins += r.amount;
  int64_t before = Coins();
  int64_t hammers = Local().GetResource(ResourceType::HammerBooster);
  EXPECT_EQ(ClaimAnswered(R"({"code":200,"data":{"is_used":false,"product_iap_id":"coin_bundle_2",
                              "resources":[{"resource_type":3,"resource_amount":2},
                                           {"resource_type":0,"resource_amount":250}]}})"),
            "Gift claimed successfully!");
  EXPECT_EQ(Coins() - before, bundleCoins + 250);
  EXPECT_GE(Local().GetResource(ResourceType::HammerBooster) - hammers, 2);
  bool pack = false, loose = false;
  for (const auto& gain : Logged("booster_track")) {
    pack = pack || gain.at("placement") == "_iap_giftcode";
    loose = loose || gain.at("placement") == "_giftcode";
  }
  EXPECT_TRUE(pack && loose);

  EXPECT_EQ(ClaimAnswered(R"({"code":200,"data":{"product_iap_id":"remove_ads_pack"}})"), "Gift claimed successfully!");
  EXPECT_TRUE(Local().HasBoughtRemoveAds());

  // A level grant moves the player on, never back.
  Local().SetCurrentLevel(40);
  ClaimAnswered(R"({"code":200,"data":{"resources":[{"resource_type":6,"resource_amount":0}]}})");
  EXPECT_EQ(Local().RealCurrentLevel(), 40);
  ClaimAnswered(R"({"code":200,"data":{"resources":[{"resource_type":6,"resource_amount":45}]}})");
  EXPECT_EQ(Local().RealCurrentLevel(), 45);
}

TEST_F(GiftCodeClientTest, SilenceIsAbortedAfterFiveSecondsWhileFramesGoOn) {
  UseEndpoint(server.Url("/silent"));
  ui::GiftCodeManager& manager = Manager();
  ASSERT_TRUE(manager.ClaimGiftCode("QUIET"));
  // Let the request reach the server, then run 4.9 s of frames: still waiting, no toast, the frames went on.
  for (int i = 0; i < 2000 && server.Hits() == 0; ++i) {
    Frames(1, 0.0001f);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(server.Hits(), 1);
  uint64_t frameBefore = runtime.time().frameCount;
  Frames(290);
  EXPECT_EQ(runtime.time().frameCount - frameBefore, 290u);
  EXPECT_TRUE(manager.IsClaiming());
  EXPECT_TRUE(toasts.empty());
  Frames(12);
  EXPECT_FALSE(manager.IsClaiming());
  EXPECT_EQ(toasts, (std::vector<std::string>{"Can not claim gift reward! Time out"}));
  // The reply the server would still send is never read: nothing is granted later.
  Frames(60);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(GiftCodeClientTest, RefusedBeforeAnyRequestAndOneClaimAtATime) {
  ui::GiftCodeManager& manager = Manager();
  // No endpoint, an empty code, a plain-http endpoint off this machine: a toast and no request.
  EXPECT_FALSE(manager.ClaimGiftCode("CODE"));
  EXPECT_FALSE(manager.ClaimGiftCode(""));
  EXPECT_EQ(toasts, (std::vector<std::string>{"Network error! Please try again.", "Code cannot be empty!"}));
  toasts.clear();
  UseEndpoint("http://example.com/claim");
  Claim("CODE");
  EXPECT_EQ(toasts, (std::vector<std::string>{"Network error! Please try again."}));

  // https is never let down to plain text: a server that does not speak it is a network failure.
  toasts.clear();
  server.Answer(200, R"({"code":200,"data":{"resources":[{"resource_type":0,"resource_amount":5}]}})");
  std::string plain = server.Url("/claim");
  UseEndpoint("https" + plain.substr(4));
  Claim("CODE");
  EXPECT_EQ(toasts, (std::vector<std::string>{"Network error! Please try again."}));
  EXPECT_EQ(Coins(), 0);

  // Nothing listening: the failure is told at once, not after the time-out.
  toasts.clear();
  ClaimServer* closed = new ClaimServer;
  std::string deadUrl = closed->Url("/claim");
  delete closed;
  UseEndpoint(deadUrl);
  Claim("CODE");
  EXPECT_EQ(toasts, (std::vector<std::string>{"Network error! Please try again."}));
  EXPECT_LT(runtime.time().unscaledTime, 4.0f);
}

TEST_F(GiftCodeClientTest, ADoubleTapOnRedeemClaimsOnce) {
  UseEndpoint(server.Url("/claim"));
  server.Answer(200, R"({"code":200,"data":{"resources":[{"resource_type":0,"resource_amount":300}]}})");
  ui::GiftCodeManager& manager = Manager();
  ASSERT_TRUE(manager.ClaimGiftCode("TWICE"));
  EXPECT_FALSE(manager.ClaimGiftCode("TWICE"));
  for (int i = 0; i < 4000 && manager.IsClaiming(); ++i) {
    Frames(1, 0.001f);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(server.Hits(), 1);
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Gift claimed successfully!"}));
}

}  // namespace
