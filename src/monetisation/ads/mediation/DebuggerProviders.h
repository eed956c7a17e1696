#pragma once
// What a mediation mode shows the SDK debugger: its fullscreen units, registered globally by the mode.
#include <vector>

namespace monetisation {

class AdUnit;

class IDebuggerInterstitialProvider {
 public:
  virtual ~IDebuggerInterstitialProvider() = default;
  // The interstitial units; empty before they exist.
  virtual std::vector<AdUnit*> InterstitialIds() = 0;
};

class IDebuggerRewardProvider {
 public:
  virtual ~IDebuggerRewardProvider() = default;
  // The rewarded units; empty before they exist.
  virtual std::vector<AdUnit*> RewardIds() = 0;
};

}  // namespace monetisation
