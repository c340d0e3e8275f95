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
  // No transfer runs unbounded: a server that accepts and then stalls, drips or never ends costs
  // at most this much wall time.
  static constexpr double kDefaultTimeoutSeconds = 60;
  static constexpr double kDefaultConnectTimeoutSeconds = 10;

  // The whole transfer, wall-clock time; 0 or less: the default bound.
  double timeoutSeconds = kDefaultTimeoutSeconds;
  double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;  // reaching the server
  size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a longer response is cut off as an error
  bool followRedirects = true;
  int maxRedirects = 8;

  static const char* MethodName(Method m) { return m == Method::Post ? "POST" : "GET"; }
  // The wall-clock bounds actually applied.
  double TotalBound() const { return timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds; }
  double ConnectBound() const {
    const double c =
        connectTimeoutSeconds > 0 ? connectTimeoutSeconds : kDefaultConnectTimeoutSeconds;
    return c < TotalBound() ? c : TotalBound();
  }
};

}  // namespace Engine
