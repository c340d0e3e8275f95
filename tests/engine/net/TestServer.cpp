/*
 * Runs an httplib server on a loopback port for the length of one test, with a route for each kind
 * of reply. The constructor registers the routes, binds, starts the serving thread and returns
 * once the server reports that it is running. Handlers that need the object capture this and read
 * port_ or stopping_ when a request arrives. The destructor works in a fixed order: release a
 * waiting handler, stop the server, join the thread.
 */
#include "tests/engine/net/TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

// The thread sanitizer sees the server library's own threads (its std::regex routing, built
// uninstrumented) race where they don't; our client code never runs inside that library.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}

TestServer::TestServer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Server", "zel-test");
    res.set_content("hello", "text/plain");
  });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  s.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
    // The last hex escape ends at the brace, which is no hex digit, so the body is three mark
    // bytes followed by seven bytes of JSON.
    res.set_content("\xEF\xBB\xBF{\"a\":1}", "application/json");
  });
  // Four pieces with pauses between them, with a known length so progress can be shown.
  s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(400, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      // The offset counts bytes already sent, so 0, 100, 200 and 300 give blocks of a, b, c and d,
      // and the whole body takes at least 160 ms.
      std::string piece(100, static_cast<char>('a' + offset / 100));
      sink.write(piece.data(), piece.size());
      return true;
    });
  });
  // Answers only when the test ends.
  s.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers spurious wake-ups and a request that arrives after stopping_ was set,
    // which then doesn't wait at all.
    released_.wait(lock, [this] { return stopping_; });
    res.set_content("late", "text/plain");
  });
  s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [](size_t offset, httplib::DataSink& sink) {
                                       // 2 MiB is 32 blocks of 64 KiB, so the 33rd call ends the
                                       // body. No length is announced, so the client learns the
                                       // size only by reading.
                                       if (offset >= (size_t{2} << 20)) {
                                         sink.done();
                                         return true;
                                       }
                                       std::string block(64 * 1024, 'x');
                                       return sink.write(block.data(), block.size());
                                     });
  });
  s.Get("/big-sized", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(size_t{1} << 20, 'y'), "application/octet-stream");
  });
  s.Get("/to-ok", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
  s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  s.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
    // Read at request time through this: port_ is still 0 while the routes are being registered.
    res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/x");
  });
  s.Get("/loop",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    // Absent parts come out empty but keep their bars, so a bare GET answers "GET|||".
    res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Content-Type") + "|" +
                        req.get_header_value("X-Test"),
                    "text/plain");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  port_ = s.bind_to_any_port("127.0.0.1");
  // The socket listens from here on; connections wait in its queue until the thread accepts.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is ignored until the server runs, so a test that never connects could hang on exit.
  while (!server_->is_running()) std::this_thread::yield();
}

TestServer::~TestServer() {
  {
    // Without the lock, the flag could change between a handler's check and its sleep, and the
    // notification would be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  // Comes after the release, because join() waits for the serving thread, which in turn waits for
  // handlers still in progress.
  server_->stop();
  thread_.join();
}

std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestServer::ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, and getsockname() reads back which one it was.
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}
