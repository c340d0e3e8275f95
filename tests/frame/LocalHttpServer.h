#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace FrameTest {

// A real HTTP server on 127.0.0.1 on a port of its own. Paths: /ok, /missing (404), /fail
// (500), /bom, /created (201), /echo (the request's method, body and headers back), /hang
// (answers only when the test ends), /text/<name> (a text set by the test), /to-file (a
// redirect to a file: address).
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  std::string Url(const std::string& path) const;
  void SetText(const std::string& name, const std::string& text);
  int Hits(const std::string& path);
  static int ClosedPort();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::map<std::string, std::string> texts_;
  std::map<std::string, int> hits_;
};

}  // namespace FrameTest
