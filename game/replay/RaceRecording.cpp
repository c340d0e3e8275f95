/*
 * Turns a recorded race into one JSON document and back, packing the two long lists, clock
 * readings and press records, as runs. Reading takes nothing in the text for granted: Load limits
 * the file's size and passes the text to Parse, which checks the format and version, then the
 * plain fields, then the lists, and stops at the first failure with its reason in error. The clock
 * is unpacked before the time scale changes, whose frame numbers are checked against it. Each pack
 * function and its unpack function must change together, or older text is read wrongly.
 */
#include "game/replay/RaceRecording.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/device/Application.h"
#include "engine/reflect/Json.h"
#include "game/replay/ContentDigest.h"

namespace Zel {

namespace {
constexpr size_t kMaxFileBytes = size_t{64} << 20;
// The file size does not bound the lists, since a repeat count of a few digits can stand for a
// huge number of entries. These two limits do: 216,000 frames and 180,000 steps.
constexpr size_t kMaxFrames = 60 * 60 * 60;  // an hour at 60 frames a second
constexpr size_t kMaxSteps = 50 * 60 * 60;   // an hour of physics steps
// The configuration record is the deepest part; anything deeper is not a recording.
constexpr int kMaxDepth = 16;

template <class T>
bool Get(const nlohmann::json& j, const char* key, T& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) {
    error = std::string("no \"") + key + "\"";
    return false;
  }
  try {
    out = it->get<T>();
    return true;
  } catch (const std::exception&) {
    error = std::string("\"") + key + "\" has the wrong type";
    return false;
  }
}

// Readings as they came, a run of equal steps as [step, count]: a fixed clock is one entry.
nlohmann::json PackClock(const std::vector<double>& clock) {
  nlohmann::json out = nlohmann::json::array();
  size_t i = 0;
  while (i < clock.size()) {
    if (i > 0) {
      const double step = clock[i] - clock[i - 1];
      size_t n = 0;
      double at = clock[i - 1];
      // The sum is built up by repeated addition and compared exactly because UnpackClock adds in
      // the same way, so the readings come back bit for bit. The readings 0.5, 0.75, 1.0, 1.25
      // become 0.5 and [0.25, 3].
      while (i + n < clock.size() && at + step == clock[i + n]) {
        at += step;
        ++n;
      }
      // A run of one saves nothing. The count can even be 0, when rounding makes the previous
      // reading plus the step miss the very next reading; both cases are written as a plain
      // reading, which stays exact.
      if (n > 1) {
        out.push_back({step, n});
        i += n;
        continue;
      }
    }
    out.push_back(clock[i++]);
  }
  return out;
}

bool UnpackClock(const nlohmann::json& packed, std::vector<double>& clock, std::string& error) {
  // An empty list is refused, and the first entry must be a plain reading because a step needs one
  // to add to. Success therefore leaves at least one reading, which ReplayClock relies on when it
  // indexes with size() - 1.
  if (!packed.is_array() || packed.empty()) {
    error = "no \"clock\" readings";
    return false;
  }
  for (const auto& e : packed) {
    if (e.is_number()) {
      clock.push_back(e.get<double>());
    } else if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number_unsigned() &&
               !clock.empty()) {
      const double step = e[0].get<double>();
      const uint64_t n = e[1].get<uint64_t>();
      // Compared by subtraction, because size() + n could wrap for a huge count. The size is
      // within the limit here, as the end of each pass checks it: after one reading, n may be at
      // most 215,999.
      if (n > kMaxFrames - clock.size()) {
        error = "the clock has too many frames";
        return false;
      }
      for (uint64_t k = 0; k < n; ++k) clock.push_back(clock.back() + step);
    } else {
      error = fmt::format("the clock is damaged at frame {}", clock.size());
      return false;
    }
    if (clock.size() > kMaxFrames) {
      error = "the clock has too many frames";
      return false;
    }
  }
  // Checked on the unpacked readings, so a negative step or a sum that grows to infinity is caught
  // as well. Equal neighbours pass: time may stand still but not run back.
  for (size_t i = 0; i < clock.size(); ++i) {
    if (!std::isfinite(clock[i]) || clock[i] < 0 || (i > 0 && clock[i] < clock[i - 1])) {
      error = fmt::format("the clock goes wrong at frame {}", i);
      return false;
    }
  }
  return true;
}

