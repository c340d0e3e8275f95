/*
 * Finds response headers by name and gives result codes a printable name, without changing the
 * response.
 */
#include "engine/net/HttpResponse.h"

#include <strings.h>

namespace Engine {

std::string HttpResponse::Header(std::string_view name) const {
  // Equal sizes are required first, so "Content" does not match "Content-Type" and the comparison
  // stays inside a view that may lack a nul.
  for (const auto& [n, v] : headers)
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
  return {};
}

const char* HttpResponse::ResultName(Result r) {
  switch (r) {
    case Result::Pending:
      return "Pending";
    case Result::Completed:
      return "Completed";
    case Result::NetworkError:
      return "NetworkError";
    case Result::TimedOut:
      return "TimedOut";
    case Result::TooLarge:
      return "TooLarge";
    case Result::Refused:
      return "Refused";
    case Result::NotReachable:
      return "NotReachable";
    case Result::Cancelled:
      return "Cancelled";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace Engine
