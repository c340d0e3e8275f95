/*
 * Passes analytics events, ad reports and remote configuration requests to the static facades of
 * OvaMorvel, logging a prefixed line before each call. Numeric configuration values travel as
 * text: the default is formatted and sent with the key, and the answer is parsed strictly, with
 * the default standing in when that fails. A fetch reports its result through the shared slots of
 * OvaMorvel::Events, not through a return value. The LogEvent forms that take no map share
 * parameters_, so one instance must not run them on two threads at once.
 */
#include "platform/morvel/Analytics.h"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "platform/morvel/OvaMorvel.h"

namespace Morvel {

using Engine::Log;

namespace {
// Where + joins it to a literal, that literal is wrapped in std::string, since two character
// pointers cannot be added.
constexpr const char* kPrefix = "[Analytics] [Morvel] ";

// Text made only of blanks gives an empty string; the early return also keeps npos out of the
// substr arithmetic.
std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// True only when the whole trimmed text is one number in range: " +42 " gives 42, while "12.5"
// stops at the dot and "3000000000" overflows, so both fail. from_chars takes no leading plus,
// hence the erase. After "12abc" out already holds 12 although the result is false, so read out
// only on true.
bool ParseInt(const std::string& text, int32_t& out) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && end == t.data() + t.size();
}

// Works like ParseInt but takes fractions and exponents: "1.5e2" gives 150. from_chars ignores the
// locale, so the decimal separator is a dot everywhere.
bool ParseFloat(const std::string& text, float& out) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && end == t.data() + t.size();
}

std::string MapText(const std::unordered_map<std::string, std::string>& m) {
  return Engine::Json::Dump(nlohmann::json(m));
}
}  // namespace

std::string AdTypeName(Infrastructure::Ad::Type type) {
  switch (type) {
    case Infrastructure::Ad::Type::Interstitial:
      return "Interstitial";
    case Infrastructure::Ad::Type::Rewarded:
      return "Rewarded";
    case Infrastructure::Ad::Type::Banner:
      return "Banner";
  }
  return std::to_string(static_cast<int32_t>(type));
}

Analytics::Analytics() {
  parameters_.reserve(8);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
  Log::Info(kPrefix + std::string("SetUserProperty ") + key + " : " + value);
  OvaMorvel::Analytics::SetUserProperty(key, value);
}

void Analytics::FetchRemoteConfig(std::function<void(bool)> onReceived) {
  Log::Info(kPrefix + std::string("FetchRemoteConfig..."));
  // Both handlers are set before the request goes out, so an answer raised during the call itself
  // still finds them. They hold copies of onReceived because they outlive this method, and they
  // replace the handlers of an earlier fetch.
  OvaMorvel::Events::OnRemoteConfigFetched = [onReceived](const std::string& text) {
    Log::Info(kPrefix + std::string("Remote config received :\n") + text);
    if (onReceived) onReceived(true);
  };
  OvaMorvel::Events::OnRemoteConfigFailed = [onReceived] {
    Log::Info(kPrefix + std::string("Failed to fetch remote config!"));
    if (onReceived) onReceived(false);
  };
  OvaMorvel::RemoteConfig::FetchRemoteConfig();
}

std::string Analytics::GetRemoteConfigValue(const std::string& key,
                                            const std::string& defaulValue) {
  Log::Info(kPrefix + std::string("GetRemoteConfigValue ") + key + " : " + defaulValue);
  return OvaMorvel::RemoteConfig::GetRemoteConfigValue(key, defaulValue).value_or(std::string());
}

int32_t Analytics::GetRemoteConfigValue(const std::string& key, int32_t defaulValue) {
  std::string text = std::to_string(defaulValue);
  Log::Info(kPrefix + std::string("GetRemoteConfigValue ") + key + " : " + text);
  auto answer = OvaMorvel::RemoteConfig::GetRemoteConfigValue(key, text);
  int32_t value = 0;
  // An absent answer skips the parse. With a default of 5, the answer "12" gives 12 and "abc"
  // gives 5.
  return answer && ParseInt(*answer, value) ? value : defaulValue;
}