nlohmann::json PackPresses(const std::vector<PressRecord>& presses) {
  nlohmann::json out = nlohmann::json::array();
  size_t i = 0;
  while (i < presses.size()) {
    // The record at i counts itself, so i moves on by at least one. Records A, A, B become [A, 2],
    // [B, 1].
    size_t n = 1;
    while (i + n < presses.size() && presses[i + n] == presses[i]) ++n;
    out.push_back({presses[i].ToText(), n});
    i += n;
  }
  return out;
}

bool UnpackPresses(const nlohmann::json& packed, std::vector<PressRecord>& presses,
                   std::string& error) {
  for (size_t i = 0; i < packed.size(); ++i) {
    const auto& e = packed[i];
    std::optional<PressRecord> r;
    if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_number_unsigned())
      r = PressRecord::FromText(e[0].get<std::string>());
    // A badly shaped entry or unreadable record text leaves r empty, and the count is then not
    // read.
    const uint64_t n = r ? e[1].get<uint64_t>() : 0;
    if (!r || n == 0 || n > kMaxSteps - presses.size()) {
      error = fmt::format("press entry {} is damaged", i);
      return false;
    }
    presses.insert(presses.end(), n, *r);
  }
  return true;
}
}  // namespace

std::string RaceRecording::ToJson() const {
  nlohmann::json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["build"] = build;
  j["content"] = content;
  j["kind"] = kind;
  j["level"] = level;
  j["seed"] = seed;
  j["autoplay"] = autoplay;
  j["width"] = width;
  j["height"] = height;
  j["profileLevel"] = profileLevel;
  j["play"] = play;
  // Stored as a nested object instead of quoted text; Parse dumps it back to text. An empty or
  // unparsable configuration becomes {}, since Parse accepts only an object here.
  const Engine::JsonResult cfg = Engine::Json::Parse(config.empty() ? "{}" : config);
  j["config"] = cfg.Ok() ? cfg.value : nlohmann::json::object();
  j["random"] = random;
  j["raceRandom"] = raceRandom;
  j["time"] = {{"lastReal", time.lastReal},         {"time", time.time},
               {"unscaledTime", time.unscaledTime}, {"fixedTime", time.fixedTime},
               {"deltaTime", time.deltaTime},       {"unscaledDeltaTime", time.unscaledDeltaTime},
               {"timeScale", time.timeScale},       {"physicsOwed", physicsOwed}};
  j["startFrame"] = startFrame;
  j["result"] = result;
  j["hash"] = hash;
  j["clock"] = PackClock(clock);
  // Made an array explicitly: a default json value is null, and with no scale changes Parse would
  // refuse the document.
  nlohmann::json scales = nlohmann::json::array();
  for (const auto& [frame, s] : scale) scales.push_back({frame, s});
  j["scale"] = std::move(scales);
  j["presses"] = PackPresses(presses);
  return Engine::Json::Dump(j);
}

