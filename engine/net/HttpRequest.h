#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One HTTP request of text. Only http and https addresses are fetched, also after redirects.
struct HttpRequest {
  enum class Method { Get, Post };

  static constexpr size_t kDefaultMaxBodyBytes = size_t{32} << 20;

  Method method = Method::Get;
  std::string url;
  std::string body;  // sent for a POST, also when empty
  // Sent in this order; a later entry with the same name is sent as well (names are the
  // caller's business). An empty value sends the header with no value.
  std::vector<std::pair<std::string, std::string>> headers;
  double timeoutSeconds = 0;                   // the whole transfer, real time; 0 or less: no limit
  double connectTimeoutSeconds = 10;           // reaching the server
  size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a longer response is cut off as an error
  bool followRedirects = true;
  int maxRedirects = 8;

  static const char* MethodName(Method m) { return m == Method::Post ? "POST" : "GET"; }
};

}  // namespace Engine
