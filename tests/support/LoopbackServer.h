#pragma once
// An HTTP server on 127.0.0.1, on a thread of its own, for tests that talk to a real server. The test adds its
// routes to `routes` and then calls Start. A route that should stay silent waits in HoldUntilClosing, which lets go
// when the server shuts down, so the test's end never waits on an unanswered request.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() { Stop(); }

  // Binds a free port and serves until Stop. With `oneRequestPerConnection`, shutting down never waits on a
  // connection a client keeps open.
  void Start(bool oneRequestPerConnection = false) {
    if (oneRequestPerConnection) routes.set_keep_alive_max_count(1);
    _port = routes.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { routes.listen_after_bind(); });
    while (!routes.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Releases the held routes and stops serving; the port then refuses connections.
  void Stop() {
    {
      const std::lock_guard lock(_mutex);
      _closing = true;
    }
    _released.notify_all();
    routes.stop();
    if (_thread.joinable()) _thread.join();
  }
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
  }
  // For a route's handler: waits until the server shuts down, at most `limit`.
  void HoldUntilClosing(std::chrono::seconds limit) {
    std::unique_lock lock(_mutex);
    _released.wait_for(lock, limit, [&] { return _closing; });
  }

  httplib::Server routes;

 private:
  std::thread _thread;
  int _port = 0;
  std::mutex _mutex;
  std::condition_variable _released;
  bool _closing = false;
};

}  // namespace testing_support
