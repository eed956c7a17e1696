/*
 * Drives the local data manager against real files in a temporary folder and a clock the tests can
 * set, and gathers what comes out in two places: `raised` for hub events and `backend` for
 * analytics. The constructor registers the data manager first, because the save and the record
 * helpers go through it, and subscribes to the hub last. Tests then change data through Local()
 * and check it through the record helpers, TakeMarked() or Logged(). TestRemoteValues supplies
 * remote settings from plain fields.
 */
#pragma once
// A runtime with the data manager over a fresh data folder, the event hub recording what is raised, and the
// analytics going to a recording backend.
#include <gtest/gtest.h>

#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/time/TimeManager.h"
#include "data/analytics/AnalyticsFakes.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "flow/GameEventDispatcher.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

namespace data::testing {

using testing_support::ScopedTimeZone;

class LocalDataTest : public core::testing::CoreTest {
 protected:
  explicit LocalDataTest(bool withHub = true) {
    runtime.AddSystem<DataManager>(DataManager::Inputs{
        .files = &files, .dataFolder = folder.Path(), .clock = &clock, .device = {"d", "m"}, .screenSize = {}});
    core::Of<AnalyticsTracker>().Connect(backend);
    // Start every test with nothing marked.
    Service().SaveToDevice();
    // Returning here leaves the hub uncreated, so a derived fixture can check what happens without
    // one; `raised` then stays empty.
    if (!withHub) return;
    flow::GameEventDispatcher& hub = flow::CreateEventDispatcher();
    subscriptions += hub.LivesResourceUpdated.Subscribe([this] { raised.push_back("lives"); });
    subscriptions += hub.ZenModeTimeUpdated.Subscribe([this] { raised.push_back("zen"); });
    subscriptions += hub.BreakThePig.Subscribe([this] { raised.push_back("pig"); });
    subscriptions += hub.GameActionProceeded.Subscribe(
        [this](GameActionType action) { raised.push_back("action " + std::to_string(int(action))); });
    // The sign comes from isAdded, not from the number: type 2, number 5, added and visual gives
    // "resource 2 +5 visual".
    subscriptions += hub.ResourceUpdated.Subscribe([this](const flow::ResourceEventData& change) {
      raised.push_back("resource " + std::to_string(int(change.resourceType)) + (change.isAdded ? " +" : " -") +
                       std::to_string(change.resourceNumber) + (change.updateVisual ? " visual" : "") +
                       (change.showEffect ? " effect" : ""));
    });
  }
  // Members are destroyed after this body has run, so the tracker is disconnected while `backend`
  // still exists.
  ~LocalDataTest() override { core::Of<AnalyticsTracker>().Disconnect(); }

  LocalDataManager& Local() { return LocalDataManager::Instance(); }
  PlayerDataService& Service() { return DataManager::Current().PlayerService(); }
  PlayerData& Player() { return Service().Player(); }
  PlayerBasicInfoData& Basic() { return *Player().BasicInfo(); }
  int64_t Now() const { return core::TimeManager::NowInSeconds(); }
  // Whether a change marked the records since the last save step; clears the marks.
  bool TakeMarked() {
    // Read before the save, which clears the mark. This one record also serves tests that change
    // other records, since LocalDataManager::Save() marks it along with them.
    bool marked = Service().SaveState("PlayerBasicInfoData").IsNeedSave();
    Service().SaveToDevice();
    return marked;
  }
  // The events of the given name, each as its parameters.
  std::vector<std::map<std::string, std::string>> Logged(std::string_view name) const {
    // Matches keep the order in which they were logged, while the map sorts each event's
    // parameters by key, so their logged order does not matter in a comparison. No match gives an
    // empty list.
    std::vector<std::map<std::string, std::string>> found;
    for (const LoggedEvent& event : backend.events)
      if (event.name == name) found.emplace_back(event.parameters.begin(), event.parameters.end());
    return found;
  }

  platform::test::TestFolder folder;
  platform::RealFileSystem files;
  RecordingBackend backend;
  engine::SubscriptionBag subscriptions;
  std::vector<std::string> raised;
};

// Remote values set by the test.
struct TestRemoteValues final : LocalDataRemoteValues {
  int32_t PiggyMaxCoins() const override { return piggyMaxCoins; }
  bool SwitchEcpm() const override { return switchEcpm; }
  int32_t MaxRewardReviveDaily() const override { return maxRevives; }
  int32_t BalloonStreakShowLevel() const override { return balloonShowLevel; }
  int32_t BalloonStreakUnlockLevel() const override { return balloonUnlockLevel; }
  // A layout without an entry maps to itself: with {24, 30} stored, 24 gives 30 and 11 stays 11.
  int32_t GetRemoteCorrectedLevel(int32_t layout) const override {
    auto found = corrected.find(layout);
    return found == corrected.end() ? layout : found->second;
  }
  int32_t piggyMaxCoins = 3000;
  bool switchEcpm = false;
  int32_t maxRevives = 0;
  int32_t balloonShowLevel = 16, balloonUnlockLevel = 21;
  std::map<int32_t, int32_t> corrected;
};

}  // namespace data::testing
