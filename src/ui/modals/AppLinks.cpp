/*
 * Looks up the app's configured links and hands one of them, or a prepared support mail, to the
 * device. Both openers check the setting first and the device second; either one missing is logged
 * and returns false.
 */
#include "ui/modals/AppLinks.h"

#include <fmt/format.h>

#include "core/CoreState.h"
#include "core/sdk/Settings.h"
#include "engine/core/Log.h"
#include "platform/Device.h"

namespace ui {

const AppLinks& CurrentAppLinks() {
  static const AppLinks none;  // immutable: no state of a run lives here
  // Callers get a reference in every case, so an app without provided links reads empty strings
  // and needs no null check.
  if (!core::Setting<AppLinks>::IsExist()) return none;
  const AppLinks* links = core::Setting<AppLinks>::Instance();
  return links ? *links : none;
}

bool OpenAppLink(std::string_view what, std::string_view url) {
  if (url.empty()) {
    engine::LogInfo("the {} link is not set: nothing opens", what);
    return false;
  }
  platform::Device* device = core::State().device();
  if (!device) {
    engine::LogWarning("no device to open the {} link with", what);
    return false;
  }
  engine::LogInfo("opening the {} link {}", what, url);
  return bool(device->OpenLink(url));
}

bool OpenSupportMail() {
  // Refers to the settings object or the static empty one, not to a temporary, so it stays valid
  // for the call below.
  const std::string& address = CurrentAppLinks().supportMail;
  if (address.empty()) {
    engine::LogInfo("the support mail is not set: nothing opens");
    return false;
  }
  platform::Device* device = core::State().device();
  if (!device) {
    engine::LogWarning("no device to open the support mail with");
    return false;
  }
  const platform::DeviceFacts& facts = device->Facts();
  std::string subject = fmt::format("Vantorel - {} - {} - {}", facts.platformName, facts.deviceName, facts.appVersion);
  return bool(device->OpenSupportMail(address, subject, "Describe your issue here..."));
}

}  // namespace ui
