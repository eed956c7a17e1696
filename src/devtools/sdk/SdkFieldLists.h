/*
 * Gives the object dumps their named values, with one FieldList specialisation for each ad-layer
 * type, chosen at compile time. The settings and unit lists read a known type directly, while the
 * provider and service lists receive an interface and look for the concrete class behind it at run
 * time. The service list passes on its provider, and the provider list passes on its units, so a
 * dump can follow the chain from one starting object.
 */
#pragma once
// What the SDK debugger's object dumps show of the ad layer's objects: the ad service, the mode behind it, its
// units and its settings. Names are the members' own. Read where the debugger draws; nothing here changes state.
#include <string>

#include "devtools/reflection/ClassUtility.h"
#include "devtools/sdk/PanelAdMaxDebugger.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/bidfloor/AdMaxBidfloorSuper.h"
#include "monetisation/ads/bidfloor/BidfloorConfig.h"
#include "monetisation/ads/defaultmode/AdMaxDefault.h"
#include "monetisation/ads/mediation/AdConfig.h"
#include "monetisation/ads/mediation/MaxMaster.h"
#include "monetisation/ads/units/AdUnit.h"

namespace devtools {

template <>
struct FieldList<monetisation::AdUnitData> {
  static void Visit(const monetisation::AdUnitData& data, FieldSink& fields) {
    fields.Add("interstitialId", data.interstitialId);
    fields.Add("rewardedVideoId", data.rewardedVideoId);
    fields.Add("bannerId", data.bannerId);
    fields.Add("aoaId", data.aoaId);
  }
};

template <>
struct FieldList<monetisation::AdConfigMax> {
  static void Visit(const monetisation::AdConfigMax& config, FieldSink& fields) {
    fields.Add("fallbackAndroid", config.fallbackAndroid);
    fields.Add("fallbackIos", config.fallbackIos);
  }
};

template <>
struct FieldList<monetisation::AdData> {
  static void Visit(const monetisation::AdData& data, FieldSink& fields) {
    fields.Add("DefaultAdUnitData", data.DefaultAdUnitData);
    fields.Add("BidfloorConfig", data.BidfloorConfig);
  }
};

template <>
struct FieldList<monetisation::BFSuperAdUnitConfig> {
  static void Visit(const monetisation::BFSuperAdUnitConfig& config, FieldSink& fields) {
    fields.Add("DefaultId", config.DefaultId);
    fields.Add("BidfloorIds", config.BidfloorIds);
    fields.Add("BidFloorLoadCount", config.BidFloorLoadCount);
    fields.Add("BidFloorAutoRetry", config.BidFloorAutoRetry);
  }
};

template <>
struct FieldList<monetisation::BFSuperConfig> {
  static void Visit(const monetisation::BFSuperConfig& config, FieldSink& fields) {
    fields.Add("Interstitial", config.Interstitial);
    fields.Add("Rewarded", config.Rewarded);
    fields.Add("Banner", config.Banner);
  }
};

template <>
struct FieldList<monetisation::AdUnit> {
  // The labels are the private members' names, but the values come through the public getters, one
  // call each.
  static void Visit(const monetisation::AdUnit& unit, FieldSink& fields) {
    fields.Add("_adId", unit.AdId());
    fields.Add("_identifier", unit.Identifier());
    // The state is passed as its name under the enumeration's type name, so the dump shows a word
    // and not a number.
    fields.Add("_state", DebugValue::Simple("EAdUnitState", std::string(AdUnitVisualizer::StateName(unit.State()))));
    fields.Add("_ecpm", unit.Ecpm());
    fields.Add("_isLoading", unit.IsLoading());
    fields.Add("_bidPrice", unit.BidPrice());
  }
};

// The mode's fullscreen units, as its debugger lists hold them.
template <class Provider>
void AddUnits(Provider& provider, FieldSink& fields) {
  // A template because the two modes are handled as separate classes: it only needs both calls to
  // exist on the type. The provider is taken as non-const since these calls are not const.
  fields.Add("InterstitialIds", provider.InterstitialIds());
  fields.Add("RewardIds", provider.RewardIds());
}

template <>
struct FieldList<monetisation::IAdProvider> {
  static void Visit(const monetisation::IAdProvider& provider, FieldSink& fields) {
    // The lists are read through calls that change nothing but are not marked so.
    auto& live = const_cast<monetisation::IAdProvider&>(provider);
    // The concrete mode decides which fields exist, and a provider of neither class adds none. The
    // second `mode` below is a new variable that hides this one, which is null in that branch.
    if (auto* mode = dynamic_cast<monetisation::AdMaxDefault*>(&live)) {
      fields.Add("ADUnitData", mode->ADUnitData);
      AddUnits(*mode, fields);
      fields.Add("BannerId", mode->BannerId());
      // Asked when the dump is made, so it shows the permission's answer at that moment.
      fields.Add("CanCompare", mode->ComparePermission().CanCompare());
    } else if (auto* mode = dynamic_cast<monetisation::AdMaxBidfloorSuper*>(&live)) {
      fields.Add("Config", mode->Config);
      fields.Add("_initialized", mode->IsInitialized());
      AddUnits(*mode, fields);
    }
  }
};

template <>
struct FieldList<monetisation::IAdService> {
  static void Visit(const monetisation::IAdService& service, FieldSink& fields) {
    // The const is cast away for the same reason as in the provider list; the branches below only
    // read.
    auto& live = const_cast<monetisation::IAdService&>(service);
    if (auto* master = dynamic_cast<monetisation::AdMaxMaster*>(&live)) {
      fields.Add("_config", master->Config());
      // Written by name, like a unit's state.
      fields.Add("_providerType",
                 DebugValue::Simple("EAdProvider", std::string(monetisation::NameOf(master->AdProviderType()))));
      fields.Add("_adData", master->Data());
      fields.Add("_provider", master->Provider());
      fields.Add("_started", master->Started());
    } else if (auto* fixed = dynamic_cast<monetisation::AdServiceMaxDefault*>(&live)) {
      // This service offers only its provider here, under the same label as in the branch above,
      // so the mode is found in the same place for both services.
      fields.Add("_provider", fixed->Provider());
    }
  }
};

}  // namespace devtools
