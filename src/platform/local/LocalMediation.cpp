/*
 * Simulates an ad service on this machine: loads, shows, rewards and banner refreshes are timers
 * whose results come from the "ads" section of services.json. A request changes state at once and
 * queues its answer with After; Pump has to be called repeatedly to deliver what is due, so no
 * listener runs inside the request that caused it. Loading works only once Initialize was called
 * and its delay has passed. A fullscreen unit then goes from loading to ready to spent, while a
 * banner loads and refreshes until destroyed. Load and refresh timers carry a unit id and serial,
 * and do nothing once the serial has moved on.
 */
#include "platform/local/LocalMediation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

using Json = nlohmann::json;

// Inverts NameOf by trying each outcome, so the spellings live in one place. A new outcome must
// join this list too, or services.json cannot name it. The match is exact, including case.
std::optional<TestAdOutcome> OutcomeNamed(std::string_view name) {
  for (TestAdOutcome outcome :
       {TestAdOutcome::Ask, TestAdOutcome::Watch, TestAdOutcome::Skip, TestAdOutcome::DisplayFailure})
    if (NameOf(outcome) == name) return outcome;
  return std::nullopt;
}

// Lays the members of `object` (the section, or one unit's entry) over `unit`; `where` names it in errors.
Status ReadUnitOptions(const Json& object, const std::string& where, AdUnitOptions& unit) {
  // An absent member leaves `out` as it was, which is how a unit inherits the section's value. A
  // null is present and not a boolean, so it is an error.
  auto flag = [&](const char* key, bool& out) -> Status {
    auto v = object.find(key);
    if (v == object.end()) return {};
    if (!v->is_boolean()) return Error{"services.json: " + where + key + " must be true or false"};
    out = v->get<bool>();
    return {};
  };
  auto number = [&](const char* key, double& out) -> Status {
    auto v = object.find(key);
    if (v == object.end()) return {};
    // The type test comes first because get<double> throws on a string or an object. Zero passes:
    // a load_delay of 0 finishes on the next Pump.
    if (!v->is_number() || v->get<double>() < 0 || !std::isfinite(v->get<double>()))
      return Error{"services.json: " + where + key + " must be a number, not below 0"};
    out = v->get<double>();
    return {};
  };
  if (auto s = flag("fill", unit.fill); !s) return s;
  if (auto s = flag("load_failure", unit.loadFailure); !s) return s;
  if (auto s = number("revenue", unit.revenue); !s) return s;
  if (auto s = number("load_delay", unit.loadDelay); !s) return s;
  if (auto v = object.find("outcome"); v != object.end()) {
    // A value that is not a string becomes nullopt like an unknown name, so both end in the same
    // error.
    auto outcome = v->is_string() ? OutcomeNamed(v->get<std::string>()) : std::nullopt;
    if (!outcome)
      return Error{"services.json: " + where + "outcome must be \"ask\", \"watch\", \"skip\" or \"display_failure\""};
    unit.outcome = *outcome;
  }
  if (auto v = object.find("network"); v != object.end()) {
    if (!v->is_string() || v->get<std::string>().empty())
      return Error{"services.json: " + where + "network must be a name"};
    unit.network = v->get<std::string>();
  }
  return {};
}

// Starts from an explicit array so that having no segments logs as [] and not as null.
Json SegmentsJson(const std::vector<MediationSegment>& segments) {
  Json list = Json::array();
  for (const auto& segment : segments) list.push_back({{"key", segment.key}, {"values", segment.values}});
  return list;
}

}  // namespace

// These are also the spellings services.json accepts, through OutcomeNamed.
std::string_view NameOf(TestAdOutcome outcome) {
  switch (outcome) {
    case TestAdOutcome::Ask:
      return "ask";
    case TestAdOutcome::Watch:
      return "watch";
    case TestAdOutcome::Skip:
      return "skip";
    case TestAdOutcome::DisplayFailure:
      return "display_failure";
  }
  // Reached only by a value outside the enumerators.
  return "ask";
}

