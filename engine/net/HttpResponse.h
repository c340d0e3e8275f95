#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// What came back. A server that answers, whatever its status code, is Result::Completed; the
// caller decides what a 404 means.
struct HttpResponse {
  enum class Result {
    Pending,       // not finished yet
    Completed,     // the server answered; see statusCode
    NetworkError,  // no connection, no answer, a broken transfer
    TimedOut,      // the request's time-out (or the connect time-out) ran out
    TooLarge,      // the body passed the request's cap
    Refused,       // a scheme other than http or https, also in a redirect; or a bad request
    NotReachable,  // the device reports no network
    Cancelled,     // cancelled by the caller or the client's shutdown
  };

  Result result = Result::Pending;
  long statusCode = 0;  // 0 when no answer came
  std::string body;
  // Of the final answer (after redirects), in the order received; names as the server sent them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string error;  // the transport's error text; empty when none
  std::string effectiveUrl;
  uint64_t bytesReceived = 0;

  bool Finished() const { return result != Result::Pending; }
  bool IsHttpError() const { return result == Result::Completed && statusCode >= 400; }
  // The first header of that name, compared without regard to case; empty when there is none.
  std::string Header(std::string_view name) const;
  static const char* ResultName(Result r);
};

}  // namespace Engine
