#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform {

struct HttpClient::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  Callback callback;
  bool aborted = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

size_t Receive(char* data, size_t size, size_t count, void* transfer) {
  static_cast<std::string*>(transfer)->append(data, size * count);
  return size * count;
}

}  // namespace

HttpClient::HttpClient() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& transfer : _running) curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
  _running.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = _nextId++;
  transfer->request = std::move(request);
  transfer->callback = std::move(onDone);
  const HttpRequest& sent = transfer->request;
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    transfer->response.error = "cannot start an HTTP request";
    _delivering.push_back(std::move(transfer));
    return {_delivering.back()->id};
  }
  curl_easy_setopt(easy, CURLOPT_URL, sent.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::lround(std::max(sent.timeoutSeconds, 0.001f) * 1000)));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->response.body);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (sent.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
  } else if (sent.method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, sent.method.c_str());
  }
  if (sent.method == "POST" || !sent.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(sent.body.size()));
  }
  for (const auto& [name, value] : sent.headers) {
    std::string line = name;
    line += ": ";
    line += value;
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

void HttpClient::Finish(Transfer& transfer, int code) {
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = int(status);
    return;
  }
  transfer.response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  transfer.response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(CURLcode(code));
  transfer.response.body.clear();
}

void HttpClient::Poll() {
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
      std::erase_if(client._delivering, [](const std::unique_ptr<Transfer>& t) { return t->aborted; });
      client._polling = false;
    }
  } reset{*this};
  // Callbacks may Send (adding to _running) and Abort (marking an entry here), so walk by index over a list
  // that only grows from the back.
  for (size_t i = 0; i < _delivering.size(); ++i) {
    Transfer& transfer = *_delivering[i];
    if (transfer.aborted) continue;
    transfer.aborted = true;  // delivered: a later Abort has nothing to stop
    if (transfer.callback) transfer.callback(transfer.response);
  }
}

bool HttpClient::Abort(HttpHandle handle) {
  const auto matches = [&](const std::unique_ptr<Transfer>& t) { return t->id == handle.id; };
  if (const auto found = std::find_if(_running.begin(), _running.end(), matches); found != _running.end()) {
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

size_t HttpClient::Pending() const {
  return _running.size() + size_t(std::count_if(_delivering.begin(), _delivering.end(),
                                                [](const std::unique_ptr<Transfer>& t) { return !t->aborted; }));
}

}  // namespace platform
