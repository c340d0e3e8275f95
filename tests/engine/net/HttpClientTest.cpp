/*
 * Runs the HTTP client against a local server and checks results, redirects, headers, time limits,
 * body caps, progress and callbacks. Send hands back a transfer at once; the work and the
 * callbacks happen in later Poll calls, which the tests make themselves or, for the shared client,
 * leave to the engine loop. Transport outcomes and HTTP status are kept apart: a 404 is a
 * completed transfer, while a time-out or refusal has a result of its own. Tests of limits use
 * short bounds so that a silent server ends them quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "tests/support/LocalHttpServer.h"

using namespace Engine;
using Result = HttpResponse::Result;

namespace {
// Polls until the transfer ends; waits on the sockets between polls, never sleeps.
bool PollUntilDone(HttpClient& client, const HttpTransfer& t, double maxSeconds = 20) {
  // The deadline turns a transfer that never ends into a failed expectation instead of a stuck
  // test run.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!t.IsDone() && std::chrono::steady_clock::now() < deadline) client.Poll(20);
  // Asks once more, because the loop can also end by running out of time.
  return t.IsDone();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Sends one request and drives the client until it ends, so tests can treat it as a blocking
  // call.
  HttpResponse Fetch(HttpRequest r) {
    auto t = client.Send(std::move(r));
    EXPECT_TRUE(PollUntilDone(client, *t));
    return t->Response();
  }
  HttpResponse Get(const std::string& path) {
    HttpRequest r;
    r.url = server.Url(path);
    return Fetch(r);
  }
  // Declared before the client, so the client is destroyed first and lets go of its connections
  // before the server shuts down.
  TestSupport::LocalHttpServer server;
  HttpClient client;
};
}  // namespace

TEST_F(HttpClientTest, StatusCodesBodiesAndHeaders) {
  struct Case {
    const char* path;
    long status;
    std::string body;
  } cases[] = {{"/ok", 200, "hello"},
               {"/missing", 404, "nope"},
               {"/fail", 500, "broken"},
               {"/bom", 200, "\xEF\xBB\xBF{\"a\":1}"}};
  for (const auto& c : cases) {
    HttpResponse r = Get(c.path);
    // Error statuses complete too: 404 and 500 still carry their body, and only IsHttpError, true
    // from 400 up, sets them apart.
    EXPECT_EQ(r.result, Result::Completed) << c.path << " " << r.error;
    EXPECT_EQ(r.statusCode, c.status) << c.path;
    // The body is compared byte for byte, so the byte order mark must survive: its three bytes
    // plus seven of JSON make ten received.
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.bytesReceived, c.body.size()) << c.path;
    EXPECT_EQ(r.IsHttpError(), c.status >= 400) << c.path;
  }
  HttpResponse ok = Get("/ok");
  // Header names are looked up without regard to case; a later test finds the same header as
  // "X-Server".
  EXPECT_EQ(ok.Header("x-server"), "zel");
  EXPECT_EQ(ok.Header("Content-Type"), "text/plain");
  EXPECT_TRUE(ok.error.empty());
}

// The scheme rule applies to the first URL and to each redirect target, so "/to-file" ends as
// refused although the request itself was plain HTTP. A redirect loop stays within allowed schemes
// and ends as a network error.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAlsoForRedirects) {
  struct Case {
    std::string url;
    Result result;
  } cases[] = {
      {"file:///etc/passwd", Result::Refused},     {"ftp://127.0.0.1/x", Result::Refused},
      {"127.0.0.1/ok", Result::Refused},           {"", Result::Refused},
      {server.Url("/to-file"), Result::Refused},   {server.Url("/to-ftp"), Result::Refused},
      {server.Url("/loop"), Result::NetworkError},
  };
  for (const auto& c : cases) {
    HttpRequest r;
    r.url = c.url;
    HttpResponse resp = Fetch(r);
    EXPECT_EQ(resp.result, c.result) << c.url << " " << HttpResponse::ResultName(resp.result);
    EXPECT_FALSE(resp.error.empty()) << c.url;
    // "root:" would appear if the password file had been read and returned.
    EXPECT_EQ(resp.body.find("root:"), std::string::npos) << c.url;
  }
  HttpResponse followed = Get("/to-ok");
  EXPECT_EQ(followed.result, Result::Completed);
  EXPECT_EQ(followed.statusCode, 200);
  EXPECT_EQ(followed.body, "hello");
  // After a redirect, the response names the address that finally answered and carries that
  // answer's headers.
  EXPECT_EQ(followed.effectiveUrl, server.Url("/ok"));
  EXPECT_EQ(followed.Header("X-Server"), "zel");

  HttpRequest noFollow;
  noFollow.url = server.Url("/to-ok");
  // With following off, the 302 itself is the answer and the caller can read its Location header.
  noFollow.followRedirects = false;
  HttpResponse redirect = Fetch(noFollow);
  EXPECT_EQ(redirect.statusCode, 302);
  EXPECT_EQ(redirect.Header("Location"), "/ok");
}

TEST_F(HttpClientTest, PostBodiesAndRequestHeaders) {
  HttpRequest post;
  post.method = HttpRequest::Method::Post;
  post.url = server.Url("/echo");
  post.body = R"({"level":3})";
  post.headers = {{"Content-Type", "application/json"}, {"X-Test", "one two"}};
  // The server answers with method, body and selected headers, split by bars. Finding the prefix
  // at position 0 checks the method and the body together.
  const std::string echoed = Fetch(post).body;
  EXPECT_EQ(echoed.rfind(R"(POST|{"level":3}|)", 0), 0u) << echoed;
  EXPECT_NE(echoed.find("Content-Type=application/json;"), std::string::npos) << echoed;
  EXPECT_NE(echoed.find("X-Test=one two;"), std::string::npos) << echoed;

  // An empty body is still a POST.
  post.body.clear();
  post.headers = {{"Content-Type", "application/json"}};
  const std::string empty = Fetch(post).body;
  EXPECT_EQ(empty.rfind("POST||", 0), 0u) << empty;
  // Headers that were not sent are echoed with an empty value, so this also shows that X-Test from
  // the previous request did not linger.
  EXPECT_NE(empty.find("Content-Type=application/json;X-Extra=;X-Test=;"), std::string::npos);

  HttpResponse get = Get("/echo");
  EXPECT_EQ(get.body.rfind("GET||", 0), 0u) << get.body;
  EXPECT_NE(get.body.find("Content-Type=;"), std::string::npos) << get.body;

  // A header that would smuggle a second one in is refused before anything is sent.
  for (auto header : std::vector<std::pair<std::string, std::string>>{
           {"X-Test", "a\r\nX-Injected: 1"}, {"Bad Name", "x"}, {"", "x"}, {"A:B", "x"}}) {
    HttpRequest bad;
    bad.url = server.Url("/echo");
    bad.headers = {header};
    // Besides the line break in a value, names that are empty or contain a space or a colon are
    // refused. Refusal arrives as an ordinary result, so callers need no separate error path.
    EXPECT_EQ(Fetch(bad).result, Result::Refused) << header.first;
  }
}

TEST_F(HttpClientTest, TimeOutAndRefusedConnection) {
  HttpRequest never;
  never.url = server.Url("/silent");
  // Long enough for the connection to be made, so it is the missing answer that runs out the time.
  never.timeoutSeconds = 0.2;
  HttpResponse timedOut = Fetch(never);
  EXPECT_EQ(timedOut.result, Result::TimedOut) << timedOut.error;
  // Status 0 means that no HTTP answer arrived.
  EXPECT_EQ(timedOut.statusCode, 0);

  HttpRequest closed;
  closed.url =
      "http://127.0.0.1:" + std::to_string(TestSupport::LocalHttpServer::ClosedPort()) + "/ok";
  HttpResponse refused = Fetch(closed);
  // A connection that fails outright is told apart from one that runs out of time.
  EXPECT_EQ(refused.result, Result::NetworkError);
  EXPECT_EQ(refused.statusCode, 0);
  EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientTest, BodyCapHoldsWithAndWithoutALength) {
  // The default cap is 32 shifted by 20 bits, or 33,554,432 bytes.
  EXPECT_EQ(HttpRequest{}.maxBodyBytes, size_t{32} << 20);
  // A chunked answer announces no total length, so the cap has to be enforced while data arrives
  // as well as against a stated size.
  for (const char* path : {"/big-chunked", "/big-sized"}) {
    HttpRequest r;
    r.url = server.Url(path);
    r.maxBodyBytes = 100 * 1024;
    HttpResponse capped = Fetch(r);
    EXPECT_EQ(capped.result, Result::TooLarge) << path << " " << capped.error;
    // What was received before the cap is dropped, so a truncated body cannot be mistaken for a
    // whole one.
    EXPECT_TRUE(capped.body.empty()) << path;
    EXPECT_LE(capped.bytesReceived, r.maxBodyBytes) << path;
  }
  // The same path under the default cap delivers its full 1,048,576 bytes, so the failure above
  // came from the 102,400-byte limit.
  HttpResponse whole = Get("/big-sized");
  EXPECT_EQ(whole.result, Result::Completed);
  EXPECT_EQ(whole.body.size(), size_t{1} << 20);
}

TEST_F(HttpClientTest, ProgressOfASlowAnswer) {
  std::vector<float> seen;
  bool done = false;
  HttpRequest r;
  r.url = server.Url("/slow");
  auto t = client.Send(
      r, [&](const HttpResponse& resp) { done = resp.result == Result::Completed; },
      [&](float p) { seen.push_back(p); });
  // Nothing has been polled yet, so progress is still zero.
  EXPECT_EQ(t->DownloadProgress(), 0.0f);
  ASSERT_TRUE(PollUntilDone(client, *t));
  EXPECT_TRUE(done);
  EXPECT_EQ(t->Response().body, std::string(100, 'a') + std::string(100, 'b') +
                                    std::string(100, 'c') + std::string(100, 'd'));
  ASSERT_FALSE(seen.empty());
  // The last report has to be exactly 1, so a progress bar ends full.
  EXPECT_EQ(seen.back(), 1.0f);
  bool between = false;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i > 0) {
      // Progress may repeat a value but must not go backwards.
      EXPECT_GE(seen[i], seen[i - 1]);
    }
    // At least one report must lie strictly between 0 and 1; a jump from start to finish would not
    // count as progress.
    between = between || (seen[i] > 0 && seen[i] < 1);
  }
  EXPECT_TRUE(between) << "no progress reported before the end";
  EXPECT_EQ(t->DownloadProgress(), 1.0f);
}

TEST_F(HttpClientTest, NoNetworkFailsAtTheNextPollNotInsideSend) {
  // Reachability is application-wide, so it is put back right after the poll that needs it.
  Application::SetInternetReachability(Application::NetworkReachability::NotReachable);
  int calls = 0;
  HttpRequest r;
  r.url = server.Url("/ok");
  auto t = client.Send(r, [&](const HttpResponse& resp) {
    ++calls;
    EXPECT_EQ(resp.result, Result::NotReachable);
  });
  // The callback must not run inside Send, because the caller does not hold the transfer yet. The
  // failure waits for the next Poll.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->IsDone());
  client.Poll();
  Application::SetInternetReachability(Application::NetworkReachability::ViaLocalArea);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->IsDone());
  // A second poll shows that a finished transfer does not report again.
  client.Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CancelledTransfersNeverCallBackAndCallbacksMayFailOrSend) {
  int neverCalls = 0;
  HttpRequest never;
  never.url = server.Url("/silent");
  auto hanging = client.Send(never, [&](const HttpResponse&) { ++neverCalls; });
  // Gets the request under way, so the abort hits a running transfer and not merely a queued one.
  client.Poll(20);
  hanging->Abort();
  EXPECT_TRUE(hanging->IsDone());
  EXPECT_EQ(hanging->Response().result, Result::Cancelled);
  // Abort takes effect at once, without another poll.
  EXPECT_EQ(client.ActiveCount(), 0u);

  // A throwing callback is logged; a callback may start the next request.
  std::vector<std::string> errors;
  const uint64_t cb = Log::AddCallback([&](LogLevel l, const std::string& m, const std::string&) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  std::shared_ptr<HttpTransfer> second;
  std::string secondBody;
  HttpRequest first;
  first.url = server.Url("/ok");
  // The returned transfer is dropped here, yet the request still runs: the client keeps it going.
  // Its exception must not reach Poll's caller or keep the next transfer's callback from running.
  client.Send(first, [](const HttpResponse&) { throw std::runtime_error("boom"); });
  auto chained = client.Send(first, [&](const HttpResponse&) {
    HttpRequest next;
    next.url = server.Url("/missing");
    // Sent from inside a callback, while the client is still in Poll.
    second = client.Send(next, [&](const HttpResponse& r) { secondBody = r.body; });
  });
  ASSERT_TRUE(PollUntilDone(client, *chained));
  // Stays null if the chained callback never ran, so this has to be checked before it is
  // dereferenced.
  ASSERT_TRUE(second);
  ASSERT_TRUE(PollUntilDone(client, *second));
  // One more poll gives a late callback from the aborted transfer the chance to show itself.
  client.Poll();
  Log::RemoveCallback(cb);
  EXPECT_EQ(secondBody, "nope");
  EXPECT_EQ(neverCalls, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// No Poll is called here: once installed, the shared client is driven by the loop's frames, and
// its callback must arrive on the thread that runs them.
TEST(HttpClientMainLoopTest, PolledEachFrameWithCallbacksOnTheMainThread) {
  TestSupport::LocalHttpServer server;
  EngineLoop::Get().Reset();
  HttpClient::Install();
  const auto mainThread = std::this_thread::get_id();
  bool onMain = false;
  long status = 0;
  HttpRequest r;
  r.url = server.Url("/ok");
  // The shared client lives on; a kept-alive connection would hold the server's shutdown.
  r.headers = {{"Connection", "close"}};
  auto t = HttpClient::Main().Send(r, [&](const HttpResponse& resp) {
    onMain = std::this_thread::get_id() == mainThread;
    status = resp.statusCode;
  });
  // Virtual-clock frames are cheap; the loopback answer comes within a few thousand of them.
  EXPECT_TRUE(EngineLoop::Get().RunUntil([&] { return t->IsDone(); }, 5'000'000));
  // Detaches the shared client from the loop before the local server goes away.
  HttpClient::Uninstall();
  EXPECT_TRUE(onMain);
  EXPECT_EQ(status, 200);
}

namespace {
using Clock = std::chrono::steady_clock;

// Each path misbehaves in its own way, and the same two limits, half a second and 1,048,576 bytes,
// must contain them all.
TEST(HttpClientBounds, AMisbehavingServerCostsAtMostTheBoundAndTheCap) {
  TestSupport::LocalHttpServer server;
  HttpClient client;
  struct Case {
    const char* path;
    Result result;
    Result orElse;  // a busy machine may not deliver the endless megabyte within the bound
  };
  // Silence and dripping run into the time-out; the huge body into the cap at once, the endless
  // one into the cap or the time-out, whichever comes first.
  for (const Case& c : {Case{"/silent", Result::TimedOut, Result::TimedOut},
                        Case{"/drip", Result::TimedOut, Result::TimedOut},
                        Case{"/endless", Result::TooLarge, Result::TimedOut},
                        Case{"/huge", Result::TooLarge, Result::TooLarge}}) {
    HttpRequest r;
    r.url = server.Url(c.path);
    r.timeoutSeconds = 0.5;
    r.maxBodyBytes = size_t{1} << 20;
    // Timing starts before Send, so a Send that blocked would count against the limit too.
    const auto start = Clock::now();
    auto t = client.Send(r);
    // The five seconds only guard the test; the transfer's own bound of 0.5 should end it long
    // before.
    ASSERT_TRUE(PollUntilDone(client, *t, 5)) << c.path;
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    const Result got = t->Response().result;
    EXPECT_TRUE(got == c.result || got == c.orElse) << c.path << ": " << t->Response().error;
    // One second of slack for a loaded machine: the transfer has to end within 1.5 seconds.
    EXPECT_LT(took, 0.5 + 1.0) << c.path;
    // Half a body never passes for an answer, and what was held stayed under the cap.
    EXPECT_TRUE(t->Response().body.empty()) << c.path;
    EXPECT_LE(t->BytesReceived(), r.maxBodyBytes) << c.path;
  }
}

TEST(HttpClientBounds, TheClockMayWaitForATransferOnlyWithinItsBound) {
  TestSupport::LocalHttpServer server;
  HttpClient client;
  // Zero means that no transfer is running and there is nothing to wait for.
  EXPECT_EQ(client.SecondsToLongestBound(), 0);
  HttpRequest silent;
  silent.url = server.Url("/silent");
  silent.timeoutSeconds = 0.3;
  auto t = client.Send(silent);
  EXPECT_GT(client.SecondsToLongestBound(), 0);
  // The value is the time left, so it starts at no more than 0.3 and shrinks as the clock runs.
  EXPECT_LE(client.SecondsToLongestBound(), 0.3);
  ASSERT_TRUE(PollUntilDone(client, *t, 5));
  // A finished transfer stops counting, even though its handle is still held.
  EXPECT_EQ(client.SecondsToLongestBound(), 0);

  // "No time-out" still gets the default bound, and a connect bound never outlasts the whole.
  HttpRequest unbounded;
  unbounded.url = server.Url("/silent");
  unbounded.timeoutSeconds = 0;
  unbounded.connectTimeoutSeconds = 0;
  EXPECT_EQ(unbounded.TotalBound(), HttpRequest::kDefaultTimeoutSeconds);
  unbounded.timeoutSeconds = 2;
  unbounded.connectTimeoutSeconds = 5;
  // The connect bound is cut to the total: of 5 and 2 seconds, 2 wins.
  EXPECT_EQ(unbounded.ConnectBound(), 2);
  unbounded.timeoutSeconds = 0;
  auto u = client.Send(unbounded);
  // Allows for up to a second passing between Send and this check, while still showing that the
  // default bound applies.
  EXPECT_GT(client.SecondsToLongestBound(), HttpRequest::kDefaultTimeoutSeconds - 1);
  EXPECT_LE(client.SecondsToLongestBound(), HttpRequest::kDefaultTimeoutSeconds);
  // Ends the transfer now instead of waiting out the default bound, and the time left drops to
  // zero without a poll.
  client.CancelAll();
  EXPECT_EQ(client.SecondsToLongestBound(), 0);
}
}  // namespace
