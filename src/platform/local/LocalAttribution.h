#pragma once
// The attribution service of this machine: it needs no server or account and nothing leaves the machine. It
// answers on a later frame, never inside the call (Pump delivers the answers queued before it), and writes a
// line per call to its JSON-lines log. Tokens are never written: an event is logged by its label.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/local/CallLog.h"

namespace platform {}

namespace platform::local {

// How the service behaves: the "attribution" section of the services configuration.
struct AttributionOptions {
  // False: the attribution is never reported (the request stays unanswered).
  bool answer = true;
  // The campaign reported with the attribution; empty by default.
  std::string campaign{};
  // The advertising id reported on request.
  std::string advertisingId = "00000000-0000-4000-8000-000000000000";
};

struct AttributionEventRecord {
  std::string label{};  // the event's name in the game's settings; logged in place of the token
  std::string token{};
  std::vector<std::pair<std::string, std::string>> partnerParameters{};
  std::vector<std::pair<std::string, std::string>> callbackParameters{};
  std::optional<double> revenue{};
  std::string currency{};
  std::string productId{};
  std::string purchaseToken{};
};

struct AttributionAdRevenueRecord {
  std::string source{};
  double revenue = 0;
  std::string currency{};
  std::string network{};
  std::string unit{};
  std::string placement{};
};

// What the service reports back about a tracked event.
struct AttributionEventAnswer {
  std::string token{};
  std::string timestamp{};  // ISO 8601, UTC
  bool success = true;
  std::string message{};
  std::string jsonResponse{};  // a JSON object as text
};

class LocalAttribution {
 public:
  static constexpr size_t DefaultLogLimitBytes = size_t{256} * 1024;

  // `clock` stamps the log and the answers and must outlive this. The log file is created on first write;
  // when a line would take it past `logLimitBytes` it is renamed to "<name>.1" (replacing the older one) and
  // begun again. A log that cannot be written is given up silently: the service still answers.
  LocalAttribution(AttributionOptions options, const Clock& clock, std::filesystem::path logFile,
                   size_t logLimitBytes = DefaultLogLimitBytes);
  ~LocalAttribution();
  LocalAttribution(const LocalAttribution&) = delete;
  LocalAttribution& operator=(const LocalAttribution&) = delete;

  // `environment` is "sandbox" or "production". `onEvent` receives the answer for each tracked event.
  void Start(std::string_view environment, std::function<void(const AttributionEventAnswer&)> onEvent);
  void TrackEvent(const AttributionEventRecord& event);
  void TrackAdRevenue(const AttributionAdRevenueRecord& revenue);
  // Answers with the advertising id.
  void RequestAdvertisingId(std::function<void(const std::string&)> answer);
  // Answers with the campaign, unless the options say never to answer.
  void RequestAttribution(std::function<void(const std::string&)> answer);

  // Delivers the answers queued before this call; answers queued by a handler wait for the next Pump.
  void Pump();
  bool HasPendingAnswers() const { return !_pending.empty(); }
  bool IsStarted() const { return _started; }

 private:
  // `fields` is the rest of a JSON object's members, already serialised, without braces; may be empty.
  void Write(std::string_view call, std::string_view fields);
  // Opens the log when it is not open; false once it cannot be.

  AttributionOptions _options;
  const Clock& _clock;
  ServiceCallLog _log;
  bool _started = false;
  std::function<void(const AttributionEventAnswer&)> _onEvent;
  std::vector<std::function<void()>> _pending;
  std::vector<std::function<void()>> _delivering;
};

}  // namespace platform::local