// The result refers into this object, so it lives no longer than the options do. An id without an
// entry of its own gets the section-wide values.
const AdUnitOptions& MediationOptions::For(std::string_view adUnitId) const {
  for (const auto& [id, unit] : units)
    if (id == adUnitId) return unit;
  return defaults;
}

// Reads the section-wide options first, since every unit entry starts as a copy of them. The first
// error ends the reading and no partial options are returned.
Result<MediationOptions> MediationOptionsOf(std::string_view section) {
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next line catches both bad syntax and a wrong type.
  Json ads = Json::parse(section, nullptr, false);
  if (!ads.is_object()) return Error{"services.json: \"ads\" is not an object"};
  MediationOptions options;
  if (auto s = ReadUnitOptions(ads, "ads.", options.defaults); !s) return Error{s.Message()};
  auto positive = [&](const char* key, double& out, bool zeroAllowed) -> Status {
    auto v = ads.find(key);
    if (v == ads.end()) return {};
    // Anything but a number becomes -1, which the range test below rejects, so one message covers
    // both mistakes.
    double value = v->is_number() ? v->get<double>() : -1;
    if (!std::isfinite(value) || value < 0 || (value == 0 && !zeroAllowed))
      return Error{std::string("services.json: ads.") + key + " must be a number" +
                   (zeroAllowed ? ", not below 0" : " above 0")};
    out = value;
    return {};
  };
  // A zero is refused here and for banner_refresh, but an init_delay of 0 is valid and means the
  // next Pump.
  if (auto s = positive("ad_seconds", options.adSeconds, false); !s) return Error{s.Message()};
  if (auto s = positive("init_delay", options.initDelay, true); !s) return Error{s.Message()};
  if (auto s = positive("banner_refresh", options.bannerRefresh, false); !s) return Error{s.Message()};
  if (auto units = ads.find("units"); units != ads.end()) {
    if (!units->is_object()) return Error{"services.json: ads.units must be an object of ad-unit ids"};
    for (const auto& [id, entry] : units->items()) {
      const std::string where = "ads.units." + id + ".";
      if (id.empty()) return Error{"services.json: ads.units has an empty ad-unit id"};
      // Drops the trailing dot, so "ads.units.x." is reported as "ads.units.x".
      if (!entry.is_object()) return Error{"services.json: " + where.substr(0, where.size() - 1) + " is not an object"};
      // With a section-wide load_delay of 2 and an entry of {"fill": false}, the unit keeps the
      // delay of 2 and gets no fill.
      AdUnitOptions unit = options.defaults;
      if (auto s = ReadUnitOptions(entry, where, unit); !s) return Error{s.Message()};
      options.units.emplace_back(id, std::move(unit));
    }
  }
  return options;
}

// The state of one ad-unit id. Each record is allocated on its own, so a Unit& stays valid while
// _units grows, and nothing here removes one. `loading` and `ready` can both be true: a refreshing
// banner keeps its present ad until the answer comes.
struct LocalMediation::Unit {
  std::string id;
  // The format the id was last used with; UnitOf overwrites it.
  MediationFormat format = MediationFormat::Interstitial;
  AdUnitOptions options;
  bool loading = false;
  // Holds an ad. Set by a filled load, cleared by showing a fullscreen ad and by creating or
  // destroying a banner.
  bool ready = false;
  bool failed = false;  // its last load failed
  // Bumped by each load and by a banner's destruction, so a timer of an earlier one finds it stale.
  uint64_t serial = 0;
  // The refresh period of a banner counts from here, not from the end of the load.
  Duration loadStarted{};
  // Counts loads begun, including banner refreshes and those that later fail.
  int32_t loads = 0;
  int32_t impressions = 0;
  double lastRevenue = 0;
  std::vector<std::pair<std::string, std::string>> parameters;
  bool created = false;  // banners: between CreateBanner and DestroyBanner
  bool shown = false;    // banners: between ShowBanner and HideBanner
  BannerPosition position = BannerPosition::BottomCenter;
};

