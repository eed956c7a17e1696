#pragma once
// A runtime with a fake mediation service registered as the game's, stepped a frame at a time with the
// service's reports delivered before each frame, as the game pumps it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AdTracking.h"
#include "data/remote/RemoteConfig.h"
#include "support/FakeMediation.h"

namespace monetisation::testing {

// Remote values that count as fetched.
struct FakeRemoteConfig final : data::IRemoteConfig {
  bool IsDataFetched() const override { return fetched; }
  std::string GetRemoteConfigData(std::string_view key, std::string_view defaultValue) const override {
    auto found = values.find(std::string(key));
    return found == values.end() ? std::string(defaultValue) : found->second;
  }
  bool fetched = true;
  std::map<std::string, std::string> values;
};

class AdsTest : public core::testing::CoreTest {
 protected:
  AdsTest() { core::GlobalService<platform::Mediation>::Register(sdk); }
  // Delivers the reports queued so far, then runs one frame.
  void Step() {
    sdk.Pump();
    Frames(1);
  }
  void Run(float seconds) {
    for (int i = 0, frames = int(seconds * 60.0f + 0.5f); i < frames; ++i) Step();
  }
  // The id of the format's open opportunity; empty when none was opened.
  static std::string Opportunity(core::AdFormat format) {
    auto& map = core::Of<data::AdTrackState>().OptMap;
    auto found = map.find(format);
    return found == map.end() ? std::string() : found->second.ID;
  }
  static bool Served(core::AdFormat format) {
    auto& map = core::Of<data::AdTrackState>().OptMap;
    auto found = map.find(format);
    return found != map.end() && found->second.Status == data::EOptStatus::LoadSuccess;
  }

  testing_support::FakeMediation sdk;
};

}  // namespace monetisation::testing
