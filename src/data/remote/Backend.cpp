/*
 * Forwards the backend interface to a local backend and lets other code find the one in use.
 * OpenLocalBackend builds the service from the configuration; BackendSystem then holds it,
 * publishes it in a shared slot and polls it in the early update phase. CurrentBackend reads that
 * slot and gives null before a system has filled it or once the last owner has let go.
 */
#include "data/remote/Backend.h"

#include "core/CoreState.h"
#include "platform/local/LocalBackend.h"
#include "platform/local/ServicesConfig.h"

namespace data {
namespace {

// Weak, so the backend ends with its system whatever order the runtime tears its systems down in.
struct BackendSlot {
  std::weak_ptr<IBackend> backend;
};

}  // namespace

// Takes sole ownership. The pointer must not be null, because the forwarding methods use it
// unchecked.
LocalBackendService::LocalBackendService(std::unique_ptr<platform::local::LocalBackend> backend)
    : _backend(std::move(backend)) {}

// Defined here, where LocalBackend is a complete type, which the unique_ptr needs to delete it.
LocalBackendService::~LocalBackendService() = default;

void LocalBackendService::Poll() { _backend->Poll(); }

void LocalBackendService::CheckDependencies(std::function<void(bool)> answer) {
  _backend->CheckDependencies(std::move(answer));
}

void LocalBackendService::SetRemoteConfigDefaults(std::map<std::string, std::string, std::less<>> defaults,
                                                  std::function<void(bool)> answer) {
  _backend->SetDefaults(std::move(defaults), std::move(answer));
}

void LocalBackendService::FetchRemoteConfig(std::function<void(bool)> answer) { _backend->Fetch(std::move(answer)); }

void LocalBackendService::ActivateRemoteConfig(std::function<void(bool)> answer) {
  _backend->Activate(std::move(answer));
}

std::optional<std::string> LocalBackendService::RemoteConfigValue(std::string_view key) const {
  return _backend->GetValue(key);
}

void LocalBackendService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  // The converted list lives only until this call returns.
  std::vector<platform::local::Parameter> local;
  local.reserve(parameters.size());
  for (const auto& parameter : parameters) local.push_back({parameter.name, parameter.value});
  _backend->LogEvent(name, local);
}

void LocalBackendService::SetUserProperty(std::string_view name, std::string_view value) {
  _backend->SetUserProperty(name, value);
}

void LocalBackendService::RecordCrashLog(std::string_view message) { _backend->RecordCrashLog(message); }

void LocalBackendService::RequestInstallationId(std::function<void(std::string)> answer) {
  _backend->RequestInstallationId(std::move(answer));
}

uint64_t LocalBackendService::ListenDocument(std::string_view collection, std::string_view id,
                                             std::function<void(const BackendDocument&)> snapshot,
                                             std::function<void(std::string_view)> ended) {
  // The wrapper owns the caller's callback and turns each snapshot into the interface's own
  // document type. That document is a temporary, so the reference the callback receives is valid
  // only during the call.
  return _backend->ListenDocument(
      collection, id,
      [snapshot = std::move(snapshot)](const platform::local::DocumentSnapshot& document) {
        snapshot(BackendDocument{document.exists, document.id, document.json});
      },
      std::move(ended));
}

void LocalBackendService::StopListening(uint64_t listener) { _backend->StopListening(listener); }

platform::Result<std::shared_ptr<IBackend>> OpenLocalBackend(const platform::local::ServicesConfig& services,
                                                             const platform::Clock& clock,
                                                             std::optional<std::filesystem::path> logFolder) {
  auto config = platform::local::BackendConfigOf(services);
  // A configuration that cannot be used ends here with its message, before any backend is created.
  if (!config) return platform::Error{config.Message()};
  auto local = std::make_unique<platform::local::LocalBackend>(std::move(config.Value()), clock, std::move(logFolder));
  // The conversion to the interface pointer is spelled out because an implicit conversion does not
  // chain two user-defined steps.
  return std::shared_ptr<IBackend>(std::make_shared<LocalBackendService>(std::move(local)));
}

BackendSystem::BackendSystem(std::shared_ptr<IBackend> backend) : _backend(std::move(backend)) {
  // Reads the member, since the parameter has already been moved from. A system constructed later
  // replaces the entry.
  core::Of<BackendSlot>().backend = _backend;
}

void BackendSystem::OnPhase(engine::FramePhase phase) {
  if (phase == engine::FramePhase::EarlyUpdate) _backend->Poll();
}

// The returned pointer shares ownership, so the backend cannot vanish during use; a caller that
// stores it keeps the backend alive beyond its system.
std::shared_ptr<IBackend> CurrentBackend() { return core::Of<BackendSlot>().backend.lock(); }

}  // namespace data
