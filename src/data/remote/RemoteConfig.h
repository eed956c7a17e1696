#pragma once
// The SDK's remote-configuration contract and its facade. SDK code never talks to the backend itself: a game
// service implements IRemoteConfig and registers it in the global service locator, and SDK modules read their
// keys through RemoteConfigUtility, which looks the service up at every call.
#include <string>
#include <string_view>

#include "engine/async/Task.h"

namespace data {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  // Whether the remote values have been fetched and activated this run.
  virtual bool IsDataFetched() const = 0;
  // The current remote text of `key`; `defaultValue` only when the read itself fails.
  virtual std::string GetRemoteConfigData(std::string_view key, std::string_view defaultValue) const = 0;
};

class RemoteConfigUtility {
 public:
  static constexpr std::string_view MissingServiceError =
      "RemoteConfig is not exist, please check if you have implemented IRemoteConfig.";
  static constexpr std::string_view TimeoutError = "RemoteConfig data fetch timeout.";
  static constexpr float WaitLimitSeconds = 20.0f;

  // Whether an IRemoteConfig is registered; logs nothing.
  static bool Exist();
  // The service's answer; without a service, the SDK error MissingServiceError and `defaultValue`.
  static std::string GetRemoteConfigData(std::string_view key, std::string_view defaultValue);
  // Ends once the service reports fetched data, checking at once and then after every second of real time, or
  // after WaitLimitSeconds of real time with the SDK error TimeoutError. Without a service it logs
  // MissingServiceError and ends. The caller goes on after it in every case.
  static engine::Task<> WaitForRemoteConfig();
};

}  // namespace data
