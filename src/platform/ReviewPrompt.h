#pragma once
// The store's in-app review prompt, in two steps as the stores offer it: ask for a review flow, then launch the
// flow with what the request returned. Each step answers once through its callback with an error name, empty
// when the step succeeded. On a desktop there is no store: LocalReviewPrompt stands in for it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Clock.h"

namespace platform {

namespace local {
class CallLog;
}

// What a successful request hands to the launch.
struct ReviewInfo {
  uint64_t flow = 0;
};

class ReviewPrompt {
 public:
  using RequestDone = std::function<void(const std::string& error, ReviewInfo info)>;
  using LaunchDone = std::function<void(const std::string& error)>;
  virtual ~ReviewPrompt() = default;
  virtual void RequestReviewFlow(RequestDone done) = 0;
  virtual void LaunchReviewFlow(ReviewInfo info, LaunchDone done) = 0;
};

// How the stand-in answers each step; an empty error succeeds.
struct LocalReviewOptions {
  std::string requestError;
  std::string launchError;
};

// Answers at once, as told, and writes a line for each call to the call log ({"call":..., "t":..., "error":...}).
class LocalReviewPrompt final : public ReviewPrompt {
 public:
  // `clock` and `log` (may be null) must outlive the prompt.
  LocalReviewPrompt(LocalReviewOptions options, const Clock& clock, local::CallLog* log)
      : _options(std::move(options)), _clock(clock), _log(log) {}
  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(ReviewInfo info, LaunchDone done) override;
  void SetOptions(LocalReviewOptions options) { _options = std::move(options); }
  int Requests() const { return _requests; }
  int Launches() const { return _launches; }

 private:
  void Record(const char* call, const std::string& error);
  LocalReviewOptions _options;
  const Clock& _clock;
  local::CallLog* _log;
  uint64_t _nextFlow = 1;
  int _requests = 0;
  int _launches = 0;
};

// services.json's "review" section, {"request": "ok" | an error name, "launch": "ok" | an error name}.
LocalReviewOptions ReviewOptionsOf(const std::string& sectionJson);

}  // namespace platform
