#include "sim/morvel/MorvelRemoteConfig.h"

#include <optional>

#include <httplib.h>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "sim/SimScheduler.h"

namespace Sim {

namespace Arg = Engine::JavaArg;
using Engine::JavaValue;

namespace {

std::string AsText(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : Engine::Json::Dump(v);
}

void Failed() {
  Engine::Bridge::SendMessage("Morvel", "OnRemoteConfigFetchFailed", "");
}

// GETs a JSON object of values; empty optional on any failure.
std::optional<nlohmann::json> Download(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos || url.compare(0, scheme, "http") != 0) return std::nullopt;
  auto pathStart = url.find('/', scheme + 3);
  std::string host = url.substr(0, pathStart);
  std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  httplib::Client client(host);
  client.set_connection_timeout(3, 0);
  client.set_read_timeout(5, 0);
  auto res = client.Get(path.c_str());
  if (!res || res->status != 200) return std::nullopt;
  Engine::JsonLimits limits;
  limits.maxBytes = 1024 * 1024;
  limits.maxDepth = 32;
  auto parsed = Engine::Json::Parse(res->body, limits);
  if (!parsed.Ok() || !parsed.value.is_object()) return std::nullopt;
  return parsed.value;
}

}  // namespace

MorvelRemoteConfig::~MorvelRemoteConfig() {
  JoinFetch();
}

void MorvelRemoteConfig::JoinFetch() {
  if (thread_.joinable()) thread_.join();
}

void MorvelRemoteConfig::Fetched(const nlohmann::json& values) {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = values;
    text = Engine::Json::Dump(values_);
  }
  Engine::Bridge::SendMessage("Morvel", "OnRemoteConfigFetched", text);
}

JavaValue MorvelRemoteConfig::Call(const std::string& method, const Engine::JavaArgs& args) {
  const char* m = method.c_str();
  if (method == "fetchRemoteConfig") {
    Arg::Expect(args, 0, m);
    ++fetches_;
    const RemoteConfigSettings& s = settings_.remoteConfig;
    if (fetches_ <= s.failFirst || !settings_.network) {
      SimScheduler::Get().After(s.fetchSeconds, Failed);
    } else if (s.url.empty()) {
      SimScheduler::Get().After(s.fetchSeconds, [this, values = s.values] { Fetched(values); });
    } else {
      JoinFetch();
      thread_ = std::thread([this, url = s.url] {
        auto values = Download(url);
        if (values)
          Fetched(*values);
        else
          Failed();
      });
    }
    return {};
  }
  if (method == "getRemoteConfigValue") {
    Arg::Expect(args, 2, m);
    std::string key = Arg::String(args, 0, m);
    JavaValue fallback = args[1];
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return AsText(*it);
  }
  return JavaInstance::Call(method, args);
}

}  // namespace Sim