std::optional<RaceRecording> RaceRecording::Parse(const std::string& text, std::string& error) {
  int depthSeen = 0;
  // The last argument turns exceptions off, so bad syntax gives a discarded value. Returning false
  // from the callback drops only the value that is too deep and the rest still parses, which is
  // why depthSeen is kept and tested afterwards.
  nlohmann::json j = nlohmann::json::parse(
      text,
      [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        depthSeen = std::max(depthSeen, depth);
        return depth <= kMaxDepth;
      },
      false);
  if (j.is_discarded() || !j.is_object() || depthSeen > kMaxDepth) {
    error = "not a race recording (unreadable JSON)";
    return std::nullopt;
  }
  std::string format;
  int version = 0;
  if (!Get(j, "format", format, error) || format != kFormat) {
    error = "not a race recording";
    return std::nullopt;
  }
  if (!Get(j, "version", version, error)) return std::nullopt;
  // Tested before the other fields, so a recording of another version is refused for its version
  // and not for some field it lacks.
  if (version != kVersion) {
    error = fmt::format("recording format version {} (this program reads version {})", version,
                        kVersion);
    return std::nullopt;
  }
  RaceRecording r;
  nlohmann::json time, config;
  if (!Get(j, "build", r.build, error) || !Get(j, "content", r.content, error) ||
      !Get(j, "kind", r.kind, error) || !Get(j, "level", r.level, error) ||
      !Get(j, "seed", r.seed, error) || !Get(j, "autoplay", r.autoplay, error) ||
      !Get(j, "width", r.width, error) || !Get(j, "height", r.height, error) ||
      !Get(j, "profileLevel", r.profileLevel, error) || !Get(j, "random", r.random, error) ||
      !Get(j, "raceRandom", r.raceRandom, error) || !Get(j, "startFrame", r.startFrame, error) ||
      !Get(j, "result", r.result, error) || !Get(j, "hash", r.hash, error) ||
      !Get(j, "time", time, error) || !Get(j, "config", config, error))
    return std::nullopt;
  // Campaign() takes every kind but "campaign" for a plain race, so an unknown one has to stop
  // here.
  if (r.kind != "race" && r.kind != "campaign") {
    error = "the recording's kind is unknown";
    return std::nullopt;
  }
  if (r.level < 1 || r.profileLevel < 1 || r.width < 16 || r.height < 16 || r.width > 16384 ||
      r.height > 16384 || r.startFrame < 0) {
    error = "the level, the start frame or the screen size is out of range";
    return std::nullopt;
  }
  auto play = j.find("play");
  // FromJson returns an error text, empty on success.
  if (play == j.end() || !Engine::Json::FromJson(*play, r.play).empty() || r.play.level.index < 1) {
    error = "the play information is damaged";
    return std::nullopt;
  }
  // Get into a json value accepts any type, so the shape is checked here.
  if (!config.is_object()) {
    error = "the game configuration is damaged";
    return std::nullopt;
  }
  r.config = Engine::Json::Dump(config);
  // One catch covers it all: at() throws when time is not an object or a key is missing, and get()
  // when a value is not a number.
  try {
    r.time.lastReal = time.at("lastReal").get<double>();
    r.time.time = time.at("time").get<double>();
    r.time.unscaledTime = time.at("unscaledTime").get<double>();
    r.time.fixedTime = time.at("fixedTime").get<double>();
    r.time.deltaTime = time.at("deltaTime").get<float>();
    r.time.unscaledDeltaTime = time.at("unscaledDeltaTime").get<float>();
    r.time.timeScale = time.at("timeScale").get<float>();
    r.physicsOwed = time.at("physicsOwed").get<double>();
  } catch (const std::exception&) {
    error = "the time at the start is damaged";
    return std::nullopt;
  }
  if (!UnpackClock(j.contains("clock") ? j["clock"] : nlohmann::json(), r.clock, error))
    return std::nullopt;
  auto scales = j.find("scale");
  if (scales == j.end() || !scales->is_array()) {
    error = "no \"scale\" changes";
    return std::nullopt;
  }
  // With 300 readings, frames 0 to 299 are accepted. That bound also keeps the frame number within
  // an int.
  for (const auto& e : *scales) {
    if (!e.is_array() || e.size() != 2 || !e[0].is_number_unsigned() || !e[1].is_number() ||
        e[0].get<uint64_t>() >= r.clock.size() || !std::isfinite(e[1].get<float>())) {
      error = "a time scale change is damaged";
      return std::nullopt;
    }
    r.scale.emplace_back(e[0].get<int>(), e[1].get<float>());
  }
  auto presses = j.find("presses");
  if (presses == j.end() || !presses->is_array()) {
    error = "no \"presses\"";
    return std::nullopt;
  }
  if (!UnpackPresses(*presses, r.presses, error)) return std::nullopt;
  return r;
}

std::optional<RaceRecording> RaceRecording::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path + ": " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = path + " is too large for a race recording";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened fails here. An empty one passes and is refused by Parse as
  // unreadable JSON.
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  auto r = Parse(text.str(), error);
  if (!r) error = path + ": " + error;
  return r;
}

std::string RaceRecording::Refusal(const std::string& thisBuild,
                                   const std::string& thisContent) const {
  // The build is compared first, so a recording that differs in both is refused for its build.
  if (build != thisBuild)
    return "it was recorded by build " + build + " and this is build " + thisBuild;
  if (content != thisContent) return "it was recorded with other game content";
  return {};
}

// The first call fixes the digest for the rest of the process: the content root and data path must
// be set by then, and files changed later do not alter it.
const std::string& RaceRecording::ContentId() {
  // Kept in the data folder between runs: reading all of the content at every race's end was
  // the larger part of writing its recording.
  static const std::string id = ContentDigest::Cached(
      Engine::AssetStore::Root(),
      std::filesystem::path(Engine::Application::DataPath()) / "content-digest");
  return id;
}

}  // namespace Zel
