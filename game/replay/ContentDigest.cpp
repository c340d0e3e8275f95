#include "game/replay/ContentDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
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

std::string Hex(const XXH128_hash_t& h) {
  char hex[33];
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                static_cast<unsigned long long>(h.low64));
  return hex;
}

std::vector<std::string> FileNames(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec))
      names.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file's part of the cache key: any write changes its change time, which no tool can set.
// False when the file changed too lately for its times to tell the next change apart.
bool AddToKey(std::string& key, const std::string& name, const struct stat& st, time_t settled) {
  key += name;
  for (const int64_t v : {static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_ino),
                          static_cast<int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                          static_cast<int64_t>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec}) {
    key += '\0';
    key += std::to_string(v);
  }
  key += '\0';
  return st.st_mtim.tv_sec < settled && st.st_ctim.tv_sec < settled;
}

std::string KeyStart(const fs::path& root) {
  std::error_code ec;
  return fs::absolute(root, ec).string() + '\0';
}

// The digest, and in key the folder's key (empty when a file is too fresh to be keyed).
std::string Digest(const fs::path& root, std::string* key, time_t settled) {
  const std::vector<std::string> names = FileNames(root);
  std::string keyText = KeyStart(root);
  bool keyed = true;
  std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
  XXH3_128bits_reset(state.get());
  std::unique_ptr<char[]> block(new char[kBlock]);
  // Names opened from the folder itself: the kernel walks only the part inside it.
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& name : names) {
    // Each file is its name, its size and then its bytes, so no file's bytes can pass for
    // another's name. One that cannot be read counts with the size -1.
    const int fd = ::openat(rootFd, name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    const bool readable = fd >= 0 && ::fstat(fd, &st) == 0;
    keyed = readable && AddToKey(keyText, name, st, settled) && keyed;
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
  if (rootFd >= 0) ::close(rootFd);
  if (key) *key = keyed ? Hex(XXH3_128bits(keyText.data(), keyText.size())) : std::string();
  return Hex(XXH3_128bits_digest(state.get()));
}

// The folder's key from the files' times alone, without reading them.
std::string Key(const fs::path& root, time_t settled) {
  std::string keyText = KeyStart(root);
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool keyed = rootFd >= 0;
  for (const std::string& name : FileNames(root)) {
    struct stat st {};
    keyed = keyed && ::fstatat(rootFd, name.c_str(), &st, 0) == 0 &&
            AddToKey(keyText, name, st, settled);
    if (!keyed) break;
  }
  if (rootFd >= 0) ::close(rootFd);
  return keyed ? Hex(XXH3_128bits(keyText.data(), keyText.size())) : std::string();
}
}  // namespace

std::string ContentDigest::Of(const fs::path& root) {
  return Digest(root, nullptr, 0);
}

std::string ContentDigest::Cached(const fs::path& root, const fs::path& cacheFile,
                                  int settleSeconds) {
  // Timestamps come from a coarse clock: a file written twice within its tick keeps its times.
  const time_t settled = std::time(nullptr) - settleSeconds;
  {
    std::ifstream in(cacheFile);
    std::string storedKey, digest;
    if (in >> storedKey >> digest && digest.size() == 32 && storedKey == Key(root, settled))
      return digest;
  }
  // The key is taken from the same look at each file as its bytes: a file changed while it was
  // read has new times by the next start, and so another key.
  std::string key;
  const std::string digest = Digest(root, &key, settled);
  if (key.empty()) return digest;
  const fs::path temp = cacheFile.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << key << ' ' << digest << '\n';
    if (!out) return digest;
  }
  std::error_code ec;
  fs::rename(temp, cacheFile, ec);
  if (ec) fs::remove(temp, ec);
  return digest;
}

}  // namespace Zel
