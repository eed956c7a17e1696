/*
 * Runs the HTTP client against a real server on the loopback address. Send returns a handle, and
 * the reply arrives as a callback while the client is polled, so the tests store the response in
 * an optional and poll until it is set. The callbacks thus run on the test's own thread, and the
 * counters and optionals need no lock. The tests cover replies, transport errors, timeouts,
 * aborts, throwing callbacks, and limits on addresses and body size.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/Http.h"
#include "support/LoopbackServer.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A server on 127.0.0.1 with a route for each case. "/slow" answers only when the server shuts down.
class LoopbackServer : public testing_support::LoopbackServer {
 public:
  // The routes are registered before Start, so no request can meet a half-filled table. "/missing"
  // has no route, which is how the tests get their 404.
  LoopbackServer() {
    routes.Post("/claim", [](const httplib::Request& request, httplib::Response& response) {
      // Echoes the content type and the body joined by a bar, so one comparison covers both.
      response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
    });
    routes.Put("/claim", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("put " + request.body, "text/plain");
    });
    routes.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      HoldUntilClosing(10s);
      response.set_content("late", "text/plain");
    });
    Start();
  }
};

// Polls as a frame loop would until `done` holds, for at most ten seconds.
bool PollUntil(HttpClient& client, const std::function<bool()>& done) {
  // A steady clock keeps the limit right even when the system time is changed.
  for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 10s;) {
    client.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// Polls until the reply has come and hands it back; a reply that never comes fails the test here.
const HttpResponse& Awaited(HttpClient& client, const std::optional<HttpResponse>& reply) {
  // The result is ignored because the optional itself tells whether the reply came. The reference
  // handed back points into the caller's optional, which has to outlive it.
  PollUntil(client, [&] { return reply.has_value(); });
  if (!reply) throw std::runtime_error("no reply within ten seconds");
  return *reply;
}

struct HttpTest : ::testing::Test {
  // Declared before the client and so destroyed after it: the client drops its open requests while
  // the server still exists.
  LoopbackServer server;
  HttpClient client;
};

}  // namespace

TEST_F(HttpTest, PostsBodyAndHeaders) {
  std::optional<HttpResponse> reply;
  // The escaped quote and backslash would come back altered if the body were escaped again on the
  // way.
  const std::string body = R"({"code_id":"A\"B\\C"})";
  const HttpHandle handle = client.Send(
      {.method = "POST", .url = server.Url("/claim"), .headers = {{"Content-Type", "application/json"}}, .body = body},
      [&](const HttpResponse& response) { reply = response; });
  EXPECT_TRUE(handle);
  // The request counts as pending from Send on, before the first Poll. Once the reply has been
  // delivered it no longer counts, and aborting it gives false.
  EXPECT_EQ(client.Pending(), 1u);
  const HttpResponse& got = Awaited(client, reply);
  EXPECT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "application/json|" + body);
  EXPECT_EQ(client.Pending(), 0u);
  EXPECT_FALSE(client.Abort(handle));

  // Another verb, sent from inside a callback.
  std::optional<HttpResponse> second;
  // The outer callback sends while the client is delivering, so the client must cope with a new
  // request at that moment. `second` belongs to the test, so it is still there when the inner
  // callback runs.
  client.Send({.url = server.Url("/missing")}, [&](const HttpResponse&) {
    client.Send({.method = "PUT", .url = server.Url("/claim"), .body = "x"},
                [&](const HttpResponse& response) { second = response; });
  });
  const HttpResponse& put = Awaited(client, second);
  EXPECT_EQ(put.body, "put x");
}

TEST_F(HttpTest, ErrorStatusIsAReplyAndFailuresAreErrors) {
  std::optional<HttpResponse> missing, refused, refusedScheme;
  client.Send({.url = server.Url("/missing")}, [&](const HttpResponse& response) { missing = response; });
  // Port 1 on the loopback address has no listener.
  client.Send({.url = "http://127.0.0.1:1/"}, [&](const HttpResponse& response) { refused = response; });
  client.Send({.url = "file:///etc/passwd"}, [&](const HttpResponse& response) { refusedScheme = response; });
  // The three requests may finish in any order. Waiting for one can deliver the others too, which
  // does no harm because each has its own optional.
  const HttpResponse& notFound = Awaited(client, missing);
  const HttpResponse& noListener = Awaited(client, refused);
  const HttpResponse& badScheme = Awaited(client, refusedScheme);
  EXPECT_EQ(notFound.status, 404);
  // Ok asks for more than an empty error: this 404 has no error text and still is not Ok.
  EXPECT_TRUE(notFound.error.empty());
  EXPECT_FALSE(notFound.Ok());
  for (const HttpResponse& failed : {noListener, badScheme}) {
    EXPECT_EQ(failed.status, 0);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(failed.timedOut);
    EXPECT_FALSE(failed.Ok());
  }
}

TEST_F(HttpTest, TimeOut) {
  std::optional<HttpResponse> reply;
  // 0.2 seconds is far less than the ten for which the route may hold its answer, so the client's
  // own limit ends the request.
  client.Send({.url = server.Url("/slow"), .timeoutSeconds = 0.2f},
              [&](const HttpResponse& response) { reply = response; });
  const HttpResponse& got = Awaited(client, reply);
  EXPECT_TRUE(got.timedOut);
  EXPECT_FALSE(got.error.empty());
  EXPECT_EQ(got.status, 0);
}

TEST_F(HttpTest, AbortedRequestsNeverCallBack) {
  int calls = 0;
  const HttpHandle slow = client.Send({.url = server.Url("/slow")}, [&](const HttpResponse&) { ++calls; });
  // These polls give the transfer a chance to get under way, so that Abort is not tried only on a
  // request that has just been sent.
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_TRUE(client.Abort(slow));
  EXPECT_FALSE(client.Abort(slow));
  EXPECT_EQ(client.Pending(), 0u);

  // Two requests whose callbacks abort each other: whichever is delivered first stops the other, also when both
  // finished within the same Poll.
  int delivered = 0;
  // Both callbacks capture these handles by reference. The first one reads `second` only during
  // polling, by which time it has been assigned.
  HttpHandle first, second;
  first = client.Send({.url = server.Url("/missing")}, [&](const HttpResponse&) {
    ++delivered;
    EXPECT_TRUE(client.Abort(second));
  });
  second = client.Send({.url = server.Url("/missing")}, [&](const HttpResponse&) {
    ++delivered;
    EXPECT_TRUE(client.Abort(first));
  });
  ASSERT_TRUE(PollUntil(client, [&] { return client.Pending() == 0; }));
  // A callback that was merely put off would still arrive in these polls, so the counts are
  // checked after them.
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(calls, 0);

  // Destroying the client drops what is still running, with no callback.
  {
    HttpClient doomed;
    doomed.Send({.url = server.Url("/slow")}, [&](const HttpResponse&) { ++calls; });
    // Polled once so that the client has had a turn at starting the transfer before it is
    // destroyed.
    doomed.Poll();
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, ThrowingCallbackLeavesTheClientUsable) {
  bool thrown = false;
  client.Send({.url = server.Url("/missing")}, [](const HttpResponse&) { throw std::runtime_error("handler"); });
  // The exception leaves through Poll, so the loop polls by hand and catches it there; PollUntil
  // would let it end the test.
  for (int i = 0; i < 10000 && !thrown; ++i) {
    try {
      client.Poll();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(thrown);
  // A request whose callback threw is finished all the same. If it stayed in the list, a later
  // Poll could deliver it again.
  EXPECT_EQ(client.Pending(), 0u);
  std::optional<HttpResponse> reply;
  client.Send({.url = server.Url("/missing")}, [&](const HttpResponse& response) { reply = response; });
  const HttpResponse& got = Awaited(client, reply);
  EXPECT_EQ(got.status, 404);
}

TEST(HttpUrlPolicyTest, SecureOnlyAllowsHttpsOrPlainHttpToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://claims.example.com/redeem", true},
      {"HTTPS://claims.example.com", true},
      {"http://127.0.0.1:8080/claim", true},
      {"http://127.5.6.7/claim", true},
      {"http://localhost:9/claim", true},
      {"http://[::1]:9/claim", true},
      {"http://example.com/claim", false},
      {"http://10.0.0.1/claim", false},
      {"http://127.0.0.1.example.com/claim", false},
      {"http://127.0.0.1@example.com/claim", false},
      {"http://1270.0.0.1/claim", false},
      {"ftp://127.0.0.1/claim", false},
      {"https://", false},
      {"127.0.0.1/claim", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSecureOrLoopbackUrl(c.url), c.allowed) << c.url;
}

TEST_F(HttpTest, SecureOnlyRefusesWithoutConnectingAndLongBodiesFail) {
  std::optional<HttpResponse> refused, tooLong;
  client.Send({.url = "http://example.com/claim", .secureOnly = true},
              [&](const HttpResponse& response) { refused = response; });
  // The route echoes what it is sent, so more than 4000 bytes come back where 1000 are allowed.
  // The part that did arrive must not be handed on as if it were the reply, hence the empty body
  // below.
  client.Send({.method = "POST", .url = server.Url("/claim"), .body = std::string(4000, 'x'), .maxBodyBytes = 1000},
              [&](const HttpResponse& response) { tooLong = response; });
  const HttpResponse& refusal = Awaited(client, refused);
  const HttpResponse& cut = Awaited(client, tooLong);
  EXPECT_FALSE(refusal.Ok());
  EXPECT_EQ(refusal.status, 0);
  EXPECT_FALSE(cut.Ok());
  EXPECT_TRUE(cut.bodyTooLong);
  EXPECT_TRUE(cut.body.empty());
}
