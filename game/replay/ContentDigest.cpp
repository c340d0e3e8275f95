#include "game/replay/ContentDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <xxhash.h>

namespace Zel {

namespace fs = std::filesystem;

namespace {
// Every process that records a race digests the whole content folder: read it in large blocks
// through one buffer, by a hash that runs at memory speed.
constexpr size_t kBlock = 256 * 1024;

struct StateDeleter {
  void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
};
}  // namespace

std::string ContentDigest::Of(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec))
      names.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(names.begin(), names.end());

  std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
  XXH3_128bits_reset(state.get());
  std::unique_ptr<char[]> block(new char[kBlock]);
  for (const std::string& name : names) {
    // Each file is its name, its size and then its bytes, so no file's bytes can pass for
    // another's name. One that cannot be read counts with the size -1.
    const int fd = ::open((root / name).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    const bool readable = fd >= 0 && ::fstat(fd, &st) == 0;
    const std::string head =
        name + '\0' + std::to_string(readable ? static_cast<long long>(st.st_size) : -1) + '\0';
    XXH3_128bits_update(state.get(), head.data(), head.size());
    if (readable) {
      // Up to the size measured: the read that would only say "end of file" is not made.
      int64_t left = st.st_size;
      ssize_t n;
      while (left > 0 && (n = ::read(fd, block.get(), kBlock)) > 0) {
        XXH3_128bits_update(state.get(), block.get(), static_cast<size_t>(n));
        left -= n;
      }
    }
    if (fd >= 0) ::close(fd);
  }
  const XXH128_hash_t h = XXH3_128bits_digest(state.get());
  char hex[33];
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                static_cast<unsigned long long>(h.low64));
  return hex;
}

}  // namespace Zel
