#pragma once
// A remote-configuration service that answers from a map, for the bid-floor tests.
#include <map>
#include <string>
#include <string_view>

#include "core/sdk/ServiceLocator.h"
#include "data/remote/RemoteConfig.h"

namespace monetisation::testing {

class RemoteValues final : public data::IRemoteConfig {
 public:
  bool IsDataFetched() const override { return true; }
  std::string GetRemoteConfigData(std::string_view key, std::string_view defaultValue) const override {
    auto found = values.find(std::string(key));
    return found == values.end() ? std::string(defaultValue) : found->second;
  }
  void Register() { core::ServiceLocator::Global().Register<data::IRemoteConfig>(*this); }
  std::map<std::string, std::string> values;
};

}  // namespace monetisation::testing
