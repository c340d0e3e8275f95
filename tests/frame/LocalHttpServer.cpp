/*
 * Serves fixed answers over real HTTP from a thread of its own, so that tests can check a client
 * against known replies. The constructor registers the paths, binds a port and returns once the
 * server runs; the destructor first frees a waiting handler, then stops the server and joins the
 * thread. Handlers and the test meet in the hit counts, the texts and the stop flag, all guarded
 * by one mutex.
 */
#include "tests/frame/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace FrameTest {

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  // One request per connection, so stopping never waits for an idle keep-alive.
  s.set_keep_alive_max_count(1);
  // One worker: the library's handler threads race on its own state (seen by the thread
  // sanitizer), and the tests need no two requests served at once.
  s.new_task_queue = [] { return new httplib::ThreadPool(1); };
  // Called first in each handler, so a client that has its reply finds the hit already counted.
  auto count = [this](const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    ++hits_[req.path];
  };
  s.Get("/ok", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    res.set_header("X-Server", "zel");
    res.set_content("hello", "text/plain");
  });
  s.Get("/missing", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  s.Get("/fail", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  s.Get("/created", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    res.status = 201;
    res.set_content("made", "text/plain");
  });
  s.Get("/bom", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    // The first three bytes are the UTF-8 byte order mark.
    res.set_content("\xEF\xBB\xBF{\"a\":1}", "application/json");
  });
  s.Get("/to-file", [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    res.set_redirect("file:///etc/passwd");
  });
  // A GET without a body starts with "GET||". A header that was not sent shows as an empty value,
  // such as "X-Extra=;".
  auto echo = [count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    std::string out = req.method + "|" + req.body + "|";
    for (const char* h : {"Accept", "Cache-Control", "Content-Type", "X-Extra"})
      out += std::string(h) + "=" + req.get_header_value(h) + ";";
    res.set_content(out, "text/plain");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Get("/hang", [this, count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    std::unique_lock lock(mutex_);
    // Waiting gives up the mutex, so the test can still read hits. The only worker stays busy,
    // though, and later requests wait with it.
    released_.wait(lock, [this] { return stopping_; });
    res.set_content("late", "text/plain");
  });
  s.Get(R"(/text/(\w+))", [this, count](const httplib::Request& req, httplib::Response& res) {
    count(req);
    std::lock_guard lock(mutex_);
    // The name may hold letters, digits and underscores; one without a text gets a 404.
    auto it = texts_.find(req.matches[1]);
    if (it == texts_.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "text/plain");
  });
  // Binding before the thread starts means the port is known when the constructor returns.
  port_ = s.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() {
  {
    // Set under the mutex, so a handler about to wait can't miss the change.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  // The waiting handler must be released before this, or the join below would never return.
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  // The path is appended as it stands, so it must begin with a slash.
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::SetText(const std::string& name, const std::string& text) {
  std::lock_guard lock(mutex_);
  texts_[name] = text;
}

int LocalHttpServer::Hits(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A path never asked for gives 0 and gains an entry, which is why the method is not const.
  return hits_[path];
}

int LocalHttpServer::ClosedPort() {
  // The port is left at 0, so the system picks a free one, which getsockname then reads back.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);  // bound once, never listened on: connections are refused
  return ntohs(addr.sin_port);
}

}  // namespace FrameTest
