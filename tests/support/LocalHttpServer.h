#pragma once
#include <cstddef>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace TestSupport {

// A real HTTP server on 127.0.0.1, on a port of its own, for one test. Every test that talks to
// the network uses it, so the answers a client has to survive live in one place.
//
// Well-behaved paths: /ok ("hello"), /missing (404), /fail (500), /created (201), /bom (a JSON
// text behind a byte-order mark), /slow (400 bytes in four pieces 40 ms apart, length known),
// /echo (GET or POST: method, body and a few request headers back), /text/<name> (a text set by
// the test, 404 until then), /big-chunked (2 MiB, no length), /big-sized (1 MiB, with length).
// Redirects: /to-ok, /to-file (to a file: address), /to-ftp, /loop (to itself).
//
// Misbehaving paths, each holding its connection until the client gives up or the test ends:
//   /silent    reads the request and never answers
//   /endless   a chunked body that never ends
//   /huge      a body announced as 4 GiB with its length, sent as fast as the client takes it
//   /drip      a chunked body of one byte every DripInterval()
// Any other path answers a file set by Serve (a 404 until then).
//
// A misbehaving path answers the same under any longer path (/silent/zel/1/config.txt), so a
// whole set of addresses can be pointed at one kind of answer.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  void SetText(const std::string& name, const std::string& text);
  // A file at any other path, and its removal.
  void Serve(const std::string& path, std::string body);
  void Remove(const std::string& path);
  // The last request's query parameters of that path.
  std::map<std::string, std::string> Params(const std::string& path);
  // Requests seen for a path, as the client sent it.
  int Hits(const std::string& path);
  // Bytes the misbehaving paths have handed to the socket so far.
  size_t BytesSent();
  static constexpr int kDripMilliseconds = 100;
  // A port that refuses connections (bound once, then closed).
  static int ClosedPort();

 private:
  bool Stopping();
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::map<std::string, std::string> texts_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::map<std::string, std::string>> params_;
  size_t bytesSent_ = 0;
};

}  // namespace TestSupport
