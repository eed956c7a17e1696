#pragma once
// The mobile backend as the game calls it: remote configuration, analytics events and user properties, the crash
// log, the installation id and a document listener. Answers come through callbacks on a later frame, never inside
// the call; a handler that touches a scene object holds it by a weak handle, since the object may be gone by then.
//
// The app makes one backend and gives it to the runtime with `runtime.AddSystem<BackendSystem>(backend)`; the
// game reaches it through CurrentBackend(), which answers null once the system is gone. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/BackendAnalytics.h"
#include "engine/Runtime.h"
#include "platform/Result.h"

namespace platform {
class Clock;
}
namespace platform::local {
class LocalBackend;
class ServicesConfig;
}  // namespace platform::local

namespace data {

struct BackendDocument {
  bool exists = false;
  std::string id;
  std::string json = "{}";  // the document as a JSON object text
};

// Analytics (IBackendAnalytics) send at once and have no answer.
class IBackend : public IBackendAnalytics {
 public:
  ~IBackend() override = default;
  // Delivers the answers that are due; BackendSystem calls it once a frame.
  virtual void Poll() = 0;

  // Whether the backend can be used at all.
  virtual void CheckDependencies(std::function<void(bool available)> answer) = 0;
  // The values RemoteConfigValue gives for keys no fetch has delivered.
  virtual void SetRemoteConfigDefaults(std::map<std::string, std::string, std::less<>> defaults,
                                       std::function<void(bool ok)> answer) = 0;
  // Fetches afresh, with no cache; a fetch that never ends never answers.
  virtual void FetchRemoteConfig(std::function<void(bool ok)> answer) = 0;
  virtual void ActivateRemoteConfig(std::function<void(bool changed)> answer) = 0;
  // The current value of a key as text, or nothing when the backend holds none. Answers at once.
  virtual std::optional<std::string> RemoteConfigValue(std::string_view key) const = 0;

  virtual void RecordCrashLog(std::string_view message) = 0;
  virtual void RequestInstallationId(std::function<void(std::string id)> answer) = 0;

  // Listens to one document: `snapshot` gets its state now (on a later frame) and after every change; `ended`
  // gets the listener's final status name once it stops. Returns an id for StopListening.
  virtual uint64_t ListenDocument(std::string_view collection, std::string_view id,
                                  std::function<void(const BackendDocument&)> snapshot,
                                  std::function<void(std::string_view status)> ended) = 0;
  virtual void StopListening(uint64_t listener) = 0;
};

// The backend of this machine (services.json "backend"), over the platform's local service.
class LocalBackendService final : public IBackend {
 public:
  explicit LocalBackendService(std::unique_ptr<platform::local::LocalBackend> backend);
  ~LocalBackendService() override;

  platform::local::LocalBackend& local() { return *_backend; }

  void Poll() override;
  void CheckDependencies(std::function<void(bool)> answer) override;
  void SetRemoteConfigDefaults(std::map<std::string, std::string, std::less<>> defaults,
                               std::function<void(bool)> answer) override;
  void FetchRemoteConfig(std::function<void(bool)> answer) override;
  void ActivateRemoteConfig(std::function<void(bool)> answer) override;
  std::optional<std::string> RemoteConfigValue(std::string_view key) const override;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void RecordCrashLog(std::string_view message) override;
  void RequestInstallationId(std::function<void(std::string)> answer) override;
  uint64_t ListenDocument(std::string_view collection, std::string_view id,
                          std::function<void(const BackendDocument&)> snapshot,
                          std::function<void(std::string_view)> ended) override;
  void StopListening(uint64_t listener) override;

 private:
  std::unique_ptr<platform::local::LocalBackend> _backend;
};

// The local backend of a loaded services.json, logging to `logFolder` (the data folder's logs/) when given.
// `clock` must outlive it. A mistyped "backend" member is an error naming the file and the member path.
platform::Result<std::shared_ptr<IBackend>> OpenLocalBackend(const platform::local::ServicesConfig& services,
                                                             const platform::Clock& clock,
                                                             std::optional<std::filesystem::path> logFolder);

// Gives the backend its share of each frame (answers are delivered early in the frame) and publishes it.
class BackendSystem final : public engine::System {
 public:
  explicit BackendSystem(std::shared_ptr<IBackend> backend);
  void OnPhase(engine::FramePhase phase) override;
  IBackend& backend() { return *_backend; }

 private:
  std::shared_ptr<IBackend> _backend;
};

// The backend of the current runtime, or null when none was given or it is gone.
std::shared_ptr<IBackend> CurrentBackend();

}  // namespace data
