#pragma once
#include <string>
#include <string_view>

namespace Infrastructure {

// The fingerprint of the last text received per download name, kept in the platform's
// key-value store under "Zelvani.Loader.Request." + name.
class LoaderFingerprints {
 public:
  // Upper-case hexadecimal MD5 of the text's ASCII bytes (non-ASCII characters as '?').
  static std::string Compute(std::string_view text);
  static std::string Read(const std::string& name);
  static void Write(const std::string& name, const std::string& fingerprint);
};

}  // namespace Infrastructure
