#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 for one test, on a port of its own, with the answers the
// client has to cope with: 200, 404, 500, slow, a byte-order mark, never, redirects, big bodies.
class TestServer {
 public:
  TestServer();
  ~TestServer();
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  // A port that refuses connections (bound once, then closed).
  static int ClosedPort();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};
