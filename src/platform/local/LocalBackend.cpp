/*
 * Plays the part of a remote backend from a configuration held in memory: remote values, documents
 * with listeners, analytics and an installation id. ParseBackendConfig turns the JSON section into
 * that configuration. Calls that answer put a closure in `_queue`, and Poll runs the closures, so
 * no handler runs inside the call that asked. Remote values pass through three maps: Fetch fills
 * `_fetched`, Activate copies it to `_active`, and GetValue reads `_active` before `_defaults`.
 * Calls and analytics go to two separate logs, either of which may be absent.
 */
#include "platform/local/LocalBackend.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/local/CallLog.h"
#include "platform/local/ServicesConfig.h"

namespace platform::local {
namespace {

using Json = nlohmann::json;

Error Mistyped(std::string_view source, std::string_view path, std::string_view expected) {
  return Error{fmt::format("{}: {} must be {}", source, path, expected)};
}

// Logged texts may come from outside (remote values, document ids): bytes that are not UTF-8 are replaced
// rather than failing the call.
std::string Line(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Remote values are all held as text: a string loses its quotes, while true becomes "true" and 3
// becomes "3".
std::string AsText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Keeps the type of the held value, so a number is logged as a number and not as text.
Json ToJson(const ParameterValue& value) {
  return std::visit([](const auto& held) { return Json(held); }, value);
}

}  // namespace

// A missing key keeps its default, and a null section gives a configuration made wholly of
// defaults. The first value of the wrong type ends the parse with an error that names its path;
// unknown keys are passed over.
Result<BackendConfig> ParseBackendConfig(std::string_view sectionJson, std::string_view source) {
  Json section;
  try {
    section = Json::parse(sectionJson);
  } catch (const Json::parse_error& error) {
    return Error{fmt::format("{}: backend: {}", source, error.what())};
  }
  BackendConfig config;
  if (section.is_null()) return config;
  if (!section.is_object()) return Mistyped(source, "backend", "an object");
  if (auto found = section.find("available"); found != section.end()) {
    if (!found->is_boolean()) return Mistyped(source, "backend.available", "true or false");
    config.available = found->get<bool>();
  }
  if (auto found = section.find("fetch"); found != section.end()) {
    static constexpr std::pair<std::string_view, FetchOutcome> outcomes[] = {
        {"ok", FetchOutcome::Ok}, {"fail", FetchOutcome::Fail}, {"never", FetchOutcome::Never}};
    bool known = false;
    for (const auto& [name, outcome] : outcomes) {
      // A value that is not a string matches no name, so it ends in the same error as an unknown
      // word.
      if (found->is_string() && found->get<std::string>() == name) {
        config.fetch = outcome;
        known = true;
      }
    }
    if (!known) return Mistyped(source, "backend.fetch", "one of \"ok\", \"fail\", \"never\"");
  }
  if (auto found = section.find("remote_config"); found != section.end()) {
    if (!found->is_object()) return Mistyped(source, "backend.remote_config", "an object");
    for (const auto& [key, value] : found->items()) config.remoteConfig[key] = AsText(value);
  }
  if (auto found = section.find("documents"); found != section.end()) {
    if (!found->is_object()) return Mistyped(source, "backend.documents", "an object");
    for (const auto& [collection, documents] : found->items()) {
      // The path grows with the depth, so a bad document "p1" in "players" is reported as
      // backend.documents.players.p1.
      std::string path = fmt::format("backend.documents.{}", collection);
      if (!documents.is_object()) return Mistyped(source, path, "an object of documents");
      for (const auto& [id, document] : documents.items()) {
        if (!document.is_object()) return Mistyped(source, fmt::format("{}.{}", path, id), "an object");
        // Documents are kept as compact JSON text, the form in which snapshots hand them out.
        config.documents[collection][id] = document.dump();
      }
    }
  }
  if (auto found = section.find("installation_id"); found != section.end()) {
    if (!found->is_string()) return Mistyped(source, "backend.installation_id", "a text");
    config.installationId = found->get<std::string>();
  }
  return config;
}

Result<BackendConfig> BackendConfigOf(const ServicesConfig& services) {
  return ParseBackendConfig(services.Section("backend"), services.Source());
}

LocalBackend::LocalBackend(BackendConfig config, const Clock& clock, std::optional<std::filesystem::path> logFolder,
                           size_t logLimitBytes)
    : _config(std::move(config)), _clock(clock), _start(clock.Elapsed()) {
  // Without a folder both logs stay null and the logging methods do nothing. Each log is opened on
  // its own, so one can fail while the other works.
  if (logFolder) {
    // A log that cannot be opened leaves the service working unlogged.
    if (auto calls = CallLog::Open(*logFolder / "backend.jsonl", logLimitBytes)) _calls = std::move(calls.Value());
    if (auto events = CallLog::Open(*logFolder / "analytics.jsonl", logLimitBytes))
      _analytics = std::move(events.Value());
  }
}

// Tells a Poll further up the stack that its object is gone.
LocalBackend::~LocalBackend() { *_alive = false; }

// Answers queued by an answer run in the next round of the same Poll, up to RoundsPerPoll rounds;
// what is left waits for the next call. The limit keeps handlers that always queue more from
// holding the loop forever.
void LocalBackend::Poll() {
  std::shared_ptr<bool> alive = _alive;
  for (int round = 0; round < RoundsPerPoll && !_queue.empty(); ++round) {
    std::vector<std::function<void()>> due;
    // Taking the whole queue into a local list lets answers queue more without disturbing this
    // loop, and keeps the running closure alive if the backend is destroyed.
    due.swap(_queue);
    for (auto& answer : due) {
      answer();
      // The flag is read through the local shared pointer because the members may no longer exist;
      // going on would touch `_queue`.
      if (!*alive) return;  // an answer destroyed the backend
    }
  }
}

void LocalBackend::Queue(std::function<void()> answer) { _queue.push_back(std::move(answer)); }

void LocalBackend::Log(std::string_view call, std::string_view fields) {
  if (!_calls) return;
  // Times count from construction: a clock at 12.5 then and at 14 now logs 1.5.
  double t = TotalSeconds(_clock.Elapsed() - _start);
  Json line = {{"call", call}, {"t", t}};
  // Here `fields` is a whole JSON object with its braces, unlike in ServiceCallLog::Write. A field
  // named "call" or "t" would replace the one set above.
  if (!fields.empty()) line.update(Json::parse(fields));
  _calls->Append(Line(line));
}

void LocalBackend::CheckDependencies(std::function<void(bool)> answer) {
  Log("check_dependencies", Line(Json{{"available", _config.available}}));
  bool available = _config.available;
  Queue([answer = std::move(answer), available] { answer(available); });
}

void LocalBackend::SetDefaults(std::map<std::string, std::string, std::less<>> defaults,
                               std::function<void(bool)> answer) {
  // Logged before the move below, while the map still has its keys. The new defaults replace the
  // old set and are not merged into it.
  Log("set_defaults", Line(Json{{"keys", defaults.size()}}));
  _defaults = std::move(defaults);
  Queue([answer = std::move(answer)] { answer(true); });
}

void LocalBackend::Fetch(std::function<void(bool)> answer) {
  static constexpr std::string_view names[] = {"ok", "fail", "never"};
  // An unavailable backend fails every fetch, even one configured never to answer.
  FetchOutcome outcome = _config.available ? _config.fetch : FetchOutcome::Fail;
  // The names are indexed by the enum's value, so their order must follow that of FetchOutcome.
  Log("fetch", Line(Json{{"outcome", names[int(outcome)]}}));
  // The handler is dropped and never called.
  if (outcome == FetchOutcome::Never) return;
  if (outcome == FetchOutcome::Ok) {
    // GetValue does not see these values until Activate. A failed fetch leaves the earlier ones in
    // place.
    _fetched = _config.remoteConfig;
    _hasFetched = true;
  }
  bool ok = outcome == FetchOutcome::Ok;
  Queue([answer = std::move(answer), ok] { answer(ok); });
}

void LocalBackend::Activate(std::function<void(bool)> answer) {
  // Compared before the copy below, which would make the two equal. A second Activate with no new
  // values therefore answers false.
  bool changed = _hasFetched && _fetched != _active;
  if (_hasFetched) _active = _fetched;
  Log("activate", Line(Json{{"changed", changed}}));
  Queue([answer = std::move(answer), changed] { answer(changed); });
}

// An activated value hides a default of the same name; a key in neither map gives nullopt.
std::optional<std::string> LocalBackend::GetValue(std::string_view key) const {
  if (auto found = _active.find(key); found != _active.end()) return found->second;
  if (auto found = _defaults.find(key); found != _defaults.end()) return found->second;
  return std::nullopt;
}

void LocalBackend::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  if (!_analytics) return;
  Json params = Json::object();
  // A parameter name that appears twice keeps its last value.
  for (const Parameter& parameter : parameters) params[parameter.name] = ToJson(parameter.value);
  double t = TotalSeconds(_clock.Elapsed() - _start);
  _analytics->Append(Line(Json{{"event", name}, {"params", params}, {"t", t}}));
}

void LocalBackend::SetUserProperty(std::string_view name, std::string_view value) {
  if (!_analytics) return;
  double t = TotalSeconds(_clock.Elapsed() - _start);
  _analytics->Append(Line(Json{{"property", name}, {"value", value}, {"t", t}}));
}

void LocalBackend::RecordCrashLog(std::string_view message) { Log("crash_log", Line(Json{{"message", message}})); }

void LocalBackend::RequestInstallationId(std::function<void(std::string)> answer) {
  Log("installation_id");
  Queue([answer = std::move(answer), id = _config.installationId] { answer(id); });
}

// A missing collection or document gives a snapshot with `exists` false and the id still filled
// in.
DocumentSnapshot LocalBackend::Snapshot(std::string_view collection, std::string_view id) const {
  DocumentSnapshot snapshot;
  snapshot.id = std::string(id);
  if (auto found = _config.documents.find(collection); found != _config.documents.end()) {
    if (auto document = found->second.find(id); document != found->second.end()) {
      snapshot.exists = true;
      snapshot.json = document->second;
    }
  }
  return snapshot;
}

// The document's state is captured now, not on delivery, so two changes before a Poll give two
// snapshots, in order. The listener is captured by id because the list may move or lose its
// entries in between.
void LocalBackend::QueueSnapshot(const Listener& listener) {
  uint64_t id = listener.id;
  Queue([this, id, snapshot = Snapshot(listener.collection, listener.document)] {
    // The listener may have stopped since the change was queued; look it up again.
    for (const Listener& live : _listeners)
      if (live.id == id) {
        // The handler is copied because it may stop this listener or add another, which would
        // destroy or move the stored function while it runs. Returning straight after keeps the
        // loop off a changed list.
        auto handler = live.snapshot;
        handler(snapshot);
        return;
      }
  });
}

uint64_t LocalBackend::ListenDocument(std::string_view collection, std::string_view id,
                                      std::function<void(const DocumentSnapshot&)> snapshot,
                                      std::function<void(std::string_view)> ended) {
  uint64_t listener = _nextListener++;
  Log("listen_document", Line(Json{{"collection", collection}, {"id", id}}));
  // No listener is kept here, but the caller still gets an id; passing it to StopListening finds
  // nothing and does nothing.
  if (!_config.available) {
    if (ended) Queue([ended = std::move(ended)] { ended("Faulted"); });
    return listener;
  }
  _listeners.push_back({listener, std::string(collection), std::string(id), std::move(snapshot), std::move(ended)});
  // The first snapshot is queued at once, so a listener hears the present state even if nothing
  // changes or the document does not exist.
  QueueSnapshot(_listeners.back());
  return listener;
}

void LocalBackend::StopListening(uint64_t listener) {
  for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
    if (it->id != listener) continue;
    Log("stop_listening", Line(Json{{"collection", it->collection}, {"id", it->document}}));
    // The handler moves into the queue because the listener is erased next. Snapshots still queued
    // for this listener find no match and are dropped, while "Canceled" is delivered.
    if (it->ended) Queue([ended = std::move(it->ended)] { ended("Canceled"); });
    _listeners.erase(it);
    return;
  }
}

// A nullopt deletes the document; deleting one that is not there still notifies its listeners.
void LocalBackend::SetDocument(std::string_view collection, std::string_view id, std::optional<std::string> json) {
  Log("set_document", Line(Json{{"collection", collection}, {"id", id}, {"deleted", !json}}));
  auto& documents = _config.documents[std::string(collection)];
  if (json) {
    documents[std::string(id)] = *json;
  } else if (auto found = documents.find(id); found != documents.end()) {
    documents.erase(found);
  }
  // The change is already stored, so the snapshots show the new state. QueueSnapshot runs no
  // handler, so the list cannot change during this loop.
  for (const Listener& listener : _listeners)
    if (listener.collection == collection && listener.document == id) QueueSnapshot(listener);
}

}  // namespace platform::local
