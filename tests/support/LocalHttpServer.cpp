/*
 * Runs an HTTP server on a loopback port for tests, with fixed, scripted and deliberately stuck
 * answers. The constructor adds the routes, binds the port, starts the listening thread and
 * returns once the server runs. Handlers run on the server's worker threads and share the
 * counters, texts, files and stop flag with the test's thread, under one mutex. The destructor
 * raises the flag, wakes the waiting handlers, stops the server and joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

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

namespace TestSupport {

namespace {
using Req = httplib::Request;
using Res = httplib::Response;
constexpr size_t kBlock = 64 * 1024;
// The shift is done in 64 bits, since 4 << 30 does not fit in an int.
constexpr uint64_t kHugeBytes = uint64_t{4} << 30;
}  // namespace

// Takes the mutex itself, so a caller must not already hold it: std::mutex is not recursive.
bool LocalHttpServer::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  // One request per connection, so stopping never waits for an idle keep-alive.
  s.set_keep_alive_max_count(1);
  // A few workers: a silent answer holds one, and a test may ask for more at once.
  s.new_task_queue = [] { return new httplib::ThreadPool(8); };
  // The lock ends with this call, so a handler can take the mutex again afterwards. Clearing first
  // leaves only the latest request's parameters, and a repeated key keeps one value.
  auto count = [this](const Req& req) {
    std::lock_guard lock(mutex_);
    ++hits_[req.path];
    auto& params = params_[req.path];
    params.clear();
    for (auto& [k, v] : req.params) params[k] = v;
  };
  // The returned handler owns copies of the status, body and type, because it outlives this call.
  auto fixed = [count](int status, std::string body, std::string type = "text/plain") {
    return [count, status, body, type](const Req& req, Res& res) {
      count(req);
      res.status = status;
      res.set_content(body, type);
    };
  };
  s.Get("/ok", [count](const Req& req, Res& res) {
    count(req);
    res.set_header("X-Server", "zel");
    res.set_content("hello", "text/plain");
  });
  s.Get("/missing", fixed(404, "nope"));
  s.Get("/fail", fixed(500, "broken"));
  s.Get("/created", fixed(201, "made"));
  s.Get("/bom", fixed(200, "\xEF\xBB\xBF{\"a\":1}", "application/json"));
  s.Get("/slow", [count](const Req& req, Res& res) {
    count(req);
    res.set_content_provider(400, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      // The offset picks the letter: 0, 100, 200 and 300 give blocks of a, b, c and d, so a lost
      // or swapped piece shows in the body.
      std::string piece(100, static_cast<char>('a' + offset / 100));
      sink.write(piece.data(), piece.size());
      return true;
    });
  });
  auto echo = [count](const Req& req, Res& res) {
    count(req);
    std::string out = req.method + "|" + req.body + "|";
    // A header the client did not send still appears, with nothing after its equals sign.
    for (const char* h : {"Accept", "Cache-Control", "Content-Type", "X-Extra", "X-Test"})
      out += std::string(h) + "=" + req.get_header_value(h) + ";";
    res.set_content(out, "text/plain");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Get(R"(/text/(\w+))", [this, count](const Req& req, Res& res) {
    count(req);
    std::lock_guard lock(mutex_);
    auto it = texts_.find(req.matches[1]);
    if (it == texts_.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "text/plain");
  });
  s.Get("/big-chunked", [count](const Req& req, Res& res) {
    count(req);
    res.set_chunked_content_provider("application/octet-stream",
                                     [](size_t offset, httplib::DataSink& sink) {
                                       // The offset counts the bytes already sent, so the body
                                       // ends after 32 blocks of 64 KiB. Without done() the client
                                       // would never see the closing chunk.
                                       if (offset >= (size_t{2} << 20)) {
                                         sink.done();
                                         return true;
                                       }
                                       std::string block(kBlock, 'x');
                                       return sink.write(block.data(), block.size());
                                     });
  });
  s.Get("/big-sized", fixed(200, std::string(size_t{1} << 20, 'y'), "application/octet-stream"));
  s.Get("/to-ok", [count](const Req& req, Res& res) {
    count(req);
    res.set_redirect("/ok");
  });
  s.Get("/to-file", [count](const Req& req, Res& res) {
    count(req);
    res.set_redirect("file:///etc/passwd");
  });
  s.Get("/to-ftp", [this, count](const Req& req, Res& res) {
    count(req);
    // The port is read when a request comes in; it is not bound yet when this route is added.
    res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/x");
  });
  s.Get("/loop", [count](const Req& req, Res& res) {
    count(req);
    res.set_redirect("/loop");
  });

  // The misbehaving answers. Each gives up as soon as the test ends or the client hangs up.
  s.Get(R"(/silent(/.*)?)", [this, count](const Req& req, Res& res) {
    count(req);
    std::unique_lock lock(mutex_);
    // Waiting lets go of the mutex, so other requests and the test can go on. The condition also
    // covers a stop flag raised before the wait began.
    released_.wait(lock, [this] { return stopping_; });
    res.status = 503;
  });
  s.Get(R"(/endless(/.*)?)", [this, count](const Req& req, Res& res) {
    count(req);
    res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      // Returning false breaks off the answer, which frees the worker when the server is stopping.
      if (Stopping()) return false;
      std::string block(kBlock, 'e');
      // The write comes before the lock, because it can block on a slow client and would hold up
      // everyone else who needs the mutex. Only blocks that were written are counted.
      if (!sink.write(block.data(), block.size())) return false;
      std::lock_guard lock(mutex_);
      bytesSent_ += block.size();
      return true;
    });
  });
  s.Get(R"(/huge(/.*)?)", [this, count](const Req& req, Res& res) {
    count(req);
    res.set_content_provider(static_cast<size_t>(kHugeBytes), "application/octet-stream",
                             [this](size_t, size_t length, httplib::DataSink& sink) {
                               if (Stopping()) return false;
                               // The last block is cut to the length still owed, so the body never
                               // runs past the announced size.
                               std::string block(std::min(length, kBlock), 'h');
                               if (!sink.write(block.data(), block.size())) return false;
                               std::lock_guard lock(mutex_);
                               bytesSent_ += block.size();
                               return true;
                             });
  });
  s.Get(R"(/drip(/.*)?)", [this, count](const Req& req, Res& res) {
    count(req);
    res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      {
        std::unique_lock lock(mutex_);
        // One wait serves as both the pause between bytes and the wake-up on stopping: a timeout
        // gives false and the byte is sent. The block around it frees the mutex before the write
        // and before it is locked again below.
        if (released_.wait_for(lock, std::chrono::milliseconds(kDripMilliseconds),
                               [this] { return stopping_; }))
          return false;
      }
      if (!sink.write("d", 1)) return false;
      std::lock_guard lock(mutex_);
      bytesSent_ += 1;
      return true;
    });
  });

  // Last: routes are tried in the order they were added.
  s.Get(".*", [this, count](const Req& req, Res& res) {
    count(req);
    std::lock_guard lock(mutex_);
    auto it = files_.find(req.path);
    if (it == files_.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "application/octet-stream");
  });

  // Binding happens before the thread starts, so the port is known to the handlers and to Url from
  // the first request on.
  port_ = s.bind_to_any_port("127.0.0.1");
  // The socket listens from here on; connections wait in its queue until the thread accepts.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is ignored until the server runs, so a test that never connects could hang on exit.
  while (!server_->is_running()) std::this_thread::yield();
}

// The flag is set under the mutex, so a handler about to wait cannot miss it. The mutex is free
// again before the join, since handlers need it to finish, and the join comes before the members
// they use are destroyed.
LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  thread_.join();
}

// The path is joined straight to the port, so it has to start with a slash.
std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::SetText(const std::string& name, const std::string& text) {
  std::lock_guard lock(mutex_);
  texts_[name] = text;
}

// Reached only through the catch-all route: a file stored under a path such as /ok stays hidden
// behind that route. Serving the same path again replaces the body.
void LocalHttpServer::Serve(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(body);
}

void LocalHttpServer::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

// Returns a copy, so the test can read it while requests go on. A path not asked for yet gives an
// empty map.
std::map<std::string, std::string> LocalHttpServer::Params(const std::string& path) {
  std::lock_guard lock(mutex_);
  return params_[path];
}

int LocalHttpServer::Hits(const std::string& path) {
  std::lock_guard lock(mutex_);
  return hits_[path];
}

size_t LocalHttpServer::BytesSent() {
  std::lock_guard lock(mutex_);
  return bytesSent_;
}

int LocalHttpServer::ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroing the address leaves the port at 0, which asks the system to choose a free one.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // Reads back the chosen port, which is in network byte order until ntohs turns it round.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);  // bound once, never listened on: connections are refused
  return ntohs(addr.sin_port);
}

}  // namespace TestSupport
