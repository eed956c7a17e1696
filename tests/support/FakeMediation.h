/*
 * Calls from the game go into a list, and what the networks would answer goes into a queue of
 * closures. Each closure first updates the state it affects, then tells the listeners, and nothing
 * reaches them until Pump runs it. A test therefore reads calls to see what the game asked for,
 * queues a report, pumps, and looks at the reaction.
 */
#pragma once
// A mediation service for tests: it records every call, answers loads only when told (or at once when
// `answerLoads` is set), and queues every report for Pump, as the real services do. The test plays the
// networks' part through the report calls below.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "platform/Mediation.h"

namespace testing_support {

// Showing an ad does not play one out by itself: after a show the test queues Displayed, Rewarded,
// Paid and Hidden as its case needs, in the order in which they should arrive.
class FakeMediation final : public platform::Mediation {
 public:
  struct Call {
    std::string name;  // "load", "show", "create_banner", "show_banner", "hide_banner", "destroy_banner", ...
    std::string adUnitId;
    platform::MediationFormat format = platform::MediationFormat::Interstitial;
    // Filled in as the entry is built, so the push_back calls below need not pass it.
    float time = engine::Time().time;  // scaled game seconds when it was made
  };

  // With answerLoads set, each load is answered on the next Pump: filled with `revenue` while `fill`, else no fill.
  bool answerLoads = false;
  // Read when LoadAd is called, not when the answer is pumped; changing fill or revenue afterwards
  // leaves a queued answer as it was.
  bool fill = true;
  double revenue = 0.002;

  // In the order made, across all ad units and formats.
  std::vector<Call> calls;
  std::vector<std::string> testDevices;
  std::vector<platform::MediationSegment> segments;
  // The transparent comparison lets a test look a key up by string_view without building a string.
  std::map<std::string, std::string, std::less<>> parameters;      // of the whole service
  std::map<std::string, std::string, std::less<>> unitParameters;  // "id/key" -> value
  bool initializeCalled = false;

  // Settings keep just their last value and make no entry in calls, so a test can see what was set
  // but not when.
  void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override { testDevices = std::move(ids); }
  void SetSegments(std::vector<platform::MediationSegment> given) override { segments = std::move(given); }
  void SetExtraParameter(std::string_view key, std::string_view value) override {
    parameters[std::string(key)] = std::string(value);
  }
  void Initialize() override {
    // A repeated call leaves no second entry, so the list alone will not show that it was made.
    if (initializeCalled) return;
    initializeCalled = true;
    calls.push_back({"initialize", {}, {}});
  }
  // Reports the initialisation on the next Pump.
  void FinishInitialize() {
    // IsInitialized stays false until this has been pumped, and turns true before the listeners
    // hear of it.
    Queue([this] {
      _initialized = true;
      for (auto* listener : Listeners()) listener->OnInitialized();
    });
  }
  bool IsInitialized() const override { return _initialized; }

  void LoadAd(platform::MediationFormat format, std::string_view id) override {
    calls.push_back({"load", std::string(id), format});
    // The load stays unanswered until the test calls Loaded or LoadFailed itself.
    if (!answerLoads) return;
    if (fill)
      Loaded(format, id, revenue);
    else
      LoadFailed(format, id);
  }
  // False for an id that was never loaded. The format is ignored, so two formats sharing one id
  // would share one state.
  bool IsAdReady(platform::MediationFormat, std::string_view id) const override {
    auto found = _ready.find(id);
    return found != _ready.end() && found->second;
  }
  // Only records. The ad stays ready until Displayed or DisplayFailed is pumped, so a second show
  // before that is recorded too.
  void ShowAd(platform::MediationFormat format, std::string_view id, std::string_view, std::string_view) override {
    calls.push_back({"show", std::string(id), format});
  }
  void SetAdUnitExtraParameter(platform::MediationFormat, std::string_view id, std::string_view key,
                               std::string_view value) override {
    // For unit "a" and key "k" the entry is "a/k"; setting it again replaces the value.
    unitParameters[std::string(id) + "/" + std::string(key)] = std::string(value);
  }
  void CreateBanner(std::string_view id, platform::BannerPosition) override {
    calls.push_back({"create_banner", std::string(id), platform::MediationFormat::Banner});
  }
  void ShowBanner(std::string_view id) override {
    calls.push_back({"show_banner", std::string(id), platform::MediationFormat::Banner});
  }
  void HideBanner(std::string_view id) override {
    calls.push_back({"hide_banner", std::string(id), platform::MediationFormat::Banner});
  }
  void DestroyBanner(std::string_view id) override {
    calls.push_back({"destroy_banner", std::string(id), platform::MediationFormat::Banner});
  }
  // The same height for any width, so layouts that depend on it come out the same in every run.
  float AdaptiveBannerHeight(float) const override { return 50; }
  void ShowMediationDebugger() override { calls.push_back({"show_debugger", {}, {}}); }

