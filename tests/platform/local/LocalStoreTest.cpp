// The sandbox store on its own: answers only from Pump, keeps unfinished purchases across instances, and starts
// over from a damaged state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/local/LocalStore.h"

namespace platform::local {
namespace {

// Notes each store callback as one string. The callbacks capture `this`, so a recorder must
// outlive the store it listens to and must not be moved or copied in the meantime; the tests
// declare it before the store.
struct StoreRecorder {
  std::vector<std::string> events;
  StoreListener Listener() {
    return {.ready = [this] { events.push_back("ready"); },
            .startFailed =
                [this](StoreStartFailureReason r) { events.push_back("start_failed " + std::string(NameOf(r))); },
            .purchased =
                [this](const StorePurchase& p) { events.push_back("bought " + p.product.id + " " + p.transactionId); },
            .purchaseFailed =
                [this](const std::string& id, PurchaseFailureReason r) {
                  events.push_back("failed " + id + " " + std::string(NameOf(r)));
                }};
  }
};

struct Folder {
  std::filesystem::path path;
  explicit Folder(const char* name) : path(std::filesystem::path(::testing::TempDir()) / name) {
    std::filesystem::remove_all(path);
    // Created up front because one test writes a state file here before any store exists.
    std::filesystem::create_directories(path);
  }
  std::filesystem::path State() const { return path / "store.json"; }
  std::filesystem::path Log() const { return path / "logs" / "store.jsonl"; }
};

const std::vector<StoreProductDefinition> catalogue{{"coin_pack_1", 0.99f}, {"no_timer", 1.99f}};

TEST(LocalStore, AnswersOnlyFromPumpAndReportsUnfinishedPurchasesAgainUntilFinished) {
  Folder folder("vantorel-local-store");
  RealFileSystem files;
  ManualClock clock;
  StoreRecorder first;
  {
    // With Ask, a purchase waits for Answer. The inner block destroys this store with its purchase
    // unfinished, so that the next one has to find it in the state file.
    LocalStore store({.outcome = StoreOptions::Outcome::Ask}, files, clock, folder.State(), folder.Log());
    store.Start(catalogue, first.Listener());
    EXPECT_TRUE(first.events.empty());
    store.Pump();
    ASSERT_EQ(first.events, std::vector<std::string>{"ready"});
    EXPECT_EQ(store.FindProduct("no_timer")->priceText, "$1.99");

    store.Purchase("coin_pack_1");
    store.Purchase("no_timer");  // the dialog is still asking about the first
    store.Purchase("unknown");
    ASSERT_EQ(store.Asking(), "coin_pack_1");
    // Approving only queues the result, hence the count of 1 below. The two refused purchases were
    // queued earlier and are therefore reported before "bought".
    store.Answer({.approve = true});
    EXPECT_EQ(first.events.size(), 1u);
    store.Pump();
    EXPECT_EQ(first.events,
              (std::vector<std::string>{"ready", "failed no_timer ExistingPurchasePending",
                                        "failed unknown ProductUnavailable", "bought coin_pack_1 sandbox-1"}));
  }
  // Never finished: the next store reports it again once ready, and not after it is finished.
  for (int round = 0; round < 2; ++round) {
    StoreRecorder again;
    // Approve buys without asking, so no Answer is needed in these rounds. Both use the same state
    // file: round 0 hears of "sandbox-1" again and finishes it, and round 1 must then hear nothing
    // but "ready".
    LocalStore store({.outcome = StoreOptions::Outcome::Approve}, files, clock, folder.State(), folder.Log());
    store.Start(catalogue, again.Listener());
    store.Pump();
    if (round == 0) {
      EXPECT_EQ(again.events, (std::vector<std::string>{"ready", "bought coin_pack_1 sandbox-1"}));
      store.FinishTransaction("sandbox-1");
      store.Purchase("no_timer");
      store.Pump();
      EXPECT_EQ(again.events.back(), "bought no_timer sandbox-2");  // the numbering goes on across runs
      store.FinishTransaction("sandbox-2");
      // Finishing a transaction ends the repeated reports but keeps the receipt, and round 1 finds
      // the receipt for "no_timer" in a new store too.
      EXPECT_TRUE(store.FindProduct("coin_pack_1")->hasReceipt);
    } else {
      EXPECT_EQ(again.events, std::vector<std::string>{"ready"});
      EXPECT_TRUE(store.FindProduct("no_timer")->hasReceipt);
    }
  }
  std::ifstream log(folder.Log());
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  // `rfind` with position 0 tests only the beginning of the line, so it works as a "starts with".
  EXPECT_EQ(line.rfind(R"({"call":"start","t":)", 0), 0u) << line;
}

TEST(LocalStore, UnavailableOrDamagedStoresFailPlainly) {
  Folder folder("vantorel-local-store-damaged");
  RealFileSystem files;
  ManualClock clock;
  {
    // The closing brace is missing, so this isn't valid JSON, as if writing had stopped halfway.
    std::ofstream(folder.State()) << "{\"unfinished\": [ {\"transaction\": 5} ]";
  }
  StoreRecorder recorder;
  LocalStore store({.available = false}, files, clock, folder.State(), folder.Log());
  // The damaged file is set aside under a new name by the constructor already, before Start is
  // called.
  EXPECT_TRUE(std::filesystem::exists(folder.path / "store.json.damaged"));
  store.Start(catalogue, recorder.Listener());
  // Asked for after a start that can't succeed: it gets its own failure, StoreNotConnected, after
  // the one for the start, and both wait for Pump.
  store.Purchase("coin_pack_1");
  store.Pump();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start_failed PurchasingUnavailable", "failed coin_pack_1 StoreNotConnected"}));
  EXPECT_FALSE(store.IsReady());

  // The first text is good. The others have an unknown outcome, a number where a boolean belongs,
  // and an array in place of the object, and each must be refused rather than replaced by
  // defaults.
  for (auto [text, good] :
       {std::pair{R"({"available": false, "outcome": "cancel"})", true}, std::pair{R"({"outcome": "maybe"})", false},
        std::pair{R"({"available": 1})", false}, std::pair{"[]", false}})
    EXPECT_EQ(bool(StoreOptionsOf(text)), good) << text;
}

}  // namespace
}  // namespace platform::local
