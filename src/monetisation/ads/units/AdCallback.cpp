/*
 * Spreads the events of the mediation service to handlers registered by ad unit id or for every
 * id. One dispatcher listens to the service, converts each event's format, ad record and error
 * into the ad layer's own types, and passes them to the route table of that event. Registering
 * stores a handler and also tries to attach the dispatcher to the service, so handlers may be
 * registered before the service exists. Handlers cannot be removed here, so each must guard the
 * lifetime of what it captures.
 */
#include "monetisation/ads/units/AdCallback.h"

#include <map>
#include <vector>

#include "core/CoreState.h"
#include "core/sdk/ServiceLocator.h"

namespace monetisation {
namespace {

// One table per kind of event. Handlers of the same id run in the order they were added.
template <class Handler>
class Routes {
 public:
  void Add(std::string_view id, Handler handler) { _byId[std::string(id)].push_back(std::move(handler)); }
  // The id's handlers, then the wildcard's; each list copied first, as a handler may register more.
  template <class... Args>
  void Dispatch(const std::string& id, const Args&... args) const {
    // An event that carries the wildcard id itself would otherwise run the wildcard handlers
    // twice.
    if (id != AdCallback::ANY_ID) Run(id, args...);
    Run(std::string(AdCallback::ANY_ID), args...);
  }

 private:
  template <class... Args>
  void Run(const std::string& id, const Args&... args) const {
    auto found = _byId.find(id);
    if (found == _byId.end()) return;
    // Adding to the stored vector during the loop could reallocate it under the iteration. A
    // handler added to this same list meanwhile first runs on the next event.
    const std::vector<Handler> handlers = found->second;
    for (const Handler& handler : handlers) handler(args...);
  }
  std::map<std::string, std::vector<Handler>, std::less<>> _byId;
};

class Dispatcher final : public platform::MediationListener {
 public:
  Routes<AdCallback::InfoHandler> loaded, displayed, clicked, revenuePaid, hidden;
  Routes<AdCallback::ErrorHandler> loadFailed;
  Routes<AdCallback::DisplayFailedHandler> displayFailed;
  Routes<AdCallback::RewardHandler> reward;
  std::vector<std::function<void()>> initialized;
  // Null until the dispatcher has been added to the service; it also keeps it from being added
  // twice.
  platform::Mediation* attached = nullptr;

  void OnInitialized() override {
    // Copied for the same reason as the routes: a handler may register another one while this loop
    // runs.
    const auto handlers = initialized;
    for (const auto& handler : handlers) handler();
  }

  void OnAdLoaded(const platform::MediationAdInfo& info) override {
    loaded.Dispatch(info.adUnitId, AdFormatOf(info.format), AdInfoOf(info));
  }
  void OnAdLoadFailed(platform::MediationFormat format, const std::string& adUnitId,
                      const platform::MediationError& error) override {
    loadFailed.Dispatch(adUnitId, AdFormatOf(format), AdErrorInfoOf(error));
  }
  void OnAdDisplayed(const platform::MediationAdInfo& info) override {
    // Plain display events of a banner are dropped; only its expanding and collapsing reach the
    // displayed and hidden routes.
    if (info.format == platform::MediationFormat::Banner) return;
    displayed.Dispatch(info.adUnitId, AdFormatOf(info.format), AdInfoOf(info));
  }
  void OnAdDisplayFailed(const platform::MediationAdInfo& info, const platform::MediationError& error) override {
    // Banners have no display failure route, so this handler serves the fullscreen formats alone.
    if (info.format == platform::MediationFormat::Banner) return;
    displayFailed.Dispatch(info.adUnitId, AdFormatOf(info.format), AdErrorInfoOf(error), AdInfoOf(info));
  }
  void OnAdHidden(const platform::MediationAdInfo& info) override {
    if (info.format == platform::MediationFormat::Banner) return;
    hidden.Dispatch(info.adUnitId, AdFormatOf(info.format), AdInfoOf(info));
  }
  void OnAdClicked(const platform::MediationAdInfo& info) override {
    clicked.Dispatch(info.adUnitId, AdFormatOf(info.format), AdInfoOf(info));
  }
  void OnAdRevenuePaid(const platform::MediationAdInfo& info) override {
    // Banner events pass here unfiltered; BannerMax depends on them to learn that its ad is on
    // screen.
    revenuePaid.Dispatch(info.adUnitId, AdFormatOf(info.format), AdInfoOf(info));
  }
  void OnRewardReceived(const platform::MediationAdInfo& info, const platform::MediationReward& granted) override {
    // Only the rewarded format may pay, so the format handed on can be fixed below.
    if (info.format != platform::MediationFormat::Rewarded) return;
    reward.Dispatch(info.adUnitId, EAdFormat::RewardedVideo, granted, AdInfoOf(info));
  }
  // A banner opened to full screen counts as displayed, and its closing as hidden.
  void OnBannerExpanded(const platform::MediationAdInfo& info) override {
    displayed.Dispatch(info.adUnitId, EAdFormat::Banner, AdInfoOf(info));
  }
  void OnBannerCollapsed(const platform::MediationAdInfo& info) override {
    hidden.Dispatch(info.adUnitId, EAdFormat::Banner, AdInfoOf(info));
  }
};

// The dispatcher is never removed from the service: both live for the run, and the service is torn down first.
Dispatcher& Routing() {
  // Attaching is tried again on each registration. Handlers stored while the service was absent
  // start to receive events once a later attempt finds it.
  Dispatcher& dispatcher = core::Of<Dispatcher>();
  AdCallback::Attach();
  return dispatcher;
}

}  // namespace

bool AdCallback::Attach() {
  Dispatcher& dispatcher = core::Of<Dispatcher>();
  // Makes repeated calls harmless: a second AddListener could deliver every event twice.
  if (dispatcher.attached) return true;
  platform::Mediation* sdk = core::ServiceLocator::Global().TryGet<platform::Mediation>();
  // No service yet is not an error; the handlers stay stored and a later call can attach.
  if (!sdk) return false;
  sdk->AddListener(dispatcher);
  dispatcher.attached = sdk;
  return true;
}

void AdCallback::RegisterOnAdLoadedEvent(std::string_view id, InfoHandler handler) {
  Routing().loaded.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdLoadFailedEvent(std::string_view id, ErrorHandler handler) {
  Routing().loadFailed.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdDisplayedEvent(std::string_view id, InfoHandler handler) {
  Routing().displayed.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdDisplayFailedEvent(std::string_view id, DisplayFailedHandler handler) {
  Routing().displayFailed.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdClickedEvent(std::string_view id, InfoHandler handler) {
  Routing().clicked.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdRevenuePaidEvent(std::string_view id, InfoHandler handler) {
  Routing().revenuePaid.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdReceivedRewardEvent(std::string_view id, RewardHandler handler) {
  Routing().reward.Add(id, std::move(handler));
}
void AdCallback::RegisterOnAdHiddenEvent(std::string_view id, InfoHandler handler) {
  Routing().hidden.Add(id, std::move(handler));
}

void AdCallback::RegisterOnSdkInitialized(std::function<void()> handler) {
  // These handlers have no id: the service starts once for all units, so a plain list is enough.
  Routing().initialized.push_back(std::move(handler));
}

}  // namespace monetisation
