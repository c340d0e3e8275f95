/*
 * Sends each log line to stderr, then the log file, then the callbacks, all from Write and under
 * one lock, so threads take turns and a slow callback holds up every other thread that logs. The
 * level functions only choose the level and whether a stack trace is wanted. The setters change
 * the shared state under the same lock, which a callback can take again on its own thread.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
struct LogState {
  // Recursive: a callback may add or remove callbacks, or log, on its own thread.
  std::recursive_mutex mutex;
  std::vector<std::pair<uint64_t, Log::Callback>> callbacks;
  uint64_t lastId = 0;
  bool stackTraces = true;
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  FILE* file = nullptr;
};
LogState& State() {
  static LogState* s = new LogState();  // outlives static destructors that still log
  return *s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
// Set while this thread runs the callbacks: a line logged from inside one reaches stderr and the
// file but not the callbacks again, which would recurse without end.
thread_local bool inCallbacks = false;
}  // namespace

void Log::Info(std::string_view m) {
  Write(LogLevel::Info, m, false);
}
void Log::Warning(std::string_view m) {
  Write(LogLevel::Warning, m, true);
}
void Log::Error(std::string_view m) {
  Write(LogLevel::Error, m, true);
}

std::string Log::CurrentStackTrace(int skip) {
  void* frames[32];
  int n = backtrace(frames, 32);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  // Frame 0 is this function itself. With a skip of 3, as Write passes, the trace leaves out
  // CurrentStackTrace, Write and Warning or Error and begins at the code that logged, if none of
  // them was inlined. When backtrace_symbols fails, names is null and the trace stays empty.
  for (int i = skip; i < n && names; ++i) {
    out += names[i];
    out += '\n';
  }
  // One block holds the array and its strings, so a single free releases both.
  free(names);
  return out;
}

void Log::Write(LogLevel level, std::string_view message, bool withStackTrace) {
  LogState& s = State();
  // A string_view need not end in a null, which %s relies on, and the callbacks take a
  // std::string.
  std::string msg(message);
  std::string trace;
  {
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (withStackTrace && s.stackTraces && level >= LogLevel::Warning) trace = CurrentStackTrace(3);
    if (s.toStderr && level >= s.stderrLevel) {
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
      if (s.stderrLevel == LogLevel::Debug && !trace.empty())
        std::fprintf(stderr, "%s", trace.c_str());
    }
    if (s.file) {
      std::fprintf(s.file, "[%s] %s\n", LevelName(level), msg.c_str());
      std::fflush(s.file);
    }
    if (inCallbacks || s.callbacks.empty()) return;
    inCallbacks = true;
    // A copy: callbacks may remove themselves (or others) while the list is walked.
    auto callbacks = s.callbacks;
    for (auto& [id, cb] : callbacks) {
      bool still = false;
      // Looked up by id in the live list, so a callback removed by an earlier one is not called;
      // one added during the walk is not in the copy and misses this line.
      for (auto& entry : s.callbacks) still = still || entry.first == id;
      if (!still) continue;
      // An exception leaving this loop would skip the reset of inCallbacks and cut this thread's
      // later lines off from the callbacks.
      try {
        cb(level, msg, trace);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] A log callback failed: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "[error] A log callback failed\n");
      }
    }
    inCallbacks = false;
  }
}

uint64_t Log::AddCallback(Callback cb) {
  LogState& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Ids start at 1 and are not reused, so removing an old id cannot hit a newer callback.
  s.callbacks.emplace_back(++s.lastId, std::move(cb));
  return s.lastId;
}

void Log::RemoveCallback(uint64_t id) {
  LogState& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  for (auto it = s.callbacks.begin(); it != s.callbacks.end(); ++it)
    if (it->first == id) {
      s.callbacks.erase(it);
      return;
    }
}

void Log::SetStackTraces(bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().stackTraces = enabled;
}
void Log::SetStderr(bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().toStderr = enabled;
}
void Log::SetMinimumStderrLevel(LogLevel level) {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  State().stderrLevel = level;
}
LogLevel Log::MinimumStderrLevel() {
  std::lock_guard<std::recursive_mutex> lock(State().mutex);
  return State().stderrLevel;
}
std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "info") return LogLevel::Info;
  if (name == "warn" || name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return std::nullopt;
}
void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // A failed open also leaves null here, and Write then skips the file.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

}  // namespace Engine
