#pragma once
// The mobile backend of this machine: remote configuration, analytics, crash log, installation id and a
// document database, all answered from the "backend" section of services.json. Nothing leaves the machine.
//
// Every call that has an answer queues it; Poll, which the owner calls once a frame, delivers them, so an answer
// never arrives inside the call that asked for it. A handler that asks again is answered within the same Poll, as a
// service that answers at once would be, for a few rounds; what its last round queues waits for the next Poll.
// Each call is written to logs/backend.jsonl as {"call":NAME,"t":SECONDS_SINCE_START,...}; analytics go to
// logs/analytics.jsonl. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Clock.h"
#include "platform/Result.h"

namespace platform::local {

class CallLog;

enum class FetchOutcome { Ok, Fail, Never };

struct BackendConfig {
  // False: the dependency check answers "unavailable" and nothing else is served.
  bool available = true;
  FetchOutcome fetch = FetchOutcome::Ok;
  // Values the fetch delivers, as text: a JSON string is taken as it stands, any other JSON value as its JSON.
  std::map<std::string, std::string, std::less<>> remoteConfig;
  // collection -> document id -> the document as a JSON object text.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> documents;
  // What the installation-id request answers.
  std::string installationId;
};

// Reads the "backend" section (a JSON object text). Every member is optional. A member of the wrong type or an
// unknown fetch outcome is an error naming `source` and the member path ("backend.fetch").
Result<BackendConfig> ParseBackendConfig(std::string_view sectionJson, std::string_view source);

class ServicesConfig;

// The backend of a loaded services.json; an error names the file and the member path of a mistyped member.
Result<BackendConfig> BackendConfigOf(const ServicesConfig& services);

// A value of an analytics parameter.
using ParameterValue = std::variant<std::string, int64_t, double>;
struct Parameter {
  std::string name;
  ParameterValue value;
};

struct DocumentSnapshot {
  bool exists = false;
  std::string id;
  // The document as JSON object text; "{}" when it does not exist.
  std::string json = "{}";
};

class LocalBackend {
 public:
  // `clock` stamps the log lines and must outlive the backend. `logFolder` is the data folder's logs/ folder;
  // without one nothing is logged. Each log file is bounded by `logLimitBytes`.
  LocalBackend(BackendConfig config, const Clock& clock, std::optional<std::filesystem::path> logFolder,
               size_t logLimitBytes = size_t{512} * 1024);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  // Delivers the queued answers in the order they were queued, then those their handlers queued, for at most
  // `RoundsPerPoll` rounds.
  void Poll();
  static constexpr int RoundsPerPoll = 4;
  // Answers waiting for a Poll.
  size_t Pending() const { return _queue.size(); }

  // Whether the backend can be used; answered true or false.
  void CheckDependencies(std::function<void(bool available)> answer);
  // The values GetValue gives for keys no fetch has delivered; answers true.
  void SetDefaults(std::map<std::string, std::string, std::less<>> defaults, std::function<void(bool ok)> answer);
  // Fetches the configured values: "ok" answers true, "fail" false, "never" not at all.
  void Fetch(std::function<void(bool ok)> answer);
  // Makes the fetched values current; answers whether anything changed.
  void Activate(std::function<void(bool changed)> answer);
  // The current value of `key`: the activated value, else the default, else nothing. Answers at once.
  std::optional<std::string> GetValue(std::string_view key) const;

  // Analytics and the crash log have no answer.
  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
  void SetUserProperty(std::string_view name, std::string_view value);
  void RecordCrashLog(std::string_view message);

  void RequestInstallationId(std::function<void(std::string id)> answer);

  // Listens to one document: `snapshot` gets its present state on the next Poll and again after every change;
  // `ended` gets the final status ("Canceled", or "Faulted" when the backend is unavailable) once the listener
  // stops. Returns the listener's id for StopListening. The backend drops both handlers when it is destroyed.
  uint64_t ListenDocument(std::string_view collection, std::string_view id,
                          std::function<void(const DocumentSnapshot&)> snapshot,
                          std::function<void(std::string_view status)> ended = {});
  void StopListening(uint64_t listener);
  // Writes (or, with nothing, deletes) a document; its listeners hear of it on the next Poll.
  void SetDocument(std::string_view collection, std::string_view id, std::optional<std::string> json);

 private:
  struct Listener {
    uint64_t id;
    std::string collection;
    std::string document;
    std::function<void(const DocumentSnapshot&)> snapshot;
    std::function<void(std::string_view)> ended;
  };
  void Queue(std::function<void()> answer);
  // `fields`: a JSON object text whose members are added to the line.
  void Log(std::string_view call, std::string_view fields = {});
  void QueueSnapshot(const Listener& listener);
  DocumentSnapshot Snapshot(std::string_view collection, std::string_view id) const;

  BackendConfig _config;
  const Clock& _clock;
  Duration _start;
  std::unique_ptr<CallLog> _calls;
  std::unique_ptr<CallLog> _analytics;
  std::vector<std::function<void()>> _queue;
  std::map<std::string, std::string, std::less<>> _defaults;
  std::map<std::string, std::string, std::less<>> _fetched;
  std::map<std::string, std::string, std::less<>> _active;
  bool _hasFetched = false;
  std::vector<Listener> _listeners;
  uint64_t _nextListener = 1;
  // Cleared by the destructor, so a Poll interrupted by the owner destroying the backend stops there.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::local
