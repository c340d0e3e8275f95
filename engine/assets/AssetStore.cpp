#include "engine/assets/AssetStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/assets/Image.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

struct Key {
  std::type_index type;
  std::string path;
  bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
};

// A parsed document nothing holds any more, kept after ReleaseUnused so the next race load does
// not parse it again. It is used again only while its file is unchanged on disk.
struct Retained {
  std::shared_ptr<void> asset;
  fs::path file;
  fs::file_time_type written;
  uintmax_t size = 0;
  uint64_t lastUse = 0;
};

// Only immutable parsed documents are retained (prefab templates, meshes, JSON documents, decoded
// images: each race's screens would otherwise inflate the icon atlas again, while the sprites cut
// from an image are cheap to read); their source bytes are capped, least recently used first.
constexpr uintmax_t kRetainedBytes = 8u << 20;
constexpr size_t kRetainedCount = 256;

bool Retainable(std::type_index type) {
  return type == typeid(Prefab) || type == typeid(Mesh) || type == typeid(JsonAsset) ||
         type == typeid(Image);
}

struct State {
  std::map<Key, std::shared_ptr<void>, std::less<>> cache;
  std::map<Key, Retained, std::less<>> retained;
  uintmax_t retainedBytes = 0;
  uint64_t useClock = 0;
  // Where each cached retainable asset was read from, as it was then.
  std::map<Key, Retained, std::less<>> sources;
  // The file the last read asset came from, for Store.
  std::string lastPath;
  fs::path lastFile;
  fs::path overrideRoot;
  fs::path foundRoot;
  std::string foundFor;  // the assetsDir/env the found root was computed from
  bool found = false;
  std::vector<fs::path> extraRoots;
};

State& S() {
  // Never destroyed: freeing every cached asset one by one at exit only delays the end of the
  // process, and the cache holds nothing that must be written.
  static State* s = new State;
  return *s;
}

void DropRetained(State& s) {
  auto going = std::move(s.retained);
  s.retained.clear();
  s.retainedBytes = 0;
}

void EraseRetained(State& s, std::map<Key, Retained, std::less<>>::iterator it) {
  // Freed after the erase: an asset's destructor may touch the store.
  std::shared_ptr<void> going = std::move(it->second.asset);
  s.retainedBytes -= it->second.size;
  s.retained.erase(it);
}