float Analytics::GetRemoteConfigValue(const std::string& key, float defaulValue) {
  // fmt writes the shortest text that reads back as the same float: 0.1f goes out as "0.1", where
  // std::to_string would give "0.100000".
  std::string text = fmt::format("{}", defaulValue);
  Log::Info(kPrefix + std::string("GetRemoteConfigValue ") + key + " : " + text);
  auto answer = OvaMorvel::RemoteConfig::GetRemoteConfigValue(key, text);
  float value = 0;
  return answer && ParseFloat(*answer, value) ? value : defaulValue;
}

void Analytics::LevelStart(const std::string& mode, int32_t number) {
  Log::Info(fmt::format("{}LevelStart {} {}", kPrefix, mode, number));
  // Mode and number form one level name, so "race" and 3 give "race_3"; LevelEnd builds the name
  // the same way.
  OvaMorvel::Analytics::LevelStart(mode + "_" + std::to_string(number));
}

void Analytics::LevelEnd(const std::string& mode, int32_t number, bool winner) {
  Log::Info(fmt::format("{}LevelEnd {} {} {}", kPrefix, mode, number, winner ? "True" : "False"));
  OvaMorvel::Analytics::LevelEnd(mode + "_" + std::to_string(number), winner ? "win" : "lose");
}

void Analytics::EarnReource(const std::string& item, const std::string& currency, int32_t value) {
  Log::Info(fmt::format("{}EarnReource {} {} {}", kPrefix, item, currency, value));
  OvaMorvel::Analytics::EarnResource(currency, static_cast<int64_t>(value));
}

void Analytics::SpendReource(const std::string& item, const std::string& currency, int32_t value) {
  Log::Info(fmt::format("{}SpendReource {} {} {}", kPrefix, item, currency, value));
  OvaMorvel::Analytics::SpendResource(currency, static_cast<int64_t>(value));
}

void Analytics::AdShowRequest(Infrastructure::Ad::Type adType, const std::string& placement) {
  Log::Info(kPrefix + std::string("AdShowRequest ") + AdTypeName(adType) + " " + placement);
  OvaMorvel::Analytics::AdShowRequest(AdTypeName(adType), placement);
}

void Analytics::AdShowSucceed(Infrastructure::Ad::Type adType, const std::string& placement) {
  Log::Info(kPrefix + std::string("AdShowSuccess ") + AdTypeName(adType) + " " + placement);
  OvaMorvel::Analytics::AdShowSuccess(AdTypeName(adType), placement);
}

void Analytics::AdShowFailed(Infrastructure::Ad::Type adType, const std::string& placement) {
  Log::Info(kPrefix + std::string("AdShowFailed ") + AdTypeName(adType) + " " + placement);
  OvaMorvel::Analytics::AdShowFailed(AdTypeName(adType), placement);
}

void Analytics::LogEvent(const std::string& eventName, const std::string& eventLabel,
                         const std::string& eventValue) {
  Log::Info(kPrefix + std::string("LogEvent ") + eventName + " " + eventLabel + " " + eventValue);
  // Without the clear, the label of the previous event would be sent along with this one.
  parameters_.clear();
  parameters_[eventLabel] = eventValue;
  OvaMorvel::Analytics::LogEvent(eventName, parameters_);
}

void Analytics::LogEvent(const std::string& eventName) {
  Log::Info(kPrefix + std::string("LogEvent ") + eventName);
  parameters_.clear();
  OvaMorvel::Analytics::LogEvent(eventName, parameters_);
}

void Analytics::LogEvent(const std::string& eventName,
                         const std::unordered_map<std::string, std::string>& parameters) {
  Log::Info(kPrefix + fmt::format("LogEvent {0} {1}", eventName, MapText(parameters)));
  OvaMorvel::Analytics::LogEvent(eventName, parameters);
}

}  // namespace Morvel
