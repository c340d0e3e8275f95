#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Facts about the application and the device it runs on, and the few things it may ask of the
// desktop (open a link, quit). Folders are created on first use.
class Application {
 public:
  enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

  struct MemoryFigures {
    int64_t systemMemoryMB = 0;       // physical memory of the machine
    int64_t graphicsMemoryMB = 0;     // as the renderer reports it; 0 when unknown
    int64_t allocatedBytes = 0;       // heap in use by the process
    int64_t reservedBytes = 0;        // heap the process holds from the system
    int64_t unusedReservedBytes = 0;  // reserved but not in use
    int64_t residentBytes = 0;        // resident set of the process
  };

  // The private data folder: --data-dir when given, else $XDG_DATA_HOME/zel (~/.local/share/zel).
  static std::string DataPath();
  // The same folder without creating it (cheap: no file system access).
  static std::string DataPathName();
  // The temporary cache folder: <data dir>/.cache with --data-dir, else $XDG_CACHE_HOME/zel.
  static std::string CachePath();
  // Files of the engine kept in the data folder (device id, key-value store, log): clearing the
  // game's own files must leave them alone.
  static bool IsPlatformFile(std::string_view path);

  static std::string Identifier();   // package identifier, e.g. com.lumora.zel
  static std::string ProductName();  // e.g. Zel
  static std::string Version();      // the build's version, e.g. 0.1.0
  // Tests and stand-ins change what the application reports; empty restores the build's value.
  static void SetIdentifier(std::string identifier);
  static void SetProductName(std::string name);

  // Made once per data folder and kept there, like a phone's per-install identifier:
  // 32 lower-case hexadecimal digits.
  static std::string DeviceUniqueIdentifier();

  static MemoryFigures Memory();
  static int64_t SystemMemoryMB();
  static void SetGraphicsMemoryMB(int64_t mb);

  // Thread-safe; the stand-in services flip it to play "no network".
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability r);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Hands an http, https or market link to the desktop's opener, without a shell. Any other
  // scheme, or a link with control characters or spaces, is refused with a logged error.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  // Tests and stand-ins see links instead of the desktop (none: the desktop's opener again).
  static void SetUrlOpener(std::function<bool(const std::string& url)> opener);

  // Starts the log file in the data folder for this run, keeping the previous run's beside it.
  static void StartLogFile();
  static std::string LogFilePath();

  static void Quit();
};

}  // namespace Engine
