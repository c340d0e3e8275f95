/*
 * Runs typed console lines against the command registry and supplies the console's own commands.
 * RunCommand splits the line, looks up category and name, converts the remaining pieces to the
 * registered parameter kinds and calls the operation. Results and refusals go to the engine log,
 * not back to the caller. The commands themselves save and share the log entries, clear stored
 * data and print folders.
 */
#include "frame/console/Console.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "frame/DeviceClock.h"
#include "frame/PlatformFacts.h"
#include "frame/StorageEx.h"

// Typed lines run as commands, and the console's own commands.
namespace Lumora {

// The marks run at program start and append to the registry. The given name replaces the
// operation's own, so this one is typed "save log", not "save savelog".
ZEL_CONSOLE_COMMAND(Console::SaveLog, "save", "log");
ZEL_CONSOLE_COMMAND(Console::ClearCache, "clear", "cache");
ZEL_CONSOLE_COMMAND(Console::ClearData, "clear", "data");
ZEL_CONSOLE_COMMAND(Console::PathData, "path", "data");
ZEL_CONSOLE_COMMAND(Console::PathCache, "path", "cache");
// With the help left empty, Describe builds it from the parameter name and type, starting
// "scale:".
ZEL_CONSOLE_COMMAND(Engine::Time::SetTimeScale, "time", "scale", "", {"scale"});

namespace {

// .NET-style ticks: 100 ns since 0001-01-01, the stamp in saved log names.
constexpr int64_t kTicksPerSecond = 10'000'000;
// 719,162 days of 86,400 seconds lie between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;

std::string Lower(std::string s) {
  return ConsoleAttribute::Lower(std::move(s));
}

// The result has at least one piece, even for an empty line. Two spaces in a row leave an empty
// piece between them, which counts like any other.
std::vector<std::string> SplitAtSpaces(const std::string& line) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t space = line.find(' ', start);
    pieces.push_back(
        line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) return pieces;
    start = space + 1;
  }
}

// The whole text must be a number in range: "12x", "1.5" read as int, an empty piece and an
// overflowing value all give 0. from_chars ignores the locale, so the decimal separator is a point
// everywhere.
template <class T>
T ParseOrZero(const std::string& s) {
  T value{};
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  if (begin != end && *begin == '+') ++begin;  // "+5" is a number too
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && begin != end ? value : T{};
}

}  // namespace

void Console::RunCommand(const std::string& str) {
  // Compared with the whole line, since a single word would be turned away below as having no
  // command name.
  if (Lower(str) == "help") {
    std::string text = methods().empty() ? "No command founded!" : "List of commands:\n";
    for (const auto& m : methods()) text += m.space + " " + m.name + " " + m.help + "\n";
    Engine::Log::Info(text);
    return;
  }
  Engine::Log::Info("Execute: " + str);
  const std::vector<std::string> pieces = SplitAtSpaces(str);
  if (pieces.size() < 2) {
    Engine::Log::Info("Nothing to execute!");
    return;
  }
  const std::string space = Lower(pieces[0]);
  const std::string name = Lower(pieces[1]);
  // Registered names are already in lower case, so lowering the typed pieces makes the match
  // ignore case. If two commands share a name, the first registered wins.
  auto found = std::find_if(methods().begin(), methods().end(), [&](const MethodObject& m) {
    return m.space == space && m.name == name;
  });
  if (found == methods().end()) {
    Engine::Log::Info("Command not found!");
    return;
  }
  const MethodObject& m = *found;
  // Operations that need an object are registered without a call, so invoking one would throw.
  if (!m.isStatic || !m.call) {
    Engine::Log::Info("Function is not static!");
    return;
  }
  std::vector<ConsoleArgument> args;
  // A command without parameters ignores whatever follows its name: "save log now" still saves.
  if (!m.parameters.empty()) {
    // Category and name take two pieces: "time scale 0.5" has three, which fits one parameter.
    if (pieces.size() != m.parameters.size() + 2) {
      Engine::Log::Info("Mismatched parameters!\n" + m.space + " " + m.name + " " + m.help);
      return;
    }
    for (size_t i = 0; i < m.parameters.size(); ++i) {
      const std::string& piece = pieces[i + 2];
      ConsoleArgument a;
      a.kind = m.parameters[i];
      switch (a.kind) {
        case ConsoleArgument::Kind::Bool:
          // Anything but "true" in any case is false, "1" included.
          a.b = Lower(piece) == "true";
          break;
        case ConsoleArgument::Kind::Int:
          a.i = ParseOrZero<int>(piece);
          break;
        case ConsoleArgument::Kind::Float:
          a.f = ParseOrZero<float>(piece);
          break;
        case ConsoleArgument::Kind::String:
          a.s = piece;
          break;
        case ConsoleArgument::Kind::Other:
          // Refused here because the registered call does nothing when a parameter has such a
          // type.
          Engine::Log::Info("Not a type value!");
          return;
      }
      args.push_back(std::move(a));
    }
  }
  try {
    m.call(args);
  } catch (const std::exception& e) {
    Engine::Log::Error("Command " + m.space + " " + m.name + " failed: " + e.what());
  }
}

