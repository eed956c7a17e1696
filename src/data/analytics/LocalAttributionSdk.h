#pragma once
// The attribution contract over this machine's local service, as an engine system that delivers the
// service's answers at the start of each frame. Add it to the runtime before anything that tracks:
//
//   runtime.AddSystem<data::LocalAttributionSdk>(options, clock, dataFolder / "logs/attribution.jsonl");
#include <filesystem>

#include "data/analytics/AttributionSdk.h"
#include "engine/Runtime.h"
#include "platform/local/LocalAttribution.h"

namespace data {

class LocalAttributionSdk final : public engine::System, public IAttributionSdk {
 public:
  // `clock` must outlive this.
  LocalAttributionSdk(platform::local::AttributionOptions options, const platform::Clock& clock,
                      std::filesystem::path logFile);

  void Start(const AttributionStartOptions& options) override;
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
  void RequestAdvertisingId(std::function<void(const std::string&)> answer) override;
  void RequestAttribution(std::function<void(const std::string&)> answer) override;

  void OnPhase(engine::FramePhase phase) override;
  platform::local::LocalAttribution& service() { return _service; }

 private:
  platform::local::LocalAttribution _service;
};

}  // namespace data
