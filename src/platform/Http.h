#pragma once
// Asynchronous HTTP(S). Requests run in the background while the game goes on; Poll, called once a frame on
// the main thread, moves them along and calls each finished request's callback on that thread. Nothing blocks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
  std::string method = "GET";  // "GET", "POST", or any other verb
  std::string url = {};        // http or https only
  std::vector<std::pair<std::string, std::string>> headers = {};
  std::string body = {};      // sent when not empty, and always for POST
  float timeoutSeconds = 30;  // the whole request, connection included
  // Refuses, without connecting, any address but https (its certificate verified) or plain http to a loopback
  // address (127.0.0.0/8, [::1], localhost); redirects are never followed. For requests whose reply grants goods.
  bool secureOnly = false;
  // The most bytes of body kept; a longer reply fails as an error. 0: no limit.
  size_t maxBodyBytes = 0;
};

// Whether url is https, or plain http whose host is a loopback address.
bool IsSecureOrLoopbackUrl(std::string_view url);

struct HttpResponse {
  int status = 0;     // the reply's HTTP status; 0 when no reply came
  std::string body;   // the reply's body
  std::string error;  // why no reply came (no connection, time-out); empty when one came
  bool timedOut = false;
  bool bodyTooLong = false;  // the body passed the request's maxBodyBytes, and the request failed
  // A reply came with a success status.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Names one request. A default handle names none.
struct HttpHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const HttpHandle&) const = default;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  // Aborts every request still running; their callbacks are not called.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request. `onDone` is called once, from a later Poll, with the outcome (an HTTP error status is a
  // reply, not an error), unless the request is aborted first.
  HttpHandle Send(HttpRequest request, Callback onDone);
  // Moves the requests along and calls the callbacks of those that finished. Callbacks may Send and Abort, but
  // must not destroy the client.
  // Main thread only; calls from inside a callback do nothing.
  void Poll();
  // Stops a request; its callback will not be called, even when it finished within the current Poll. Returns
  // whether the request was still waiting for its callback.
  bool Abort(HttpHandle handle);
  // Requests whose callbacks have not yet been called.
  size_t Pending() const;

  // One request in flight; known only to the client's source.
  struct Transfer;

 private:
  void Finish(Transfer& transfer, int code);

  void* _multi;
  uint64_t _nextId = 1;
  std::vector<std::unique_ptr<Transfer>> _running;
  std::vector<std::unique_ptr<Transfer>> _delivering;
  bool _polling = false;
};

}  // namespace platform