LocalMediation::LocalMediation(MediationOptions options, const Clock& clock, std::filesystem::path logFile)
    : _options(std::move(options)), _clock(clock), _log(std::move(logFile)) {}

// Defined here because destroying the units needs the complete Unit type.
LocalMediation::~LocalMediation() = default;

void LocalMediation::SetTestDeviceAdvertisingIds(std::vector<std::string> ids) {
  // Logged before the move below, which would leave an empty list to log. "after_initialize" tells
  // whether Initialize had already been called, not whether its delay was over.
  Write("set_test_devices", JsonMembers({{"ids", ids}, {"after_initialize", _initializing}}));
  _testDevices = std::move(ids);
}

void LocalMediation::SetSegments(std::vector<MediationSegment> segments) {
  Write("set_segments", JsonMembers({{"segments", SegmentsJson(segments)}, {"after_initialize", _initializing}}));
  _segments = std::move(segments);
}

void LocalMediation::SetExtraParameter(std::string_view key, std::string_view value) {
  Write("set_extra_parameter", JsonMembers({{"key", key}, {"value", value}}));
  // Overwriting in place keeps each key unique, so the lookup can stop at its first match.
  for (auto& [k, v] : _extraParameters)
    if (k == key) {
      v = value;
      return;
    }
  _extraParameters.emplace_back(key, value);
}

// An unset key and a key set to an empty value both give an empty string.
std::string LocalMediation::ExtraParameter(std::string_view key) const {
  for (const auto& [k, v] : _extraParameters)
    if (k == key) return v;
  return {};
}

// Two flags split the start: _initializing is set at once and turns later calls into mere log
// lines, while _initialized is set after the delay and opens loading.
void LocalMediation::Initialize() {
  Write(
      "initialize",
      JsonMembers({{"segments", SegmentsJson(_segments)}, {"test_devices", _testDevices}, {"ignored", _initializing}}));
  if (_initializing) return;
  _initializing = true;
  After(_options.initDelay, [this] {
    // Set before the listeners run, so one that loads an ad from OnInitialized is not refused.
    _initialized = true;
    Write("initialized", {});
    // Banners created before this moment had no load started, so it happens here. StartLoad only
    // queues, so _units does not change during the loop.
    for (auto& unit : _units)
      if (unit->created && !unit->loading) StartLoad(*unit);
    for (MediationListener* listener : Listeners()) listener->OnInitialized();
  });
}

// Finds the record of an id or makes one. An id has a single record: using it with another format
// changes that record's format. The options are copied from the configuration when the record is
// made.
LocalMediation::Unit& LocalMediation::UnitOf(MediationFormat format, std::string_view adUnitId) {
  for (auto& unit : _units)
    if (unit->id == adUnitId) {
      unit->format = format;
      return *unit;
    }
  auto& unit = _units.emplace_back(std::make_unique<Unit>());
  unit->id = adUnitId;
  unit->format = format;
  unit->options = _options.For(adUnitId);
  return *unit;
}

const LocalMediation::Unit* LocalMediation::FindUnit(std::string_view adUnitId) const {
  for (const auto& unit : _units)
    if (unit->id == adUnitId) return unit.get();
  return nullptr;
}

// Leaves the placement empty, as it belongs to a single show; ShowAd and EndTestAd fill it in.
MediationAdInfo LocalMediation::InfoOf(const Unit& unit) const {
  MediationAdInfo info;
  info.adUnitId = unit.id;
  info.format = unit.format;
  info.networkName = unit.options.network;
  info.revenue = unit.options.revenue;
  return info;
}

