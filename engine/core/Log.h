#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <optional>

#include <fmt/format.h>

namespace Engine {

// Debug is a threshold only (no line is written at it): everything reaches stderr, and warnings
// and errors bring their stack traces along.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

// The engine's log: stderr, an optional log file, and callbacks that may be called from any
// thread (each sink runs under the log's lock; a line a callback logs skips the callbacks, and a
// callback that throws is reported on stderr and the others still run).
class Log {
 public:
  using Callback = std::function<void(LogLevel level, const std::string& message,
                                      const std::string& stackTrace)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message, bool withStackTrace);

  template <class... A>
  static void InfoF(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void WarningF(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void ErrorF(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  static uint64_t AddCallback(Callback cb);
  static void RemoveCallback(uint64_t id);
  // Warnings and errors carry a stack trace unless turned off; information lines never do.
  static void SetStackTraces(bool enabled);
  static void SetStderr(bool enabled);
  // The lowest level that reaches stderr (the file and the callbacks get every line). At Debug,
  // stderr also shows the stack traces of warnings and errors.
  static void SetMinimumStderrLevel(LogLevel level);
  static LogLevel MinimumStderrLevel();
  // "debug", "info", "warn" (or "warning"), "error"; nothing for any other word.
  static std::optional<LogLevel> ParseLevel(std::string_view name);
  // Appends every line to this file (empty path closes it).
  static void SetFile(const std::string& path);
  static std::string CurrentStackTrace(int skip = 2);
};

}  // namespace Engine
