#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
struct LogState {
  std::mutex mutex;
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
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m, false); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m, true); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m, true); }

std::string Log::CurrentStackTrace(int skip) {
  void* frames[32];
  int n = backtrace(frames, 32);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  for (int i = skip; i < n && names; ++i) {
    out += names[i];
    out += '\n';
  }
  free(names);
  return out;
}

void Log::Write(LogLevel level, std::string_view message, bool withStackTrace) {
  LogState& s = State();
  std::string msg(message);
  std::string trace;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (withStackTrace && s.stackTraces && level != LogLevel::Info) trace = CurrentStackTrace(3);
    if (s.toStderr && level >= s.stderrLevel)
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
    if (s.file) {
      std::fprintf(s.file, "[%s] %s\n", LevelName(level), msg.c_str());
      std::fflush(s.file);
    }
    for (auto& [id, cb] : s.callbacks) cb(level, msg, trace);
  }
}

uint64_t Log::AddCallback(Callback cb) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.callbacks.emplace_back(++s.lastId, std::move(cb));
  return s.lastId;
}

void Log::RemoveCallback(uint64_t id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto it = s.callbacks.begin(); it != s.callbacks.end(); ++it)
    if (it->first == id) {
      s.callbacks.erase(it);
      return;
    }
}

void Log::SetStackTraces(bool enabled) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().stackTraces = enabled;
}
void Log::SetStderr(bool enabled) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().toStderr = enabled;
}
void Log::SetMinimumStderrLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().stderrLevel = level;
}
void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

}  // namespace Engine