// A delay of 0 means the next Pump, not now. `order` keeps entries due at the same moment in the
// order they were queued.
void LocalMediation::After(double seconds, std::function<void()> run) {
  _queue.push_back({.at = _clock.Elapsed() + Seconds(seconds), .order = _nextOrder++, .run = std::move(run)});
}

// Splits off what is due and runs it from a local list, so a callback may call After freely. What
// it queues, even with no delay, waits for the next Pump, so callbacks that keep asking cannot
// hold this one forever.
void LocalMediation::Pump() {
  const Duration now = _clock.Elapsed();
  const uint64_t limit = _nextOrder;
  std::vector<Timed> due, waiting;
  for (Timed& timed : _queue) (timed.at <= now && timed.order < limit ? due : waiting).push_back(std::move(timed));
  // Must come before the callbacks run; assigned afterwards, it would wipe out what they queue.
  _queue = std::move(waiting);
  // In the order they fell due, and in the order queued when at the same moment.
  std::sort(due.begin(), due.end(),
            [](const Timed& a, const Timed& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  for (Timed& timed : due) timed.run();
}

// Has four ends: refused, already loading, already ready, or a new load. A refused call makes no
// unit record.
void LocalMediation::LoadAd(MediationFormat format, std::string_view adUnitId) {
  // The callbacks run after this call returns, when the view may no longer be valid, so they
  // capture this copy.
  const std::string id(adUnitId);
  if (format == MediationFormat::Banner || !_initialized) {
    const bool banner = format == MediationFormat::Banner;
    Write("load",
          JsonMembers(
              {{"format", NameOf(format)}, {"ad_unit_id", id}, {"refused", banner ? "banner" : "not_initialized"}}));
    After(0, [this, format, id, banner] {
      // A banner gets the banner error even before initialization, since `banner` is tested first.
      MediationError error{.code = banner ? MediationErrorCode::AdNotReady : MediationErrorCode::NotInitialized,
                           .message = banner ? "Banners load when created" : "The ad service is not initialized",
                           .mediatedNetworkMessage = {}};
      Write("load_failed", JsonMembers({{"format", NameOf(format)}, {"ad_unit_id", id}, {"code", error.code}}));
      for (MediationListener* listener : Listeners()) listener->OnAdLoadFailed(format, id, error);
    });
    return;
  }
  Unit& unit = UnitOf(format, adUnitId);
  const char* was = unit.loading ? "loading" : unit.ready ? "ready" : "idle";
  Write("load", JsonMembers({{"format", NameOf(format)}, {"ad_unit_id", id}, {"was", was}}));
  if (unit.loading) return;  // its answer is on the way
  if (unit.ready) {
    // Already holding an ad: it is reported loaded again, with no new request.
    After(0, [this, id] {
      // Looked up again because ShowAd may have spent the ad since; the report is then dropped.
      const Unit* held = FindUnit(id);
      if (!held || !held->ready) return;
      MediationAdInfo info = InfoOf(*held);
      Report("loaded", info);
      for (MediationListener* listener : Listeners()) listener->OnAdLoaded(info);
    });
    return;
  }
  StartLoad(unit);
}

// Raising the serial makes timers of earlier loads stale. `ready` is left alone so that a
// refreshing banner keeps its ad. The callback holds the id and serial and finds the unit again
// when it runs.
void LocalMediation::StartLoad(Unit& unit) {
  unit.loading = true;
  unit.loadStarted = _clock.Elapsed();
  ++unit.loads;
  const uint64_t serial = ++unit.serial;
  After(unit.options.loadDelay, [this, id = unit.id, serial] { FinishLoad(id, serial); });
}

void LocalMediation::FinishLoad(const std::string& adUnitId, uint64_t serial) {
  auto found = std::find_if(_units.begin(), _units.end(), [&](const auto& u) { return u->id == adUnitId; });
  // A banner loading under serial 1 and then destroyed moves to 2, and creating it again starts
  // load 3. The answer carrying 1 is ignored here.
  if (found == _units.end() || (*found)->serial != serial) return;
  Unit& unit = **found;
  unit.loading = false;
  // Being offline, for all units or for this one, wins over a missing fill, so a unit with both
  // reports NoNetwork.
  const bool offline = !_options.online || unit.options.loadFailure;
  if (offline || !unit.options.fill) {
    // A banner that fails to refresh keeps the ad it shows; a fullscreen unit had none.
    unit.failed = true;
    MediationError error =
        offline
            ? MediationError{.code = MediationErrorCode::NoNetwork,
                             .message = "No network connection",
                             .mediatedNetworkMessage = "The test network could not be reached"}
            : MediationError{.code = MediationErrorCode::NoFill, .message = "No Fill", .mediatedNetworkMessage = {}};
    Write("load_failed", JsonMembers({{"format", NameOf(unit.format)}, {"ad_unit_id", unit.id}, {"code", error.code}}));
    // Copied because a listener may use the id with another format, and the remaining listeners
    // should still hear the format that failed.
    const MediationFormat format = unit.format;
    for (MediationListener* listener : Listeners()) listener->OnAdLoadFailed(format, adUnitId, error);
  } else {
    unit.failed = false;
    unit.ready = true;
    MediationAdInfo info = InfoOf(unit);
    Report("loaded", info);
    for (MediationListener* listener : Listeners()) listener->OnAdLoaded(info);
  }
  // The listeners may have destroyed or reloaded the unit meanwhile.
  found = std::find_if(_units.begin(), _units.end(), [&](const auto& u) { return u->id == adUnitId; });
  if (found == _units.end() || (*found)->serial != serial || (*found)->format != MediationFormat::Banner) return;
  Unit& banner = **found;
  // A listener may have destroyed the banner; without this check its refresh timer would be queued
  // anyway.
  if (!banner.created) return;
  if (banner.ready && banner.shown) {
    ++banner.impressions;
    banner.lastRevenue = banner.options.revenue;
    MediationAdInfo info = InfoOf(banner);
    Report("revenue_paid", info);
    for (MediationListener* listener : Listeners()) listener->OnAdRevenuePaid(info);
  }
  // One timer per banner: the next refresh, or the retry of a failed load, a period after this load began.
  const double waited = TotalSeconds(_clock.Elapsed() - banner.loadStarted);
  // With a refresh of 30 seconds and a load that took 2, this waits 28. A load longer than the
  // period gives a negative value, which becomes 0, so the refresh comes on the next Pump.
  After(std::max(0.0, _options.bannerRefresh - waited), [this, id = adUnitId, serial] { RefreshBanner(id, serial); });
}

// Continues the banner's cycle of load, wait and refresh. The cycle ends when the banner is
// destroyed or another load has raised the serial.
void LocalMediation::RefreshBanner(const std::string& adUnitId, uint64_t serial) {
  auto found = std::find_if(_units.begin(), _units.end(), [&](const auto& u) { return u->id == adUnitId; });
  if (found == _units.end() || (*found)->serial != serial || !(*found)->created) return;
  Unit& banner = **found;
  if (!banner.shown) {
    // A hidden banner does not refresh; it looks again after the same wait.
    After(_options.bannerRefresh, [this, id = adUnitId, serial] { RefreshBanner(id, serial); });
    return;
  }
  Write("banner_refresh", JsonMembers({{"ad_unit_id", adUnitId}}));
  StartLoad(banner);
}

// The format must match the one the unit was last used with. Banners are never ready in this
// sense, whatever they hold.
bool LocalMediation::IsAdReady(MediationFormat format, std::string_view adUnitId) const {
  const Unit* unit = FindUnit(adUnitId);
  return _initialized && format != MediationFormat::Banner && unit && unit->format == format && unit->ready;
}

// Failures are checked in order: no ad ready, another ad on screen, configured display failure.
// Only the last one spends the ad, because `ready` is cleared after the first two.
void LocalMediation::ShowAd(MediationFormat format, std::string_view adUnitId, std::string_view placement,
                            std::string_view customData) {
  const std::string id(adUnitId);
  Write("show",
        JsonMembers(
            {{"format", NameOf(format)}, {"ad_unit_id", id}, {"placement", placement}, {"custom_data", customData}}));
  Unit* unit = nullptr;
  for (auto& u : _units)
    if (u->id == adUnitId) unit = u.get();
  // Built even for an unknown id, so the failure report still names what was asked for. The
  // callbacks capture it by value and do not depend on the unit later.
  MediationAdInfo info = unit ? InfoOf(*unit) : MediationAdInfo{};
  info.adUnitId = id;
  info.format = format;
  info.placement = placement;
  auto fail = [&](MediationError error) {
    After(0, [this, info, error] {
      Report("display_failed", info, JsonMembers({{"code", error.code}}));
      for (MediationListener* listener : Listeners()) listener->OnAdDisplayFailed(info, error);
    });
  };
  if (!IsAdReady(format, adUnitId))
    return fail({.code = MediationErrorCode::AdNotReady, .message = "No ad is ready", .mediatedNetworkMessage = {}});
  if (_testAd)
    return fail({.code = MediationErrorCode::FullscreenShowing,
                 .message = "Another fullscreen ad is on screen",
                 .mediatedNetworkMessage = {}});
  unit->ready = false;  // a shown ad is spent, whatever its outcome
  if (unit->options.outcome == TestAdOutcome::DisplayFailure)
    return fail({.code = MediationErrorCode::DisplayFailed,
                 .message = "The ad could not be displayed",
                 .mediatedNetworkMessage = "Test display failure"});
  ++unit->impressions;
  unit->lastRevenue = unit->options.revenue;
  _testAd = TestAd{.adUnitId = id,
                   .format = format,
                   .placement = std::string(placement),
                   .outcome = unit->options.outcome,
                   .started = _clock.Elapsed(),
                   .length = Seconds(_options.adSeconds)};
  const uint64_t serial = ++_testAdSerial;
  // Queued ahead of the closing timer below, so listeners hear of the display before the ad ends.
  After(0, [this, info] {
    Report("displayed", info);
    for (MediationListener* listener : Listeners()) listener->OnAdDisplayed(info);
    Report("revenue_paid", info);
    for (MediationListener* listener : Listeners()) listener->OnAdRevenuePaid(info);
  });
  const TestAdOutcome outcome = unit->options.outcome;
  // Only these two outcomes close by themselves. An ad with Ask stays up until CloseTestAd is
  // called.
  if (outcome == TestAdOutcome::Watch || outcome == TestAdOutcome::Skip) {
    After(_options.adSeconds, [this, serial, outcome] {
      // If ad 1 is closed early, the serial becomes 2 and the next ad gets 3. The timer of ad 1
      // still holds 1, so it cannot end the newer ad.
      if (_testAd && _testAdSerial == serial) EndTestAd(outcome == TestAdOutcome::Watch);
    });
  }
}

// An ad of 5 seconds started at 10 has 3 left at 12, and 0 rather than -1 at 16. Without an ad the
// answer is also 0.
double LocalMediation::TestAdSecondsLeft() const {
  if (!_testAd) return 0;
  return std::max(0.0, TotalSeconds(_testAd->started + _testAd->length - _clock.Elapsed()));
}

// Closing before the time is up earns nothing. After it, Ask and Watch earn the reward and Skip
// does not.
void LocalMediation::CloseTestAd() {
  if (!_testAd) return;
  const bool ranOut = TestAdSecondsLeft() <= 0;
  Write("close_test_ad", JsonMembers({{"ad_unit_id", _testAd->adUnitId}, {"early", !ranOut}}));
  EndTestAd(ranOut && _testAd->outcome != TestAdOutcome::Skip);
}

// Takes the ad off screen at once but tells the listeners on the next Pump, so another ad can be
// shown before "hidden" is reported. The reward is delivered before the hidden event.
void LocalMediation::EndTestAd(bool earned) {
  if (!_testAd) return;
  TestAd ended = std::move(*_testAd);
  _testAd.reset();
  ++_testAdSerial;
  MediationAdInfo info;
  if (const Unit* unit = FindUnit(ended.adUnitId)) info = InfoOf(*unit);
  // The ad's own format and placement replace those from the unit, whose record has no placement
  // and may have changed format since the show.
  info.adUnitId = ended.adUnitId;
  info.format = ended.format;
  info.placement = ended.placement;
  // Only rewarded ads pay; an interstitial watched to the end just reports hidden.
  const bool reward = earned && ended.format == MediationFormat::Rewarded;
  After(0, [this, info, reward] {
    if (reward) {
      MediationReward paid{.label = "reward", .amount = 1};
      Report("reward", info);
      for (MediationListener* listener : Listeners()) listener->OnRewardReceived(info, paid);
    }
    Report("hidden", info);
    for (MediationListener* listener : Listeners()) listener->OnAdHidden(info);
  });
}

void LocalMediation::SetAdUnitExtraParameter(MediationFormat format, std::string_view adUnitId, std::string_view key,
                                             std::string_view value) {
  Write("set_unit_extra_parameter",
        JsonMembers({{"format", NameOf(format)}, {"ad_unit_id", adUnitId}, {"key", key}, {"value", value}}));
  // Makes the record if the id is new, so parameters can be set before the first load or before
  // initialization.
  Unit& unit = UnitOf(format, adUnitId);
  for (auto& [k, v] : unit.parameters)
    if (k == key) {
      v = value;
      return;
    }
  unit.parameters.emplace_back(key, value);
}

std::string LocalMediation::AdUnitExtraParameter(std::string_view adUnitId, std::string_view key) const {
  if (const Unit* unit = FindUnit(adUnitId))
    for (const auto& [k, v] : unit->parameters)
      if (k == key) return v;
  return {};
}

void LocalMediation::CreateBanner(std::string_view adUnitId, BannerPosition position) {
  Write("create_banner", JsonMembers({{"ad_unit_id", adUnitId},
                                      {"position", position == BannerPosition::TopCenter ? "top" : "bottom"}}));
  Unit& unit = UnitOf(MediationFormat::Banner, adUnitId);
  // A second create changes nothing, not even the position; the banner must be destroyed first.
  if (unit.created) return;
  unit.created = true;
  unit.position = position;
  unit.ready = false;
  unit.failed = false;
  // Created before the service has started, it loads once it has.
  if (_initialized) StartLoad(unit);
}

// Without an ad in hand only the flag is set, and FinishLoad counts the impression when the ad
// arrives.
void LocalMediation::ShowBanner(std::string_view adUnitId) {
  Write("show_banner", JsonMembers({{"ad_unit_id", adUnitId}}));
  for (auto& unit : _units) {
    if (unit->id != adUnitId || !unit->created || unit->shown) continue;
    unit->shown = true;
    if (!unit->ready) return;
    // Shown with an ad in hand: that is an impression.
    ++unit->impressions;
    unit->lastRevenue = unit->options.revenue;
    After(0, [this, id = unit->id, serial = unit->serial] {
      const Unit* banner = FindUnit(id);
      if (!banner || banner->serial != serial || !banner->shown) return;
      MediationAdInfo info = InfoOf(*banner);
      Report("revenue_paid", info);
      for (MediationListener* listener : Listeners()) listener->OnAdRevenuePaid(info);
    });
  }
}

// The banner keeps its ad and its timer, so showing it again needs no load and counts a new
// impression.
void LocalMediation::HideBanner(std::string_view adUnitId) {
  Write("hide_banner", JsonMembers({{"ad_unit_id", adUnitId}}));
  for (auto& unit : _units)
    if (unit->id == adUnitId) unit->shown = false;
}

// The record stays, with its counters and parameters, and the same id can be created again.
void LocalMediation::DestroyBanner(std::string_view adUnitId) {
  Write("destroy_banner", JsonMembers({{"ad_unit_id", adUnitId}}));
  for (auto& unit : _units) {
    if (unit->id != adUnitId || unit->format != MediationFormat::Banner) continue;
    unit->created = unit->shown = unit->ready = unit->loading = false;
    // Makes pending load answers and refresh timers stale. FinishLoad will then not clear
    // `loading`, which is why the line above does.
    ++unit->serial;
  }
}

// Scales 50 points of height per 320 of width and keeps it within 50 to 90: 320 gives 50, 480
// gives 75, and 600 gives 94, cut to 90. The negated test also catches NaN, which would pass
// `widthPoints <= 0` unnoticed.
float LocalMediation::AdaptiveBannerHeight(float widthPoints) const {
  if (!(widthPoints > 0)) return 50;
  if (widthPoints >= 728) return 90;
  return std::clamp(std::round(widthPoints * 50 / 320), 50.0f, 90.0f);
}

// Gives the first match in the order the units were made, even if several banners are shown. The
// revenue is that of its last counted impression.
std::optional<LocalMediation::Banner> LocalMediation::VisibleBanner() const {
  for (const auto& unit : _units)
    if (unit->format == MediationFormat::Banner && unit->created && unit->shown && unit->ready)
      return Banner{.adUnitId = unit->id,
                    .position = unit->position,
                    .revenue = unit->lastRevenue,
                    .impressions = unit->impressions};
  return std::nullopt;
}

void LocalMediation::ShowMediationDebugger() {
  Write("show_debugger", {});
  _debuggerOpen = true;
}

void LocalMediation::CloseDebugger() {
  if (!_debuggerOpen) return;
  Write("close_debugger", {});
  _debuggerOpen = false;
}

// "loading" wins over "ready", and "ready" over "failed", so a failed refresh of a banner that
// still holds an ad reads as ready.
std::vector<LocalMediation::UnitStatus> LocalMediation::Units() const {
  std::vector<UnitStatus> list;
  for (const auto& unit : _units) {
    std::string state = unit->loading ? "loading" : unit->ready ? "ready" : unit->failed ? "failed" : "idle";
    // Showing an ad clears `ready`, so without this the unit on screen would read as idle.
    if (_testAd && _testAd->adUnitId == unit->id) state = "showing";
    if (unit->format == MediationFormat::Banner)
      state = !unit->created ? "destroyed" : state.append(unit->shown ? ", shown" : ", hidden");
    // `fill` tells whether a load would succeed, by the same conditions FinishLoad applies.
    list.push_back({.adUnitId = unit->id,
                    .format = unit->format,
                    .state = state,
                    .fill = unit->options.fill && !unit->options.loadFailure && _options.online,
                    .lastRevenue = unit->lastRevenue,
                    .loads = unit->loads,
                    .impressions = unit->impressions});
  }
  return list;
}

// `extra` is already member text without braces, so it can follow a comma. That comma is always
// valid because the fields before it are never empty.
void LocalMediation::Report(std::string_view event, const MediationAdInfo& info, std::string_view extra) {
  Json fields = {{"format", NameOf(info.format)}, {"ad_unit_id", info.adUnitId}};
  if (!info.placement.empty()) fields["placement"] = info.placement;
  fields["network"] = info.networkName;
  fields["revenue"] = info.revenue;
  std::string text = JsonMembers(fields);
  if (!extra.empty()) {
    text += ',';
    text += extra;
  }
  Write(event, text);
}

void LocalMediation::Write(std::string_view call, std::string_view fields) {
  _log.Write(call, TotalSeconds(_clock.Elapsed()), fields);
}

}  // namespace platform::local
