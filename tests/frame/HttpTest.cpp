/*
 * Runs the text download service against a real local server and checks status, text, retries,
 * time-outs, logging and queueing. A test starts a request with a callback that fills an Answer,
 * then steps engine frames until the callback has come. Two clocks are involved: pauses and
 * per-request time-outs are measured in game time, while the loop's own deadline and the
 * configured text time-out are measured in real time. The list of open requests is static and is
 * emptied before each test.
 */
#include <chrono>

#include "engine/net/HttpClient.h"
#include "frame/Http.h"
#include "frame/HttpConfig.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/LocalHttpServer.h"

using namespace Lumora;
using Status = Http::Status;

namespace {
class HttpTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    Http::requests.clear();
  }
  // Frames on the virtual clock; between frames the client waits on its sockets (no sleeping).
  // Real time each frame may wait for a reply; a test whose server never answers needs none.
  int pollMilliseconds = 5;
  // Lets the client work on its sockets, then runs one frame, until the condition holds or the
  // real time is used up. The condition is checked once more at the end, so success in the last
  // frame counts. The deadline turns a lost reply into a failed test instead of an endless one.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Engine::HttpClient::Main().Poll(pollMilliseconds);
      Engine::EngineLoop::Get().RunFrame();
    }
    return done();
  }
  // The initial values mark an answer that never came: no calls, status Ready and a time of -1.
  // Counting the calls lets a test catch a callback that runs twice.
  struct Answer {
    int calls = 0;
    Status status = Status::Ready;
    std::optional<std::string> text;
    double at = -1;
  };
  // The callback keeps a reference, so the Answer must outlive its request. The time stored is
  // game time.
  Http::StatusCallback Into(Answer& a) {
    return [&a](Status s, std::optional<std::string> t) {
      ++a.calls;
      a.status = s;
      a.text = std::move(t);
      a.at = Engine::Time::TimeSinceStart();
    };
  }
  TestSupport::LocalHttpServer server;
};
}  // namespace

TEST_F(HttpTest, OnlyA200IsSuccessAndItsTextLosesTheByteOrderMark) {
  struct Case {
    const char* path;
    Status status;
    std::optional<std::string> text;
  };
  // Success means exactly 200: the 201 counts as a server error, and a failed request gives no
  // text, whatever the server sent.
  for (const Case& c : {Case{"/ok", Status::Done, "hello"}, Case{"/bom", Status::Done, "{\"a\":1}"},
                        Case{"/missing", Status::ServerError, std::nullopt},
                        Case{"/fail", Status::ServerError, std::nullopt},
                        Case{"/created", Status::ServerError, std::nullopt}}) {
    Answer a;
    auto r = Http::DownloadText(server.Url(c.path), std::nullopt, std::nullopt, Into(a));
    // Listed from the moment of the call, and gone again once the request has finished.
    EXPECT_EQ(Http::requests.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; })) << c.path;
    // A few more frames would expose a second callback or another attempt.
    Engine::EngineLoop::Get().RunFrames(3);
    EXPECT_EQ(a.calls, 1) << c.path;
    EXPECT_EQ(a.status, c.status) << c.path;
    EXPECT_EQ(a.text, c.text) << c.path;
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(server.Hits(c.path), 1) << c.path;  // one effort: one attempt
    EXPECT_TRUE(Http::requests.empty());
  }
  Engine::SceneObject* service = Engine::SceneObject::Find("Http");
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->Hidden());
  EXPECT_TRUE(service->KeepAcrossLoads());
}

