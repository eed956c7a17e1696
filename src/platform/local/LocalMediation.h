#pragma once
// The test-ad service of this machine: no network and no money, only ads that behave as configured. Every
// report waits in a queue for the clock's time (a load answers after its delay) and is delivered by Pump; every
// call and every report writes a line to its JSON-lines log.
//
// A fullscreen show puts a test ad on screen: the game draws it while ShowingTestAd() names one and closes it
// through CloseTestAd. With the outcome "watch" or "skip" the ad also ends by itself after its length; with
// "ask" it waits for the player; with "display_failure" it never reaches the screen. A rewarded ad pays its
// reward only when it ran its whole length, and always before its hidden report.
//
// A shown, loaded banner is reported by VisibleBanner() for the game to draw; it reports revenue at each
// impression: when it is shown loaded, and at each refresh while shown. A banner keeps one timer, for its next
// refresh or the retry of a failed load; a fullscreen load is never retried by the service: that is the ad
// layer's choice.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Mediation.h"
#include "platform/Result.h"
#include "platform/local/CallLog.h"

namespace platform::local {

enum class TestAdOutcome { Ask, Watch, Skip, DisplayFailure };

// How one ad unit behaves.
struct AdUnitOptions {
  bool fill = true;          // false: each load fails with no fill
  bool loadFailure = false;  // true: each load fails as with no network
  double revenue = 0.004;    // what each impression pays, in currency units
  double loadDelay = 0.5;    // seconds from a load to its report
  TestAdOutcome outcome = TestAdOutcome::Ask;
  std::string network = "Test Network";
};

// The "ads" section of the services configuration.
struct MediationOptions {
  AdUnitOptions defaults;
  std::vector<std::pair<std::string, AdUnitOptions>> units;  // each with the defaults under its own members
  double adSeconds = 5;                                      // how long a test ad runs
  double initDelay = 0.2;                                    // seconds from Initialize to its report
  double bannerRefresh = 30;  // seconds between a shown banner's refreshes, and between a failed one's retries
  bool online = true;         // false: every load fails as with no network (the app's setting, not the section's)

  // The options of `adUnitId`: its own entry, else the defaults.
  const AdUnitOptions& For(std::string_view adUnitId) const;
};

// Reads the section's JSON text: "fill", "load_failure" (true or false), "revenue", "load_delay" (a number, not
// below 0), "outcome" ("ask", "watch", "skip", "display_failure"), "network" (text), the same members under
// "units" {id: {...}} for one unit, and "ad_seconds", "init_delay", "banner_refresh" (numbers above 0, or not
// below 0 for the delay). A member left out keeps its default; a wrong one is an error that names it.
Result<MediationOptions> MediationOptionsOf(std::string_view section);

std::string_view NameOf(TestAdOutcome outcome);

class LocalMediation final : public Mediation {
 public:
  // The fullscreen test ad on screen.
  struct TestAd {
    std::string adUnitId;
    MediationFormat format = MediationFormat::Interstitial;
    std::string placement;
    TestAdOutcome outcome = TestAdOutcome::Ask;
    Duration started{};
    Duration length{};
  };
  // The banner to draw.
  struct Banner {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    double revenue = 0;  // of its current impression
    int32_t impressions = 0;
  };
  // One unit as the debugger lists it.
  struct UnitStatus {
    std::string adUnitId;
    MediationFormat format = MediationFormat::Interstitial;
    std::string state;  // "idle", "loading", "ready", "showing", "failed"; a banner's "hidden" or "shown" follows
    bool fill = true;
    double lastRevenue = 0;  // of its last impression, 0 before the first
    int32_t loads = 0;
    int32_t impressions = 0;
  };

  // `clock` must outlive this. The log is opened on the first call.
  LocalMediation(MediationOptions options, const Clock& clock, std::filesystem::path logFile);
  ~LocalMediation() override;

  void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override;
  void SetSegments(std::vector<MediationSegment> segments) override;
  void SetExtraParameter(std::string_view key, std::string_view value) override;
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }

  void LoadAd(MediationFormat format, std::string_view adUnitId) override;
  bool IsAdReady(MediationFormat format, std::string_view adUnitId) const override;
  void ShowAd(MediationFormat format, std::string_view adUnitId, std::string_view placement = {},
              std::string_view customData = {}) override;
  void SetAdUnitExtraParameter(MediationFormat format, std::string_view adUnitId, std::string_view key,
                               std::string_view value) override;

  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;
  void DestroyBanner(std::string_view adUnitId) override;
  // 50 points for a phone's width, growing with the width up to 90 points for a tablet's.
  float AdaptiveBannerHeight(float widthPoints) const override;

  void ShowMediationDebugger() override;
  void Pump() override;

  // The test ad on screen; none when no fullscreen ad shows.
  const std::optional<TestAd>& ShowingTestAd() const { return _testAd; }
  // Seconds of the test ad still to run, 0 once it has run its length (or none shows).
  double TestAdSecondsLeft() const;
  // The player closed the test ad: it hides, with its reward first when it is rewarded and ran its length.
  void CloseTestAd();
  // The banner to draw: one that is created, shown and loaded; none otherwise.
  std::optional<Banner> VisibleBanner() const;

  bool DebuggerOpen() const { return _debuggerOpen; }
  void CloseDebugger();
  // Every unit asked for so far, in the order first asked.
  std::vector<UnitStatus> Units() const;

  const std::vector<MediationSegment>& Segments() const { return _segments; }
  const std::vector<std::string>& TestDeviceAdvertisingIds() const { return _testDevices; }
  // A service parameter set by SetExtraParameter; empty when never set.
  std::string ExtraParameter(std::string_view key) const;
  // A unit parameter set by SetAdUnitExtraParameter; empty when never set.
  std::string AdUnitExtraParameter(std::string_view adUnitId, std::string_view key) const;
  const MediationOptions& Options() const { return _options; }

 private:
  struct Unit;
  struct Timed {
    Duration at{};
    uint64_t order = 0;
    std::function<void()> run;
  };
  Unit& UnitOf(MediationFormat format, std::string_view adUnitId);
  const Unit* FindUnit(std::string_view adUnitId) const;
  MediationAdInfo InfoOf(const Unit& unit) const;
  // Queues `run` to be delivered by the first Pump at or after `seconds` from now.
  void After(double seconds, std::function<void()> run);
  void StartLoad(Unit& unit);
  void FinishLoad(const std::string& adUnitId, uint64_t serial);
  void RefreshBanner(const std::string& adUnitId, uint64_t serial);
  void EndTestAd(bool earned);
  void Report(std::string_view event, const MediationAdInfo& info, std::string_view extra = {});
  void Write(std::string_view call, std::string_view fields);

  MediationOptions _options;
  const Clock& _clock;
  ServiceCallLog _log;

  bool _initializing = false;
  bool _initialized = false;
  std::vector<std::string> _testDevices;
  std::vector<MediationSegment> _segments;
  std::vector<std::pair<std::string, std::string>> _extraParameters;
  std::vector<std::unique_ptr<Unit>> _units;
  std::optional<TestAd> _testAd;
  uint64_t _testAdSerial = 0;
  bool _debuggerOpen = false;

  std::vector<Timed> _queue;
  uint64_t _nextOrder = 0;
};

}  // namespace platform::local
