/*
 * Answers both review steps from configured error names, running the callback before the call
 * returns. A successful request hands out a flow number that the launch then needs. Each step
 * counts and logs itself before its callback runs.
 */
#include "platform/ReviewPrompt.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include "platform/local/CallLog.h"

namespace platform {

// An empty error is logged as null, and invalid UTF-8 is replaced because dump would otherwise
// throw.
void LocalReviewPrompt::Record(const char* call, const std::string& error) {
  if (!_log) return;
  nlohmann::json line{{"call", call},
                      {"t", std::chrono::duration<double>(_clock.Elapsed()).count()},
                      {"error", error.empty() ? nlohmann::json(nullptr) : nlohmann::json(error)}};
  _log->Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalReviewPrompt::RequestReviewFlow(RequestDone done) {
  ++_requests;
  Record("request_review_flow", _options.requestError);
  ReviewInfo info;
  // Numbering starts at 1, so a failed request leaves flow at 0, which LaunchReviewFlow answers
  // with invalid_request.
  if (_options.requestError.empty()) info.flow = _nextFlow++;
  if (done) done(_options.requestError, info);
}

void LocalReviewPrompt::LaunchReviewFlow(ReviewInfo info, LaunchDone done) {
  ++_launches;
  const std::string error = info.flow == 0 ? std::string("invalid_request") : _options.launchError;
  Record("launch_review_flow", error);
  if (done) done(error);
}

LocalReviewOptions ReviewOptionsOf(const std::string& sectionJson) {
  LocalReviewOptions options;
  auto section = nlohmann::json::parse(sectionJson, nullptr, false);
  if (!section.is_object()) return options;
  // A missing entry, a non-string or "ok" leaves the error empty, which means success.
  auto read = [&](const char* name, std::string& error) {
    auto found = section.find(name);
    if (found != section.end() && found->is_string() && found->get<std::string>() != "ok")
      error = found->get<std::string>();
  };
  read("request", options.requestError);
  read("launch", options.launchError);
  return options;
}

}  // namespace platform
