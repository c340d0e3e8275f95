/*
 * Reports on the process and the machine: folders, names, a lasting device id, memory and network
 * state; it also opens links and starts the log file. Settable values live in one shared State,
 * with the strings and the opener under its mutex and the two numbers as atomics. Methods that
 * need a folder get it through DataPath or CachePath, which create it if missing. A reset hook
 * puts the opener and the network state back to their starting values.
 */
#include "engine/device/Application.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/RunOptions.h"
#include "engine/device/ProcessLauncher.h"

#ifndef ZEL_VERSION
#define ZEL_VERSION "0.0.0"
#endif
#ifndef ZEL_PACKAGE_ID
#define ZEL_PACKAGE_ID "com.lumora.zel"
#endif
#ifndef ZEL_PRODUCT_NAME
#define ZEL_PRODUCT_NAME "Zel"
#endif

namespace fs = std::filesystem;

namespace Engine {

namespace {
constexpr const char* kDeviceIdFile = "device-id";
constexpr const char* kLogFile = "zel.log";
constexpr const char* kPreviousLogFile = "zel-previous.log";
constexpr const char* kStoreFilePrefix = "settings.db";  // also its -wal and -shm companions

struct State {
  std::mutex mutex;
  // An empty name means the build's value. The cached deviceId is valid only for deviceIdFolder.
  std::string identifier, productName;
  std::string deviceIdFolder, deviceId;
  std::function<bool(const std::string&)> opener;
  std::atomic<int> reachability{static_cast<int>(Application::NetworkReachability::ViaLocalArea)};
  std::atomic<int64_t> graphicsMemoryMB{0};
};
State& S() {
  static State* s = new State();  // the log and other threads may ask late during exit
  return *s;
}

// A value that is not an absolute path is ignored. XDG_DATA_HOME=/data gives /data/zel; without
// it, HOME=/home/u gives /home/u/.local/share/zel, and with no HOME either the folder lies under
// /tmp.
std::string XdgFolder(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/zel";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/" + fallback + "/zel";
}

// The path is returned even when creation fails, so callers still have to handle files that won't
// open. A folder that already exists keeps its permissions.
std::string EnsureFolder(std::string path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return path;
  // The application's folders are private to the user, as on a phone.
  if (fs::create_directories(path, ec))
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) Log::Error("Can't create the folder " + path + ": " + ec.message());
  return path;
}

bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string NewDeviceId() {
  // The kernel's source directly: the id needs to be unique, not secret, and a first start need
  // not seed a whole generator for sixteen bytes.
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    std::ifstream("/dev/urandom", std::ios::binary).read(reinterpret_cast<char*>(bytes), 16);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: byte 0xa7 becomes a7, so 16 bytes give the 32 digits IsHexId asks for.
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Written to a temporary file, flushed and renamed, so a crash never leaves half an id.
bool WriteFileDurably(const std::string& path, const std::string& content, std::string* error) {
  // In the same folder as the target, because a rename replaces a file in one step only within a
  // file system.
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  // Flushed before the rename; otherwise a power cut could leave the final name on a file whose
  // content never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) *error = std::strerror(errno);
  ::close(fd);
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

int64_t ReadMemTotalKB() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  int64_t value = 0;
  std::string unit;
  // Reads name, number and unit in threes and stops at the first line of another shape; MemTotal
  // comes first on Linux.
  while (in >> key >> value >> unit)
    if (key == "MemTotal:") return value;
  return 0;
}

bool SchemeAllowed(std::string_view scheme) {
  std::string lower;
  for (char c : scheme)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower == "http" || lower == "https" || lower == "market";
}
}  // namespace

std::string Application::DataPathName() {
  const std::string& dir = RunOptions::Current().dataDir;
  return dir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : dir;
}

std::string Application::DataPath() {
  return EnsureFolder(DataPathName());
}

std::string Application::CachePath() {
  const std::string& dir = RunOptions::Current().dataDir;
  return EnsureFolder(dir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : dir + "/.cache");
}

bool Application::IsPlatformFile(std::string_view path) {
  // Only the last part of the path counts, so sub/zel.log matches too. The prefix test covers
  // settings.db-wal and settings.db-shm.
  const std::string name = fs::path(path).filename().string();
  return name == kDeviceIdFile || name == kLogFile || name == kPreviousLogFile ||
         name.rfind(kStoreFilePrefix, 0) == 0;
}

std::string Application::Identifier() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().identifier.empty() ? ZEL_PACKAGE_ID : S().identifier;
}
std::string Application::ProductName() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().productName.empty() ? ZEL_PRODUCT_NAME : S().productName;
}
std::string Application::Version() {
  return ZEL_VERSION;
}
void Application::SetIdentifier(std::string identifier) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().identifier = std::move(identifier);
}
void Application::SetProductName(std::string name) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().productName = std::move(name);
}

