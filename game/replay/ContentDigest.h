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
  // The same digest, kept in cacheFile under a key of every file's name, size and change times
  // (and the folder's own path): while no file changes, a start only looks at the files. A file
  // changed within the last settleSeconds is not trusted to its times and leaves nothing cached.
  static std::string Cached(const std::filesystem::path& root,
                            const std::filesystem::path& cacheFile, int settleSeconds = 2);
};

}  // namespace Zel
