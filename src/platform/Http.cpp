/*
 * Runs HTTP requests without blocking, on one curl multi handle driven by Poll. Send puts a
 * transfer in _running, or straight into _delivering with an error if it cannot start; Poll
 * advances the running ones, moves the finished ones to _delivering and then calls the callbacks.
 * Callbacks are therefore run from Poll and not from Send, even for a refused request. The aborted
 * flag marks entries of _delivering that are already delivered or cancelled, and they are erased
 * when Poll ends.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace platform {

// Stays at one heap address for its whole life, because curl keeps pointers to it, to its error
// buffer and to its request body. Moving the owning pointer between the lists does not disturb
// them.
struct HttpClient::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  Callback callback;
  bool aborted = false;
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle is freed before the header list it still refers to. A null list is accepted.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

// Returning less than given makes curl fail the transfer with a write error.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpClient::Transfer*>(user);
  const size_t bytes = size * count;
  const size_t limit = transfer->request.maxBodyBytes;
  // With a limit of 100 and 90 bytes held, 10 more are accepted and 11 are refused. A limit of 0
  // means none.
  if (limit != 0 && transfer->response.body.size() + bytes > limit) {
    // Lets Finish tell this case from other write errors.
    transfer->overLimit = true;
    return 0;
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

// Ignores case in text only; lower must already be in lower case. The cast matters because tolower
// is undefined for negative char values.
bool EqualsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  if (EqualsLower(host, "localhost") || host == "[::1]") return true;
  // A dotted IPv4 address of four numbers 0..255 whose first is 127.
  int parts = 0;
  size_t at = 0;
  int first = -1;
  // The bound includes the end, so a trailing dot yields an empty part and is refused:
  // "127.0.0.1." fails, as does the short form "127.1", which has only two parts.
  while (at <= host.size()) {
    size_t dot = host.find('.', at);
    std::string_view part = host.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    // Three digits at most keep value below 1000, so it cannot overflow.
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return false;
    if (first < 0) first = value;
    ++parts;
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  return parts == 4 && first == 127;
}

}  // namespace

bool IsSecureOrLoopbackUrl(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  const std::string_view name = url.substr(0, scheme);
  if (EqualsLower(name, "https")) return url.size() > scheme + 3;
  if (!EqualsLower(name, "http")) return false;
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // User information would let "http://127.0.0.1@elsewhere" pass as loopback.
  if (rest.find('@') != std::string_view::npos) return false;
  std::string_view host = rest;
  if (host.starts_with('[')) {
    // An IPv6 host contains colons, so it is cut at its bracket rather than at a port colon.
    // Without a closing bracket the host becomes empty and is refused.
    host = host.substr(0, host.find(']') == std::string_view::npos ? 0 : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return IsLoopbackHost(host);
}

HttpClient::HttpClient() {
  static std::once_flag initialised;
  // curl's global set-up is shared by the process, so it runs once however many clients are made.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Each easy handle must leave the multi handle before it is freed, and the multi handle is
  // cleaned up last. Unfinished requests end without their callbacks being called.
  for (auto& transfer : _running) curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
  _running.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// Returns a handle even when the request cannot start; the error then reaches the callback through
// Poll, and Abort can still cancel it before that.
HttpHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = _nextId++;
  transfer->request = std::move(request);
  transfer->callback = std::move(onDone);
  const HttpRequest& sent = transfer->request;
  if (sent.secureOnly && !IsSecureOrLoopbackUrl(sent.url)) {
    transfer->response.error = "refused: only https, or plain http to this machine, may be used";
    _delivering.push_back(std::move(transfer));
    // The local pointer is empty after the move, so the id is read from the list.
    return {_delivering.back()->id};
  }
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    transfer->response.error = "cannot start an HTTP request";
    _delivering.push_back(std::move(transfer));
    return {_delivering.back()->id};
  }
  curl_easy_setopt(easy, CURLOPT_URL, sent.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The URL check covers only the address given here, so a redirect is not followed; it arrives as
  // an ordinary reply with its 3xx status.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // curl reads 0 as no time limit, so the wait is at least 1 ms; 2.5 seconds becomes 2500.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::lround(std::max(sent.timeoutSeconds, 0.001f) * 1000)));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (sent.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
  } else if (sent.method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, sent.method.c_str());
  }
  if (sent.method == "POST" || !sent.body.empty()) {
    // curl does not copy this body, so it must stay unchanged in the transfer until the end. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(sent.body.size()));
  }
  for (const auto& [name, value] : sent.headers) {
    std::string line = name;
    line += ": ";
    line += value;
    // The list copies the line, so the local string may go.
    transfer->headers = curl_slist_append(transfer->headers, line.c_str());
  }
  // Send bodies at once instead of first asking the server whether it wants them.
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
    transfer->response.error = "cannot start an HTTP request";
    _delivering.push_back(std::move(transfer));
    return {_delivering.back()->id};
  }
  _running.push_back(std::move(transfer));
  return {_running.back()->id};
}

// An HTTP error such as 404 still counts as a completed transfer: it sets status and leaves error
// alone. Only a transfer that curl itself failed gets an error, and its partial body is dropped.
void HttpClient::Finish(Transfer& transfer, int code) {
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = int(status);
    return;
  }
  transfer.response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  transfer.response.bodyTooLong = transfer.overLimit;
  // The limit comes first, since curl would report it as a mere write error; curl's detailed text
  // is preferred to its general one when there is any.
  transfer.response.error = transfer.overLimit      ? "the reply's body is too long"
                            : transfer.errorText[0] ? transfer.errorText
                                                    : curl_easy_strerror(CURLcode(code));
  transfer.response.body.clear();
}

void HttpClient::Poll() {
  // A callback that calls Poll gets nothing done here, so the delivery loop is never entered
  // twice.
  if (_polling) return;
  _polling = true;
  CURLM* multi = static_cast<CURLM*>(_multi);
  if (!_running.empty()) {
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* done = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
      // Read before the handle is removed, because removal makes the message invalid.
      const int code = message->data.result;
      curl_multi_remove_handle(multi, message->easy_handle);
      Finish(*done, code);
      const auto found = std::find_if(_running.begin(), _running.end(), [&](auto& t) { return t.get() == done; });
      _delivering.push_back(std::move(*found));
      _running.erase(found);
    }
  }
  // A callback that throws leaves the client ready for the next Poll: what it had delivered is dropped, the
  // rest waits for the next Poll.
  struct Reset {
    HttpClient& client;
    ~Reset() {
      // Entries not yet delivered are kept, which matters when a callback throws halfway through
      // the list.
      std::erase_if(client._delivering, [](const std::unique_ptr<Transfer>& t) { return t->aborted; });
      client._polling = false;
    }
  } reset{*this};
  // Callbacks may Send (adding to _running) and Abort (marking an entry here), so walk by index over a list
  // that only grows from the back.
  for (size_t i = 0; i < _delivering.size(); ++i) {
    // This reference survives a Send from the callback: the list may reallocate, but it holds
    // pointers and the transfer itself stays put.
    Transfer& transfer = *_delivering[i];
    if (transfer.aborted) continue;
    transfer.aborted = true;  // delivered: a later Abort has nothing to stop
    if (transfer.callback) transfer.callback(transfer.response);
  }
}

// Returns true only if the callback had not yet begun and now will not be called; an unknown,
// repeated or already delivered handle gives false.
bool HttpClient::Abort(HttpHandle handle) {
  const auto matches = [&](const std::unique_ptr<Transfer>& t) { return t->id == handle.id; };
  if (const auto found = std::find_if(_running.begin(), _running.end(), matches); found != _running.end()) {
    // Detached first, since erasing the entry frees its easy handle.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), (*found)->easy);
    _running.erase(found);
    return true;
  }
  if (const auto found = std::find_if(_delivering.begin(), _delivering.end(), matches);
      found != _delivering.end() && !(*found)->aborted) {
    (*found)->aborted = true;
    return true;
  }
  return false;
}

// Counts the requests whose callback is still to come, including refused ones waiting for Poll.
// During a callback its own request is no longer counted.
size_t HttpClient::Pending() const {
  return _running.size() + size_t(std::count_if(_delivering.begin(), _delivering.end(),
                                                [](const std::unique_ptr<Transfer>& t) { return !t->aborted; }));
}

}  // namespace platform
