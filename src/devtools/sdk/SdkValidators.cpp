/*
 * Each check asks for the settings object's instance anew on every call and passes when the
 * pointer is not null.
 */
#include "devtools/sdk/SdkValidators.h"

#include "core/sdk/Settings.h"
#include "monetisation/ads/mediation/AdConfig.h"

namespace devtools {

bool KelmSettingValidator::IsValid() { return core::Setting<core::SdkSettings>::Instance() != nullptr; }

bool AdConfigMaxValidator::IsValid() { return core::Setting<monetisation::AdConfigMax>::Instance() != nullptr; }

}  // namespace devtools
