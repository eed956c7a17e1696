/*
 * Gives ad formats their log names and keeps the registered listeners as plain pointers in
 * registration order.
 */
#include "platform/Mediation.h"

#include <algorithm>

namespace platform {

std::string_view NameOf(MediationFormat format) {
  switch (format) {
    case MediationFormat::Interstitial:
      return "interstitial";
    case MediationFormat::Rewarded:
      return "rewarded";
    case MediationFormat::Banner:
      return "banner";
  }
  return "interstitial";
}

void Mediation::AddListener(MediationListener& listener) {
  // A listener added twice keeps its single, first entry, so one removal is enough.
  if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void Mediation::RemoveListener(MediationListener& listener) {
  _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), &listener), _listeners.end());
}

}  // namespace platform
