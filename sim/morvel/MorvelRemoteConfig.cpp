/*
 * Serves remote config values to the game. fetchRemoteConfig leads to a scheduled failure, the
 * values from the settings or a download, and getRemoteConfigValue reads what the last success
 * left in values_. Both successful paths end in Fetched, which replaces values_ as a whole; Failed
 * only sends its message, so earlier values stay readable. transfer_ holds the latest download so
 * that it can be aborted.
 */
#include "sim/morvel/MorvelRemoteConfig.h"

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/Json.h"
#include "sim/SimScheduler.h"

namespace Sim {

namespace Arg = Engine::JavaArg;
using Engine::JavaValue;

namespace {

// A string comes back without JSON quotes, anything else as JSON text: "on" gives on, and the
// number 3 gives 3.
std::string AsText(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : Engine::Json::Dump(v);
}

void Failed() {
  Engine::Bridge::SendMessage("Morvel", "OnRemoteConfigFetchFailed", "");
}

}  // namespace

MorvelRemoteConfig::~MorvelRemoteConfig() {
  CancelFetch();
}

void MorvelRemoteConfig::CancelFetch() {
  if (transfer_) transfer_->Abort();
}

bool MorvelRemoteConfig::FetchInFlight() const {
  // transfer_ stays set after a download ends, so the pointer alone does not tell whether one is
  // still running.
  return transfer_ && !transfer_->IsDone();
}

void MorvelRemoteConfig::Fetched(const nlohmann::json& values) {
  // Stored before the message is sent, so a handler that reads a value gets the new one.
  values_ = values;
  Engine::Bridge::SendMessage("Morvel", "OnRemoteConfigFetched", Engine::Json::Dump(values_));
}

void MorvelRemoteConfig::Download(const std::string& url) {
  const RemoteConfigSettings& s = settings_.remoteConfig;
  Engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = s.connectTimeoutSeconds;
  request.timeoutSeconds = s.timeoutSeconds;
  request.maxBodyBytes = s.maxBytes;
  request.headers = {{"Accept", "application/json"}};
  // A newer fetch replaces one still waiting; the old one never answers.
  CancelFetch();
  Engine::HttpClient::Install();
  transfer_ = Engine::HttpClient::Main().Send(
      std::move(request), [this, url](const Engine::HttpResponse& res) {
        // A completed transfer can still carry an error status, so 404 fails like a broken
        // connection, and so does any other status than 200.
        if (res.result != Engine::HttpResponse::Result::Completed || res.statusCode != 200) {
          Engine::Log::Info("[Sim] Remote config from " + url +
                            " failed: " + Engine::HttpResponse::ResultName(res.result) + " " +
                            std::to_string(res.statusCode) + " " + res.error);
          Failed();
          return;
        }
        Engine::JsonLimits limits;
        limits.maxBytes = settings_.remoteConfig.maxBytes;
        limits.maxDepth = 32;
        auto parsed = Engine::Json::Parse(res.body, limits);
        // Valid JSON such as an array or a number is refused too, because values are looked up by
        // key in an object.
        if (!parsed.Ok() || !parsed.value.is_object()) {
          Engine::Log::Info("[Sim] Remote config from " + url + " is not a JSON object (" +
                            std::to_string(res.body.size()) + " bytes)");
          Failed();
          return;
        }
        Fetched(parsed.value);
      });
}

JavaValue MorvelRemoteConfig::Call(const std::string& method, const Engine::JavaArgs& args) {
  const char* m = method.c_str();
  if (method == "fetchRemoteConfig") {
    Arg::Expect(args, 0, m);
    ++fetches_;
    const RemoteConfigSettings& s = settings_.remoteConfig;
    // fetches_ is already raised here: with failFirst 2, fetches 1 and 2 fail and the third goes
    // on. Fetches made without network count too.
    if (fetches_ <= s.failFirst || !settings_.network) {
      SimScheduler::Get().After(s.fetchSeconds, Failed);
    } else if (s.url.empty()) {
      // The values are copied at the call, so a change to the settings during the delay does not
      // reach this answer.
      SimScheduler::Get().After(s.fetchSeconds, [this, values = s.values] { Fetched(values); });
    } else {
      Download(s.url);
    }
    return {};
  }
  if (method == "getRemoteConfigValue") {
    Arg::Expect(args, 2, m);
    std::string key = Arg::String(args, 0, m);
    JavaValue fallback = args[1];
    auto it = values_.find(key);
    // The fallback keeps the type the caller passed, while a value that is found comes back as
    // text, even a number.
    if (it == values_.end()) return fallback;
    return AsText(*it);
  }
  return JavaInstance::Call(method, args);
}

}  // namespace Sim