  void Pump() override {
    // The queue is taken out before it is run. A listener that loads again while being told of a
    // failure adds its answer to the fresh queue, which waits for the next Pump; adding to the
    // vector being walked could invalidate the loop.
    std::vector<std::function<void()>> due = std::exchange(_queue, {});
    for (auto& report : due) report();
  }

  // The reports, each queued for the next Pump.
  void Loaded(platform::MediationFormat format, std::string_view id, double paid) {
    Queue([this, info = Info(format, id, paid)] {
      // Set before the listeners are told, so one that asks IsAdReady from its callback already
      // gets true.
      _ready[info.adUnitId] = true;
      for (auto* listener : Listeners()) listener->OnAdLoaded(info);
    });
  }
  void LoadFailed(platform::MediationFormat format, std::string_view id) {
    // The id is copied into the closure, since the caller's view may be gone by the time Pump
    // runs.
    Queue([this, format, id = std::string(id)] {
      _ready[id] = false;
      platform::MediationError error{.code = 204, .message = "No fill", .mediatedNetworkMessage = {}};
      for (auto* listener : Listeners()) listener->OnAdLoadFailed(format, id, error);
    });
  }
  void Displayed(platform::MediationFormat format, std::string_view id) {
    Queue([this, info = Info(format, id, 0)] {
      // Showing uses the ad up: another load has to be answered before this id is ready again.
      _ready[info.adUnitId] = false;
      for (auto* listener : Listeners()) listener->OnAdDisplayed(info);
    });
  }
  void DisplayFailed(platform::MediationFormat format, std::string_view id) {
    Queue([this, info = Info(format, id, 0)] {
      // A failed display uses the ad up as well, so a retry needs a new load.
      _ready[info.adUnitId] = false;
      platform::MediationError error{.code = -23, .message = "Display failed", .mediatedNetworkMessage = {}};
      for (auto* listener : Listeners()) listener->OnAdDisplayFailed(info, error);
    });
  }
  void Hidden(platform::MediationFormat format, std::string_view id) {
    // Leaves readiness alone, so an ad loaded while this one was on screen is still ready after it
    // closes.
    Queue([this, info = Info(format, id, 0)] {
      for (auto* listener : Listeners()) listener->OnAdHidden(info);
    });
  }
  // Reports the reward only; a test queues Hidden before or after it to try either order.
  void Rewarded(std::string_view id) {
    Queue([this, info = Info(platform::MediationFormat::Rewarded, id, 0)] {
      for (auto* listener : Listeners()) listener->OnRewardReceived(info, {.label = "coins", .amount = 1});
    });
  }
  // The amount is the one given here and is not tied to the revenue reported with the load.
  void Paid(platform::MediationFormat format, std::string_view id, double paid) {
    Queue([this, info = Info(format, id, paid)] {
      for (auto* listener : Listeners()) listener->OnAdRevenuePaid(info);
    });
  }
  void Clicked(platform::MediationFormat format, std::string_view id) {
    Queue([this, info = Info(format, id, 0)] {
      for (auto* listener : Listeners()) listener->OnAdClicked(info);
    });
  }
  void BannerExpanded(std::string_view id) {
    Queue([this, info = Info(platform::MediationFormat::Banner, id, 0)] {
      for (auto* listener : Listeners()) listener->OnBannerExpanded(info);
    });
  }

  // The game times of the calls of `name` for `id`.
  std::vector<float> Times(std::string_view name, std::string_view id) const {
    // Both name and id must match exactly, so an empty id finds just the calls made without one,
    // unlike in Count.
    std::vector<float> times;
    for (const Call& call : calls)
      if (call.name == name && call.adUnitId == id) times.push_back(call.time);
    return times;
  }
  // How many calls of `name` (for `id`, when given) were made.
  int Count(std::string_view name, std::string_view id = {}) const {
    int count = 0;
    // Each match adds 1, as the condition converts to 0 or 1.
    for (const Call& call : calls) count += call.name == name && (id.empty() || call.adUnitId == id);
    return count;
  }
  // True from the moment a report is queued until Pump takes it, and again after a Pump whose
  // listeners caused new ones.
  bool Pending() const { return !_queue.empty(); }

 private:
  // Builds an owning copy of the id, so the closures can keep the result. Reports without a
  // payment pass 0 as the revenue.
  static platform::MediationAdInfo Info(platform::MediationFormat format, std::string_view id, double paid) {
    return {.adUnitId = std::string(id), .format = format, .networkName = "Fake", .placement = {}, .revenue = paid};
  }
  void Queue(std::function<void()> report) { _queue.push_back(std::move(report)); }
  // The closures hold this object's address, but they are its own members and go with it.
  std::vector<std::function<void()>> _queue;
  std::map<std::string, bool, std::less<>> _ready;
  bool _initialized = false;
};

}  // namespace testing_support