TEST_F(HttpTest, NoNetworkTriesEveryEffortASecondApartAndReportsOnce) {
  Answer a;
  // Nothing listens on this port, so each attempt fails without a reply.
  const int port = TestSupport::LocalHttpServer::ClosedPort();
  const double start = Engine::Time::TimeSinceStart();
  Http::DownloadText("http://127.0.0.1:" + std::to_string(port) + "/x", std::nullopt, std::nullopt,
                     Into(a), {}, 0, 3);
  ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }));
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.status, Status::NetworkError);
  EXPECT_FALSE(a.text);
  // Two pauses of one second between three attempts.
  EXPECT_GE(a.at - start, 2.0);
  // The upper limit shows that no pause follows the last attempt; a third one would bring the time
  // to 3 seconds.
  EXPECT_LT(a.at - start, 2.5);
  int attempts = 0;
  // Each attempt logs its own line with method and address, so matching lines count the attempts.
  for (auto& [level, m] : logged)
    if (m.rfind("\nGET http://127.0.0.1:" + std::to_string(port), 0) == 0) ++attempts;
  EXPECT_EQ(attempts, 3);
}

TEST_F(HttpTest, PostSendsJsonAndHeadersReplaceDefaults) {
  Answer post, emptyPost, get;
  // The lower-case "accept" must replace the default Accept header, not be sent beside it.
  Http::Headers headers{
      {"X-Extra", "1"}, {"accept", "text/plain"}, {"Authorization", "Bearer s3cret"}};
  Http::DownloadText(server.Url("/echo"), std::string(R"({"k":2})"), headers, Into(post));
  // An empty text still makes a POST; only a missing one makes a GET.
  Http::DownloadText(server.Url("/echo"), std::string(), std::nullopt, Into(emptyPost));
  Http::DownloadText(server.Url("/echo"), [&](std::optional<std::string> t) {
    ++get.calls;
    get.text = std::move(t);
  });
  ASSERT_TRUE(RunUntil([&] { return post.calls && emptyPost.calls && get.calls; }));
  // Cache-Control and Content-Type are defaults that the caller did not replace. X-Test was not
  // sent, so its value is empty.
  EXPECT_EQ(*post.text,
            "POST|{\"k\":2}|Accept=text/plain;Cache-Control=no-cache, no-store, "
            "must-revalidate;Content-Type=application/json;X-Extra=1;X-Test=;");
  EXPECT_EQ(emptyPost.text->substr(0, 6), "POST||");
  EXPECT_NE(emptyPost.text->find("Content-Type=application/json"), std::string::npos);
  EXPECT_EQ(get.text->substr(0, 5), "GET||");
  // Requests and answers are logged in full, but secrets are masked.
  EXPECT_TRUE(Logged("\nPostData:{\"k\":2}"));
  EXPECT_TRUE(Logged("Key[X-Extra] Value[1]"));
  // The value of Authorization is masked, while the harmless X-Extra above is logged as it is.
  EXPECT_TRUE(Logged("Value[***]"));
  EXPECT_FALSE(Logged("s3cret"));
  EXPECT_TRUE(Logged("\nDownloaded "));
  EXPECT_TRUE(Logged("\nError: No error\n"));
}

TEST_F(HttpTest, OnlyHttpAddressesAreFetchedAlsoAfterARedirect) {
  // The first address is an ordinary one that redirects to a file address, the second is a file
  // address itself. Both end as a network error without text.
  for (std::string url : {server.Url("/to-file"), std::string("file:///etc/passwd")}) {
    Answer a;
    Http::DownloadText(url, std::nullopt, std::nullopt, Into(a));
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; })) << url;
    EXPECT_EQ(a.status, Status::NetworkError) << url;
    EXPECT_FALSE(a.text) << url;
  }
}

TEST_F(HttpTest, TimeOutEndsTheAttemptInGameTime) {
  pollMilliseconds = 0;
  Answer a;
  const double start = Engine::Time::TimeSinceStart();
  // The last two arguments are a time-out of 2 seconds and one attempt, so no retry pause adds to
  // the time.
  Http::DownloadText(server.Url("/silent"), std::nullopt, std::nullopt, Into(a), {}, 2, 1);
  ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }));
  EXPECT_EQ(a.status, Status::NetworkError);
  EXPECT_NEAR(a.at - start, 2.0, 0.1);
}

