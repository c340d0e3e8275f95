/*
 * Serves a folder to programs on the same machine and offers a stamp that changes with the
 * folder's files. Binding is separate from listening, so the caller learns the port and address
 * before the blocking call starts. The handlers are set up during binding and run later, while the
 * server listens.
 */
#include "tools/zel-server/GameServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <httplib.h>

namespace ZelServer {

GameServer::GameServer() : server_(std::make_unique<httplib::Server>()) {}
GameServer::~GameServer() {
  // Ends a server that is still running before its object is destroyed.
  Stop();
}

int GameServer::Bind(int port, const std::string& root, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    error = "not a folder: " + root;
    return -1;
  }
  // The mount point refuses ".." and serves only regular files under root.
  if (!server_->set_mount_point("/", root)) {
    error = "can't serve " + root;
    return -1;
  }
  // Short keep-alive: a game polling now and then should not hold a worker (or a stop) for long.
  server_->set_keep_alive_timeout(1);
  server_->set_file_extension_and_mimetype_mapping("txt", "text/plain; charset=utf-8");
  server_->set_file_extension_and_mimetype_mapping("json", "application/json");
  // Computed per request: the folder is read as it is now, so an edit shows at the next poll.
  server_->Get("/_stamp", [root](const httplib::Request&, httplib::Response& res) {
    res.set_content(FolderStamp(root) + "\n", "text/plain");
  });
  // Error answers carry just the status as their body, such as 404 and a line break.
  server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(res.status) + "\n", "text/plain");
  });
  // With port 0 the system picks the port and the call returns it, or a negative number on
  // failure. A given port is stored first and replaced by -1 if binding fails.
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : port;
  if (port != 0 && !server_->bind_to_port("127.0.0.1", port)) port_ = -1;
  if (port_ < 0) {
    error = "can't listen on 127.0.0.1:" + std::to_string(port);
    return -1;
  }
  return port_;
}

std::string GameServer::FolderStamp(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto size = it->file_size(ec);
    const auto time = it->last_write_time(ec).time_since_epoch().count();
    // Zero bytes can't occur in file names, so they keep the fields apart: name a1 with size 2
    // differs from name a with size 12.
    entries.push_back(fs::relative(it->path(), root, ec).generic_string() + '\0' +
                      std::to_string(size) + '\0' + std::to_string(time));
  }
  // Directory order is unspecified; without sorting, an unchanged folder could give different
  // stamps.
  std::sort(entries.begin(), entries.end());
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const std::string& e : entries)
    for (char c : e + '\n') h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // Sixteen hexadecimal digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Needs a successful Bind first. As it blocks, Stop has to come from another thread or a request
// handler.
void GameServer::Listen() {
  server_->listen_after_bind();
}
void GameServer::Stop() {
  if (server_->is_running()) server_->stop();
}
bool GameServer::Running() const {
  return server_->is_running();
}

// Meaningful only after Bind has succeeded; until then the port is -1.
std::string GameServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// The function is copied into the server's callback. Requests are handled on worker threads, so it
// must cope with calls at the same time.
void GameServer::SetLogger(std::function<void(const std::string&)> logger) {
  server_->set_logger([logger](const httplib::Request& req, const httplib::Response& res) {
    if (logger) logger(req.method + " " + req.path + " " + std::to_string(res.status));
  });
}

}  // namespace ZelServer
