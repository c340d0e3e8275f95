#include "tools/zel-server/GameServer.h"

#include <filesystem>

#include <httplib.h>

namespace ZelServer {

GameServer::GameServer() : server_(std::make_unique<httplib::Server>()) {}
GameServer::~GameServer() {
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
  server_->set_file_extension_and_mimetype_mapping("txt", "text/plain; charset=utf-8");
  server_->set_file_extension_and_mimetype_mapping("json", "application/json");
  server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(res.status) + "\n", "text/plain");
  });
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : port;
  if (port != 0 && !server_->bind_to_port("127.0.0.1", port)) port_ = -1;
  if (port_ < 0) {
    error = "can't listen on 127.0.0.1:" + std::to_string(port);
    return -1;
  }
  return port_;
}

void GameServer::Listen() {
  server_->listen_after_bind();
}
void GameServer::Stop() {
  if (server_->is_running()) server_->stop();
}
bool GameServer::Running() const {
  return server_->is_running();
}

std::string GameServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void GameServer::SetLogger(std::function<void(const std::string&)> logger) {
  server_->set_logger([logger](const httplib::Request& req, const httplib::Response& res) {
    if (logger) logger(req.method + " " + req.path + " " + std::to_string(res.status));
  });
}

}  // namespace ZelServer
