/*
 * Records analytics calls. Each branch of Call checks the arguments and names them in a JSON
 * object, then Append stamps the event, keeps it in memory and adds it to a file. Append runs
 * after the branches, so a call that throws on its arguments, or whose name is unknown, leaves no
 * event.
 */
#include "sim/morvel/MorvelAnalytics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Json.h"

namespace Sim {

namespace Arg = Engine::JavaArg;
using Engine::JavaValue;

JavaValue MorvelAnalytics::Call(const std::string& method, const Engine::JavaArgs& args) {
  const char* m = method.c_str();
  nlohmann::json a;
  if (method == "setUserProperty") {
    Arg::Expect(args, 2, m);
    a = {{"key", Arg::String(args, 0, m)}, {"value", Arg::String(args, 1, m)}};
  } else if (method == "levelStart") {
    Arg::Expect(args, 1, m);
    a = {{"level", Arg::String(args, 0, m)}};
  } else if (method == "levelEnd") {
    Arg::Expect(args, 2, m);
    a = {{"level", Arg::String(args, 0, m)}, {"outcome", Arg::String(args, 1, m)}};
  } else if (method == "earnResource" || method == "spendResource") {
    Arg::Expect(args, 2, m);
    // The amount is a Java Long object: an int here is a wrong call.
    if (!std::holds_alternative<int64_t>(args[1]))
      throw Engine::JavaException("java.lang.NoSuchMethodError: " + method +
                                  " takes (String,Long)");
    // std::get would throw std::bad_variant_access for another type; the check above reports that
    // as a Java error first.
    a = {{"currency", Arg::String(args, 0, m)}, {"amount", std::get<int64_t>(args[1])}};
  } else if (method == "adShowRequest" || method == "adShowSuccess" || method == "adShowFailed") {
    Arg::Expect(args, 2, m);
    a = {{"type", Arg::String(args, 0, m)}, {"placement", Arg::String(args, 1, m)}};
  } else if (method == "logEvent") {
    Arg::Expect(args, 2, m);
    Engine::JavaRef map = Arg::Object(args, 1, m);
    if (map && map->ClassName() != "java.util.HashMap")
      throw Engine::JavaException("java.lang.ClassCastException: logEvent takes a HashMap");
    // A null map is accepted and recorded as empty params; only an object of another class throws.
    nlohmann::json params = map ? map->Describe() : nlohmann::json::object();
    if (!params.is_object()) params = nlohmann::json::object();
    a = {{"name", Arg::String(args, 0, m)}, {"params", params}};
  } else {
    return JavaInstance::Call(method, args);
  }
  // Each inner pair starts with a string, so the library builds an object, such as
  // {"event":"levelStart","args":{"level":"3"}}.
  Append({{"event", method}, {"args", a}});
  return {};
}

void MorvelAnalytics::Append(nlohmann::json line) {
  line["frame"] = Engine::Time::FrameCount();
  line["t"] = Engine::Time::RealtimeSinceStartup();
  // Stored before any file work, so events has the line even when there is no data folder or the
  // file can't be opened.
  events.push_back(line);
  std::string text = Engine::Json::Dump(line);
  if (settings_.analyticsDebug) fmt::print(stderr, "[Sim analytics] {}\n", text);
  std::string folder = Engine::Bridge::DataFolder();
  if (folder.empty()) return;
  std::filesystem::path path = std::filesystem::path(folder) / "sim" / "analytics.jsonl";
  std::error_code ec;
  // An error here lands in ec and is not thrown; if the folder is missing, the open below fails
  // and logs the warning.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Append mode keeps the lines of earlier runs, and the file is closed again after each event.
  std::ofstream out(path, std::ios::app);
  if (!out) {
    Engine::Log::Warning("[Sim] Can't write " + path.string());
    return;
  }
  out << text << '\n';
}

}  // namespace Sim
