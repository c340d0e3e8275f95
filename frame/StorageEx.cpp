/*
 * Stores records as scrambled files below the data folder. A write goes from WriteText, which
 * scrambles the JSON, through SaveData and WriteFileDurably to DurableReplace; a read comes back
 * through LoadData and ReadText to the parser call in the header. File names are derived from the
 * key by EncryptName, so a change there or in the scrambling leaves existing files unfound or
 * unreadable. The remaining functions tidy the folder: leftover temporary files, unreadable files
 * set aside, and a full clear.
 */
#include "frame/StorageEx.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>

#include "engine/core/Log.h"
#include "engine/util/Base64.h"
#include "frame/Core.h"
#include "frame/PlatformFacts.h"

namespace fs = std::filesystem;

namespace Lumora {

namespace {

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Writes all bytes to fd; false with errno set on failure.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped: after 4 of
    // 10 bytes, 6 remain. EINTR means nothing was written yet, and the same call is repeated.
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Replaces the file at path with data: a temporary file in the same folder, flushed to disk,
// renamed over the old one, then the folder flushed. On failure the old file stays as it was.
std::string DurableReplace(const fs::path& path, std::span<const uint8_t> data) {
  static std::atomic<uint64_t> counter{0};
  fs::path folder = path.parent_path();
  // Must keep matching kTemp in RemoveLeftoverTemporaryFiles. For "a.lumora", process 812 and
  // counter 3 the name is ".a.lumora.tmp812-3". The process id and the atomic counter keep
  // simultaneous writes out of each other's temporary file.
  std::string tempName(1, '.');
  tempName += path.filename().string();
  tempName += ".tmp";
  tempName += std::to_string(::getpid());
  tempName += '-';
  tempName += std::to_string(++counter);
  fs::path temp = folder / tempName;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Errno(temp.string());
  // The data has to be on disk before the rename; otherwise a crash could leave the new name
  // pointing at incomplete content.
  if (!WriteAll(fd, data.data(), data.size()) || ::fsync(fd) != 0) {
    // The text is built before close and unlink, since either may change errno.
    std::string error = Errno(temp.string());
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  }
  if (::close(fd) != 0) {
    std::string error = Errno(temp.string());
    ::unlink(temp.c_str());
    return error;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string error = Errno(path.string());
    ::unlink(temp.c_str());
    return error;
  }
  // The rename is a change to the folder, so the folder is flushed as well for the new name to
  // survive a power loss. The new content is already in place here, so this step does not alter
  // the result.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace

std::string StorageEx::DataFolder() {
  return PlatformFacts::PersistentDataPath();
}

std::string StorageEx::FullPath(const std::string& path) {
  return (fs::path(DataFolder()) / path).string();
}

std::string StorageEx::WriteFileDurably(const std::string& fullPath,
                                        std::span<const uint8_t> data) {
  fs::path full(fullPath);
  std::error_code ec;
  // A folder that already exists sets no error, so ec reports only a real failure.
  fs::create_directories(full.parent_path(), ec);
  if (ec) return ec.message();
  return DurableReplace(full, data);
}

void StorageEx::SaveData(const std::string& path, std::span<const uint8_t> data) {
  std::string error = WriteFileDurably(FullPath(path), data);
  if (!error.empty()) Engine::Log::Error("Can't save the file: " + error);
}

int StorageEx::RemoveLeftoverTemporaryFiles() {
  // The temporary names of DurableReplace: ".NAME.tmpPID-N".
  static const std::regex kTemp(R"(^\..+\.tmp([0-9]+)-[0-9]+$)");
  const std::string ownPid = std::to_string(::getpid());
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(DataFolder(), fs::directory_options::skip_permission_denied,
                                      ec);
  // Both the constructor and increment report through ec instead of throwing. A data folder that
  // does not exist sets ec at once, and the result is 0.
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    std::smatch m;
    // Group 1 is the process id, 812 in ".a.lumora.tmp812-3". Files with this process's own id may
    // belong to a write in progress on another thread, so they are left alone.
    if (!std::regex_match(name, m, kTemp) || m[1].str() == ownPid) continue;
    if (fs::remove(it->path(), fec)) ++removed;
  }
  if (removed > 0)
    Engine::Log::Info("Removed " + std::to_string(removed) +
                      " temporary file(s) left by interrupted saves");
  return removed;
}

std::string StorageEx::MoveAsideUnreadable(const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const fs::path from = fs::path(DataFolder()) / path;
  std::string target = path + ".unreadable-" + stamp;
  // Never over an older copy moved aside in the same second.
  std::error_code ec;
  // rename replaces an existing target silently, so a free name is looked for first: the second
  // file of one second ends in "-2", the third in "-3".
  for (int n = 2; fs::exists(fs::path(DataFolder()) / target, ec); ++n)
    target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  fs::rename(from, fs::path(DataFolder()) / target, ec);
  if (ec) {
    Engine::Log::Error("Can't move the unreadable file " + path + " aside: " + ec.message());
    return {};
  }
  return target;
}

std::optional<std::vector<uint8_t>> StorageEx::LoadData(const std::string& path) {
  fs::path full = fs::path(DataFolder()) / path;
  int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A key that was never saved is an ordinary case, so it gives none without a log entry.
    if (errno == ENOENT) return std::nullopt;
    Engine::Log::Error("Can't read file: " + Errno(full.string()));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  for (;;) {
    ssize_t r = ::read(fd, buffer, sizeof buffer);
    if (r < 0) {
      if (errno == EINTR) continue;
      Engine::Log::Error("Can't read file: " + Errno(full.string()));
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + r);
  }
  ::close(fd);
  // An empty file gives an empty vector here, not none; ReadText is what treats the two alike.
  return bytes;
}

std::string StorageEx::EncryptString(std::string_view value) {
  std::vector<uint8_t> bytes(value.begin(), value.end());
  Core::EncryptInPlace(bytes);
  return Engine::Base64::Encode(std::span<const uint8_t>(bytes));
}

// Base64 can contain '/', which would split the name into folders. The letters put in cannot be
// told from original ones ("q+/=" becomes "qpse"), so a key cannot be recovered from its file
// name.
std::string StorageEx::EncryptName(std::string_view value) {
  std::string s = EncryptString(value);
  for (char& c : s) {
    switch (c) {
      case '+':
        c = 'p';
        break;
      case '/':
        c = 's';
        break;
      case '=':
        c = 'e';
        break;
      case '.':
        c = 'd';
        break;
      default:
        break;
    }
  }
  return s;
}

void StorageEx::WriteText(const std::string& key, const std::string& json) {
  // Scrambling overwrites its buffer, so it works on a byte copy and the caller's text stays as it
  // was.
  std::vector<uint8_t> bytes(json.begin(), json.end());
  Core::EncryptInPlace(bytes);
  SaveData(FileNameOf(key), bytes);
}

std::optional<std::string> StorageEx::ReadText(const std::string& key) {
  auto bytes = LoadData(FileNameOf(key));
  // An empty file counts as no record: ReadRecord returns false without reporting a bad one, and
  // the caller gets its default value.
  if (!bytes || bytes->empty()) return std::nullopt;
  Core::DecryptInPlace(*bytes);
  return std::string(bytes->begin(), bytes->end());
}

void StorageEx::ReportBadRecord(const std::string& key, const std::string& error) {
  Engine::Log::Error("Can't read file: " + FileNameOf(key) + " holds no valid record (" + error +
                     ")");
}

void StorageEx::ClearData() {
  auto clearFolder = [](const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return;
    // Entries are collected first and deleted afterwards, because it is unspecified whether an
    // open directory iterator still visits entries removed meanwhile.
    std::vector<fs::path> files, folders;
    for (; it != end; it.increment(ec)) {
      if (ec) break;
      std::error_code tec;
      if (it->is_directory(tec))
        folders.push_back(it->path());
      else
        files.push_back(it->path());
    }
    for (auto& f : files) {
      std::error_code rec;
      if (!PlatformFacts::IsPlatformFile(f.string())) fs::remove(f, rec);
    }
    for (auto& d : folders) {
      std::error_code rec;
      // The platform's own entries are kept, but the test is made only on the top level: a folder
      // that does not count as one goes with everything in it.
      if (!PlatformFacts::IsPlatformFile(d.string())) fs::remove_all(d, rec);
    }
  };
  std::string cache = PlatformFacts::TemporaryCachePath();
  std::string data = DataFolder();
  clearFolder(data);
  clearFolder(cache);
}

}  // namespace Lumora