std::string Application::DeviceUniqueIdentifier() {
  const std::string folder = DataPath();
  State& s = S();
  // Held over the file work as well, so two threads asking at once cannot make two different ids.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.deviceIdFolder == folder && !s.deviceId.empty()) return s.deviceId;
  const std::string path = folder + "/" + kDeviceIdFile;
  std::string id;
  {
    std::ifstream in(path);
    std::getline(in, id);
  }
  // A missing file leaves id empty and gets a new one without a warning; other content that is not
  // 32 hex digits is logged and replaced.
  if (!IsHexId(id)) {
    if (!id.empty()) Log::Warning("The device id file was damaged; a new id is made");
    id = NewDeviceId();
    std::string error;
    if (!WriteFileDurably(path, id + "\n", &error))
      Log::Error("Can't keep the device id in " + path + ": " + error);
  }
  // Remembered even if the write failed, so the id at least stays the same for the rest of this
  // run.
  s.deviceIdFolder = folder;
  s.deviceId = id;
  return id;
}

Application::MemoryFigures Application::Memory() {
  MemoryFigures m;
  m.systemMemoryMB = SystemMemoryMB();
  m.graphicsMemoryMB = S().graphicsMemoryMB.load();
  const struct mallinfo2 info = mallinfo2();
  // uordblks and fordblks are the used and free parts of the arena, and hblkhd is memory mapped
  // separately for large blocks. With an arena of 100 MB, 70 of it used, and 20 mapped, this gives
  // 90 allocated, 120 reserved and 30 unused.
  m.allocatedBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
  m.reservedBytes = static_cast<int64_t>(info.arena + info.hblkhd);
  m.unusedReservedBytes = static_cast<int64_t>(info.fordblks);
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  // The second field counts pages: 1000 pages of 4096 bytes are 4096000 bytes. If the read fails,
  // the figure stays 0.
  if (statm >> size >> resident) m.residentBytes = resident * sysconf(_SC_PAGESIZE);
  return m;
}

int64_t Application::SystemMemoryMB() {
  return ReadMemTotalKB() / 1024;
}
void Application::SetGraphicsMemoryMB(int64_t mb) {
  S().graphicsMemoryMB = mb;
}

Application::NetworkReachability Application::InternetReachability() {
  return static_cast<NetworkReachability>(S().reachability.load());
}
void Application::SetInternetReachability(NetworkReachability r) {
  S().reachability = static_cast<int>(r);
}

int Application::TargetFrameRate() {
  return EngineLoop::Get().TargetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
  EngineLoop::Get().SetTargetFrameRate(fps);
}

bool Application::IsOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  const size_t colon = url.find(':');
  // Refusing a colon at the start also makes sure that scheme[0] below exists.
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  if (!SchemeAllowed(scheme)) return false;
  // Every link we hand out has an authority part: "scheme://something".
  const std::string_view rest = url.substr(colon + 1);
  // Needs the two slashes and at least one more character: //x has 3 and passes, // alone is
  // refused.
  return rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Application::OpenURL(std::string_view url) {
  const std::string link(url);
  if (!IsOpenableUrl(url)) {
    Log::Error("OpenURL refused: only http, https and market links open: " + link);
    return false;
  }
  // Copied under the lock and called after it is released, so an opener may itself call
  // SetUrlOpener without a deadlock.
  std::function<bool(const std::string&)> opener;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    opener = S().opener;
  }
  if (opener) return opener(link);
  std::string error;
  // Success only means that xdg-open was started, not that the page opened.
  if (!ProcessLauncher::SpawnDetached({"xdg-open", link}, &error)) {
    Log::Error("OpenURL could not start xdg-open: " + error);
    return false;
  }
  return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string& url)> opener) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().opener = std::move(opener);
}

std::string Application::LogFilePath() {
  return DataPath() + "/" + kLogFile;
}

void Application::StartLogFile() {
  const std::string folder = DataPath();
  const std::string path = folder + "/" + kLogFile;
  // The log's file setting is emptied before the rename below moves that file away, and set again
  // only once the new file proves writable.
  Log::SetFile({});
  std::error_code ec;
  // One run per file keeps the log from growing without end; the run before stays readable.
  if (fs::exists(path, ec)) fs::rename(path, folder + "/" + kPreviousLogFile, ec);
  {
    // Opening for append creates the file if needed and shows whether it can be written, without
    // changing its content.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
      Log::Error("Can't write the log file " + path + ": " + std::strerror(errno));
      return;
    }
  }
  Log::SetFile(path);
}

void Application::Quit() {
  EngineLoop::Get().Quit();
}

namespace {
// Links open in the browser again and the network is up, as at a start.
void ResetApplication() {
  // With an empty opener, OpenURL goes back to xdg-open.
  Application::SetUrlOpener(nullptr);
  Application::SetInternetReachability(Application::NetworkReachability::ViaLocalArea);
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Process, "application",
                                  ResetApplication);
}  // namespace

}  // namespace Engine
