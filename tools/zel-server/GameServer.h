#pragma once
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace ZelServer {

// The local game server: serves the files of one folder over HTTP on 127.0.0.1 (the game
// configuration text, the cross-promotion list and videos, the stand-in SDK's remote values).
// Query strings are ignored, so the cache-busting tick count of a download address does not
// matter. Paths that would leave the folder are refused.
class GameServer {
 public:
  GameServer();
  ~GameServer();

  // Binds 127.0.0.1:port (0: any free port). Returns the bound port, or -1 with error set.
  int Bind(int port, const std::string& root, std::string& error);
  // Serves until Stop (blocks).
  void Listen();
  void Stop();
  bool Running() const;
  std::string Address() const;
  // A fingerprint of the folder's files (names, sizes, modification times), served at
  // GET /_stamp so that a game can poll for changes without downloading everything.
  static std::string FolderStamp(const std::string& root);
  // One line per request (method, path, status); none by default.
  void SetLogger(std::function<void(const std::string&)> logger);

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
};

}  // namespace ZelServer
