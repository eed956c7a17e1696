#pragma once
// The two listeners on every ad unit ("*"): one raises the ad events on the SDK event bus, the other keeps the
// flag that tells whether a fullscreen ad is on screen. Each registers when constructed and hears nothing once
// destroyed.
#include <memory>

namespace monetisation {

// Raises AdLoadedEvent, AdImpressionEvent (with the current placement), AdPaidEvent and AdClickEvent.
class AdEventBusRaiser {
 public:
  AdEventBusRaiser();

 private:
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

class IAdFullScreenShowingState {
 public:
  virtual ~IAdFullScreenShowingState() = default;
  virtual bool IsShowing() const = 0;
};

// True from any display until a hide. A banner's expansion and collapse count as those too.
class AdFullscreenShowingState final : public IAdFullScreenShowingState {
 public:
  AdFullscreenShowingState();
  bool IsShowing() const override { return _showing; }

 private:
  bool _showing = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace monetisation
