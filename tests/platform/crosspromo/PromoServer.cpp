/*
 * Runs an HTTP server on a free local port in its own thread and answers GET requests from an
 * in-memory map of paths to bodies. The handler and the test's calls share the maps under one
 * mutex, so files can change while the server runs.
 */
#include "tests/platform/crosspromo/PromoServer.h"

#include <httplib.h>

namespace CrossPromoTest {

PromoServer::PromoServer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  // With a single worker, a connection kept open would hold up the next one, so each carries one
  // request.
  s.set_keep_alive_max_count(1);
  s.new_task_queue = [] { return new httplib::ThreadPool(1); };
  s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Counted before the lookup, so a 404 is a hit too.
    ++hits_[req.path];
    auto& params = params_[req.path];
    params.clear();
    for (auto& [k, v] : req.params) params[k] = v;
    auto it = files_.find(req.path);
    if (it == files_.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "application/octet-stream");
  });
  port_ = s.bind_to_any_port("127.0.0.1");
  // Waiting for the loop keeps an early stop() from missing it and leaving join() blocked.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

PromoServer::~PromoServer() {
  server_->stop();
  thread_.join();
}

std::string PromoServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void PromoServer::Serve(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(body);
}

void PromoServer::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

int PromoServer::Hits(const std::string& path) {
  std::lock_guard lock(mutex_);
  return hits_[path];
}

std::map<std::string, std::string> PromoServer::Params(const std::string& path) {
  std::lock_guard lock(mutex_);
  return params_[path];
}

}  // namespace CrossPromoTest