// Keeps the least recently used within the caps.
void TrimRetained(State& s) {
  while (!s.retained.empty() &&
         (s.retainedBytes > kRetainedBytes || s.retained.size() > kRetainedCount)) {
    auto oldest = s.retained.begin();
    for (auto it = s.retained.begin(); it != s.retained.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    EraseRetained(s, oldest);
  }
}

fs::path FindRootFromEnvironment() {
  std::error_code ec;
  const std::string& dir = RunOptions::Current().assetsDir;
  if (!dir.empty()) {
    fs::path p(dir);
    if (fs::is_directory(p / "assets", ec)) return p / "assets";
    return p;
  }
  if (const char* env = std::getenv("ZEL_ASSETS"); env && *env) return fs::path(env);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // An installed game keeps its content in <prefix>/share/zel/assets beside <prefix>/bin.
  if (fs::path installed = exe.parent_path().parent_path() / "share" / "zel" / "assets";
      fs::is_directory(installed, ec))
    return installed;
  for (fs::path d = exe.parent_path(); !d.empty(); d = d.parent_path()) {
    if (fs::is_directory(d / "assets", ec)) return d / "assets";
    if (d == d.parent_path()) break;
  }
  return {};
}

// Asset paths are relative names inside the root: nothing may climb out of it.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The open file's bytes, read into a string of its size at once (a growing stream copies every
// byte several times and touches twice the memory).
enum class Read { kOk, kNotAFile, kFailed };
Read ReadAll(const fs::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read::kNotAFile : Read::kFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Read::kNotAFile;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t at = 0;
  for (;;) {
    if (at == out.size()) out.resize(at + 4096);  // grew since it was measured
    const ssize_t n = ::read(fd, out.data() + at, out.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return Read::kFailed;
    }
    if (n == 0) break;
    at += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(at);
  return Read::kOk;
}

std::vector<fs::path> AllRoots() {
  std::vector<fs::path> roots;
  fs::path main = AssetStore::Root();
  if (!main.empty()) roots.push_back(main);
  for (auto& r : S().extraRoots) roots.push_back(r);
  return roots;
}

}  // namespace

std::recursive_mutex& AssetStore::Mutex() {
  static std::recursive_mutex m;
  return m;
}

fs::path AssetStore::Root() {
  std::lock_guard lock(Mutex());
  State& s = S();
  if (!s.overrideRoot.empty()) return s.overrideRoot;
  // Recomputed when the run's flags change (the executable sets them after start-up).
  const char* env = std::getenv("ZEL_ASSETS");
  std::string basis = RunOptions::Current().assetsDir + '\n' + (env ? env : "");
  if (!s.found || s.foundFor != basis) {
    fs::path root = FindRootFromEnvironment();
    // What was cached came from another folder.
    if (s.found && root != s.foundRoot) {
      s.cache.clear();
      s.sources.clear();
      DropRetained(s);
    }
    s.foundRoot = std::move(root);
    s.foundFor = basis;
    s.found = true;
  }
  return s.foundRoot;
}

void AssetStore::SetRoot(const fs::path& root) {
  std::lock_guard lock(Mutex());
  S().overrideRoot = root;
  S().cache.clear();
  S().sources.clear();
  DropRetained(S());
}

void AssetStore::AddSearchRoot(const fs::path& root) {
  std::lock_guard lock(Mutex());
  auto& r = S().extraRoots;
  if (std::find(r.begin(), r.end(), root) == r.end()) r.push_back(root);
  DropRetained(S());  // a new root may shadow what was read
}

void AssetStore::RemoveSearchRoot(const fs::path& root) {
  std::lock_guard lock(Mutex());
  auto& r = S().extraRoots;
  r.erase(std::remove(r.begin(), r.end(), root), r.end());
  DropRetained(S());
}

std::shared_ptr<void> AssetStore::Cached(std::type_index type, std::string_view path) {
  Root();  // drops the cache when the root moved
  State& s = S();
  Key key{type, std::string(path)};
  auto it = s.cache.find(key);
  if (it != s.cache.end()) return it->second;
  auto kept = s.retained.find(key);
  if (kept == s.retained.end()) return nullptr;
  // Used again only if its file is still the one it was parsed from.
  std::error_code ec, ec2;
  auto written = fs::last_write_time(kept->second.file, ec);
  auto size = fs::file_size(kept->second.file, ec2);
  if (ec || ec2 || written != kept->second.written || size != kept->second.size) {
    EraseRetained(s, kept);
    return nullptr;
  }
  std::shared_ptr<void> asset = kept->second.asset;
  Retained source = kept->second;
  source.asset.reset();
  EraseRetained(s, kept);
  s.sources[key] = std::move(source);
  s.cache[key] = asset;
  return asset;
}

void AssetStore::Store(std::type_index type, std::string_view path, std::shared_ptr<void> asset) {
  State& s = S();
  Key key{type, std::string(path)};
  if (Retainable(type) && s.lastPath == path) {
    Retained source;
    source.file = s.lastFile;
    std::error_code ec, ec2;
    source.written = fs::last_write_time(source.file, ec);
    source.size = fs::file_size(source.file, ec2);
    if (!ec && !ec2) s.sources[key] = std::move(source);
  }
  s.cache[std::move(key)] = std::move(asset);
}

bool AssetStore::Find(std::string_view path, const std::vector<std::string>& extensions,
                      AssetFile& out, bool read) {
  if (!SafeRelative(path)) {
    Log::WarningF("Asset path refused: '{}'", path);
    return false;
  }
  std::error_code ec;
  for (const fs::path& root : AllRoots()) {
    for (const std::string& ext : extensions) {
      // The path may already carry the extension.
      fs::path file =
          EndsWith(path, ext) ? root / std::string(path) : root / (std::string(path) + ext);
      if (read) {
        // Opened straight away: a missing name costs one call either way.
        const Read r = ReadAll(file, out.bytes);
        if (r == Read::kNotAFile) continue;
        if (r == Read::kFailed) {
          Log::ErrorF("Can't read asset file {}", file.string());
          return false;
        }
      } else if (!fs::is_regular_file(file, ec)) {
        continue;
      }
      out.path = std::string(path);
      out.file = file;
      out.extension = ext;
      if (read) {
        S().lastPath = out.path;
        S().lastFile = file;
      }
      return true;
    }
  }
  return false;
}

void AssetStore::ReportBad(const AssetFile& file, const std::string& error) {
  Log::ErrorF("Bad asset {}: {}", file.file.string(), error);
}

std::vector<std::string> AssetStore::List(std::string_view folder, bool recursive,
                                          const std::vector<std::string>& extensions) {
  std::lock_guard lock(Mutex());
  std::set<std::string> out;
  std::string base(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && !SafeRelative(base)) return {};
  auto consider = [&](const fs::path& root, const fs::directory_entry& e) {
    if (!e.is_regular_file()) return;
    std::string rel = e.path().lexically_relative(root).generic_string();
    std::string chosen;
    if (extensions.empty()) {
      // No filter: strip everything after the first dot of the file name ("a.mat.json" -> "a").
      std::string name = e.path().filename().string();
      size_t dot = name.find('.');
      chosen = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    } else {
      for (const std::string& ext : extensions)
        if (EndsWith(rel, ext) && ext.size() > chosen.size()) chosen = ext;
      if (chosen.empty()) return;
    }
    out.insert(rel.substr(0, rel.size() - chosen.size()));
  };
  for (const fs::path& root : AllRoots()) {
    std::error_code ec;
    fs::path dir = base.empty() ? root : root / base;
    if (!fs::is_directory(dir, ec)) continue;
    if (recursive) {
      for (auto it = fs::recursive_directory_iterator(dir, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        consider(root, *it);
    } else {
      for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
           it.increment(ec))
        consider(root, *it);
    }
  }
  return {out.begin(), out.end()};
}

size_t AssetStore::ReleaseUnused() {
  std::lock_guard lock(Mutex());
  State& s = S();
  auto& cache = s.cache;
  size_t released = 0;
  for (bool again = true; again;) {
    again = false;
    // Freed after the walk: an asset's destructor may touch the store.
    std::vector<std::shared_ptr<void>> going;
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.use_count() == 1) {
        auto source = s.sources.find(it->first);
        if (source != s.sources.end()) {
          Retained& kept = s.retained[it->first];
          s.retainedBytes -= kept.size;
          kept = std::move(source->second);
          kept.asset = std::move(it->second);
          kept.lastUse = ++s.useClock;
          s.retainedBytes += kept.size;
          s.sources.erase(source);
        } else {
          going.push_back(std::move(it->second));
        }
        it = cache.erase(it);
        ++released;
        again = true;
      } else {
        ++it;
      }
    }
  }
  TrimRetained(s);
  return released;
}

void AssetStore::Clear() {
  std::lock_guard lock(Mutex());
  S().cache.clear();
  S().sources.clear();
  DropRetained(S());
}

size_t AssetStore::CachedCount() {
  std::lock_guard lock(Mutex());
  return S().cache.size();
}

std::string AssetStore::AssetPathOf(const fs::path& file) {
  std::lock_guard lock(Mutex());
  for (const fs::path& root : AllRoots()) {
    fs::path rel = file.lexically_relative(root);
    std::string s = rel.generic_string();
    if (s.empty() || s.rfind("..", 0) == 0) continue;
    std::string name = rel.filename().string();
    size_t dot = name.find('.');
    if (dot != std::string::npos && dot > 0) s.resize(s.size() - (name.size() - dot));
    return s;
  }
  return {};
}

}  // namespace Engine
