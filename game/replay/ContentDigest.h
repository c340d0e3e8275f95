#pragma once
#include <filesystem>
#include <string>

namespace Zel {

// A digest of every file under a content folder: each file's name inside it, its size and all
// of its bytes, in name order. Any changed, added, removed or renamed file changes it. Written
// as 32 hexadecimal digits.
class ContentDigest {
 public:
  static std::string Of(const std::filesystem::path& root);
};

}  // namespace Zel
