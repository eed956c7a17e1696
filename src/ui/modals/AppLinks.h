#pragma once
// The support mail address and the pages that the settings and rate-us modals open. They are settings of the
// app (core::ProvideSetting), not of a modal; an unset one opens nothing.
#include <string>
#include <string_view>

namespace ui {

struct AppLinks {
  std::string supportMail;    // an address, without "mailto:"
  std::string communityPage;  // the players' community group
  std::string privacyPolicy;
  std::string termsOfService;
  std::string storePage;  // this app's page in the store, where a failed review prompt leads
};

// The provided links; all empty when none are provided.
const AppLinks& CurrentAppLinks();
// Opens url with the device's link opener; an empty url, or no device, opens nothing and logs why (`what` names
// the link). Returns whether the link was handed to the opener.
bool OpenAppLink(std::string_view what, std::string_view url);
// The support mail: subject "Vantorel - <platform> - <device> - <version>", body "Describe your issue here...".
bool OpenSupportMail();

}  // namespace ui
