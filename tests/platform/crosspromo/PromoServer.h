#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace CrossPromoTest {

// The game server on 127.0.0.1 as far as cross-promotion needs it: files set by the test
// (anything else is a 404), with the hits and the last query parameters of every path.
class PromoServer {
 public:
  PromoServer();
  ~PromoServer();
  std::string Url(const std::string& path) const;
  void Serve(const std::string& path, std::string body);
  void Remove(const std::string& path);
  int Hits(const std::string& path);
  // The last request's query parameters of that path.
  std::map<std::string, std::string> Params(const std::string& path);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::map<std::string, std::string>> params_;
};

}  // namespace CrossPromoTest