TEST_F(HttpTest, ProgressIsReportedWhileWaiting) {
  auto r = std::make_shared<Http::Request>();
  r->url = server.Url("/ok");
  int progressCalls = 0;
  float last = -1;
  r->onProgress = [&](float p) {
    ++progressCalls;
    last = p;
  };
  Answer a;
  r->onCompleted = Into(a);
  // The request is filled in by hand and given to the service directly, which reports progress as
  // well as the result.
  Http::Instance().DownloadText(r);
  EXPECT_TRUE(Http::requests.empty());  // a prepared request is not listed
  ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }));
  EXPECT_GE(progressCalls, 1);
  // The variable started at -1, so this also proves that a value was reported.
  EXPECT_GE(last, 0.0f);
  EXPECT_EQ(a.text, "hello");
}

TEST_F(HttpTest, QueuedRequestsStartASecondApart) {
  Answer first, second;
  double started[2] = {-1, -1};
  int i = 0;
  for (Answer* a : {&first, &second}) {
    auto r = std::make_shared<Http::Request>();
    r->url = server.Url("/ok");
    r->queued = true;
    r->onCompleted = Into(*a);
    // Progress is first reported in the frame the attempt starts.
    r->onProgress = [&started, i](float) {
      if (started[i] < 0) started[i] = Engine::Time::TimeSinceStart();
    };
    Http::Instance().DownloadText(r);
    ++i;
  }
  ASSERT_TRUE(RunUntil([&] { return first.calls && second.calls; }));
  // The first request starts at once, before the game clock has moved.
  EXPECT_EQ(started[0], 0.0);
  // The small tolerance allows for rounding in the game time; the upper limit of 1.1 leaves about
  // six frames.
  EXPECT_GE(started[1] - started[0], 1.0 - 1e-6);
  EXPECT_LT(started[1] - started[0], 1.1);
}

// Each misbehaving answer ends the attempt within the wall-clock bound of the configuration,
// however much game time the frames give it, and a long answer reaches the log only as a prefix.
TEST_F(HttpTest, MisbehavingServersEndWithinTheConfiguredBoundAndAreLoggedShort) {
  // The configuration is shared by all requests, so its values are copied here and put back at the
  // end.
  HttpConfig saved = HttpConfig::Instance();
  HttpConfig::Instance().textTimeoutSeconds = 0.5;
  // 1,048,576 bytes, the most an answer may have in this part.
  HttpConfig::Instance().maxTextBytes = size_t{1} << 20;
  for (const char* path : {"/silent/zel/config.txt", "/drip", "/endless", "/huge"}) {
    Answer a;
    const auto start = std::chrono::steady_clock::now();
    Http::DownloadText(server.Url(path), std::nullopt, std::nullopt, Into(a));
    // Five real seconds at most, so an attempt that ignores its limit fails soon.
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }, 5)) << path;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(a.status, Status::NetworkError) << path;
    EXPECT_FALSE(a.text) << path;
    // One second more than the configured 0.5, to allow for a slow machine.
    EXPECT_LT(wall, 1.5) << path;
  }
  EXPECT_TRUE(Http::requests.empty());

  // An answer within the cap is whole for the caller and short in the log.
  HttpConfig::Instance().maxTextBytes = size_t{4} << 20;
  // Only the lines about the large answer should be measured below.
  logged.clear();
  Answer big;
  Http::DownloadText(server.Url("/big-sized"), std::nullopt, std::nullopt, Into(big));
  ASSERT_TRUE(RunUntil([&] { return big.calls > 0; }));
  ASSERT_EQ(big.status, Status::Done);
  EXPECT_EQ(big.text->size(), size_t{1} << 20);
  // The shortened line still gives the full size: 1 << 20 is 1048576.
  EXPECT_TRUE(Logged("... (1048576 bytes)"));
  for (auto& [level, m] : logged) EXPECT_LT(m.size(), 2000u);
  HttpConfig::Instance() = saved;
}
