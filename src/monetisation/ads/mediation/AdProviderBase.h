#pragma once
// The base of every per-format ad object: it runs the format's opportunity cycle. An opportunity is the tracked
// chance to show an ad of one format; it opens when the object starts and after each display or failed display,
// and is marked served the first time an ad of the format is ready.
#include "monetisation/ads/AdTypes.h"

namespace monetisation {

class AdProviderBase {
 public:
  virtual ~AdProviderBase() = default;

  virtual EAdFormat Format() const = 0;
  // Whether an ad of the format is ready now.
  virtual bool IsOpportunitySuccess() = 0;

  // Opens a new opportunity of the format, served at once when an ad is already ready.
  virtual void StartOpportunity();
  virtual void CheckOpportunitySuccess();
  // An ad of the format finished loading; the record is not read.
  virtual void OpportunitySuccess(const data::AdInfo* info);
  // An ad of the format was displayed: a new opportunity opens.
  virtual void OpportunityShowSuccess(const data::AdInfo* info);
  // A display failed: tracked with the error's texts and a new opportunity opens. Without an error, nothing.
  virtual void OpportunityShowFail(const data::AdErrorInfo* error);
};

}  // namespace monetisation