void Console::SaveLog() {
  std::string text;
  for (const auto& e : textList) {
    for (char ch : e.ShownText()) {
      // Line breaks inside an entry become "\r\n", the same ending each entry gets.
      if (ch == '\n') text += '\r';
      text += ch;
    }
    text += "\r\n";
  }
  const DeviceClock::DateTime now = DeviceClock::Now();
  // The offset makes the stamp local time, matching the clock of the device.
  const int64_t localSeconds = DeviceClock::UnixSeconds() + now.utcOffsetSeconds;
  int64_t ticks = (localSeconds + kUnixEpochSeconds) * kTicksPerSecond;
  const std::string folder = Engine::Application::CachePath();
  // An error here is not examined: if the folder cannot be made, opening the file fails and is
  // reported below.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto pathFor = [&](int64_t t) {
    return (std::filesystem::path(folder) / ("log" + std::to_string(t) + ".txt")).string();
  };
  // The clock reads whole seconds: a second save within one keeps the first file.
  while (std::filesystem::exists(pathFor(ticks), ec)) ++ticks;
  const std::string path = pathFor(ticks);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the check that follows also catches a write that fails only at
  // the end.
  out.close();
  if (!out) {
    Engine::Log::Error("Can't save the file: " + path);
    return;
  }
  Engine::Log::Info("Saved to " + path);
  // The attachment joins the shared text only; the saved file holds just the log.
  std::string shared = text;
  if (logAttachment) {
    const std::string attachment = logAttachment();
    if (!attachment.empty()) shared += "\r\n" + attachment;
  }
  ShareText(Engine::Application::ProductName() + " " + Engine::Application::Version(), shared);
}

void Console::ShareText(const std::string& title, const std::string& message) {
  try {
    Engine::JavaClass intentClass("android.content.Intent");
    Engine::JavaObject intent = Engine::JavaObject::New("android.content.Intent");
    // setAction, putExtra and setType return the Intent itself, so these calls name an object
    // result and drop it.
    intent.Call<Engine::JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    if (!title.empty())
      intent.Call<Engine::JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TITLE"),
                                      title);
    intent.Call<Engine::JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                                    message);
    intent.Call<Engine::JavaObject>("setType", std::string("text/plain"));
    Engine::Bridge::CurrentActivity().Call("startActivity", intent);
  } catch (...) {
    // Sharing is best effort: no share sheet is no problem for the game.
  }
}

void Console::ClearCache() {
  // This also drops settings kept in the store, such as the vibration switch, which then reads as
  // on again.
  Engine::KeyValueStore::Main().DeleteAll();
  std::error_code ec;
  const std::string cache = PlatformFacts::TemporaryCachePath();
  // The error code keeps a missing or unreadable folder from throwing; the loop just ends.
  for (std::filesystem::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    if (PlatformFacts::IsPlatformFile(it->path().string())) continue;
    // A separate code, so an entry that cannot be removed does not stop the loop.
    std::error_code rec;
    std::filesystem::remove_all(it->path(), rec);
  }
  Engine::Log::Info("Cache Cleared");
}

void Console::ClearData() {
  // Logs its own line first, so this command prints two.
  ClearCache();
  StorageEx::ClearData();
  Engine::Log::Info("Data Cleared");
}

void Console::PathData() {
  Engine::Log::Info(Engine::Application::DataPath());
}

// Prints the folder SaveLog writes its files to.
void Console::PathCache() {
  Engine::Log::Info(Engine::Application::CachePath());
}

}  // namespace Lumora
