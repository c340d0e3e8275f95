#include "game/replay/RaceRecording.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/util/Md5.h"

namespace Zel {

namespace {
constexpr size_t kMaxFileBytes = size_t{64} << 20;
constexpr size_t kMaxFrames = 60 * 60 * 60;  // an hour at 60 frames a second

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
}  // namespace

std::string RaceRecording::ToJson() const {
  nlohmann::json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["build"] = build;
  j["content"] = content;
  j["level"] = level;
  j["seed"] = seed;
  j["autoplay"] = autoplay;
  j["width"] = width;
  j["height"] = height;
  j["result"] = result;
  j["hash"] = hash;
  j["clock"] = clock;
  nlohmann::json frames = nlohmann::json::array();
  for (const Input& f : input) frames.push_back({f.held ? 1 : 0, f.x, f.y, f.keys});
  j["input"] = std::move(frames);
  return j.dump();
}

std::optional<RaceRecording> RaceRecording::Parse(const std::string& text, std::string& error) {
  // Shallow by design: anything nested deeper than the input frames is not a recording.
  int depthSeen = 0;
  nlohmann::json j = nlohmann::json::parse(
      text,
      [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        depthSeen = std::max(depthSeen, depth);
        return depth <= 3;
      },
      false);
  if (j.is_discarded() || !j.is_object() || depthSeen > 3) {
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
  if (version != kVersion) {
    error = fmt::format("recording format version {} (this program reads version {})", version,
                        kVersion);
    return std::nullopt;
  }
  RaceRecording r;
  if (!Get(j, "build", r.build, error) || !Get(j, "content", r.content, error) ||
      !Get(j, "level", r.level, error) || !Get(j, "seed", r.seed, error) ||
      !Get(j, "autoplay", r.autoplay, error) || !Get(j, "width", r.width, error) ||
      !Get(j, "height", r.height, error) || !Get(j, "result", r.result, error) ||
      !Get(j, "hash", r.hash, error) || !Get(j, "clock", r.clock, error))
    return std::nullopt;
  if (r.level < 1 || r.width < 16 || r.height < 16 || r.width > 16384 || r.height > 16384) {
    error = "the level or the screen size is out of range";
    return std::nullopt;
  }
  auto frames = j.find("input");
  if (frames == j.end() || !frames->is_array()) {
    error = "no \"input\" frames";
    return std::nullopt;
  }
  if (r.clock.size() != frames->size() + 1 || r.clock.size() > kMaxFrames) {
    error = "the clock and input frames do not match";
    return std::nullopt;
  }
  for (size_t i = 0; i < r.clock.size(); ++i) {
    if (!std::isfinite(r.clock[i]) || r.clock[i] < 0 || (i > 0 && r.clock[i] < r.clock[i - 1])) {
      error = fmt::format("the clock goes wrong at frame {}", i);
      return std::nullopt;
    }
  }
  r.input.reserve(frames->size());
  for (const auto& f : *frames) {
    if (!f.is_array() || f.size() != 4 || !f[0].is_number_integer() || !f[1].is_number() ||
        !f[2].is_number() || !f[3].is_number_unsigned()) {
      error = fmt::format("input frame {} is damaged", r.input.size());
      return std::nullopt;
    }
    Input in;
    in.held = f[0].get<int>() != 0;
    in.x = f[1].get<float>();
    in.y = f[2].get<float>();
    in.keys = f[3].get<uint64_t>();
    r.input.push_back(in);
  }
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
  if (build != thisBuild)
    return "it was recorded by build " + build + " and this is build " + thisBuild;
  if (content != thisContent) return "it was recorded with other game content";
  return {};
}

const std::string& RaceRecording::ContentId() {
  static const std::string id = [] {
    namespace fs = std::filesystem;
    const fs::path root = Engine::AssetStore::Root();
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::string all;
    // Small files (configuration, prefabs, levels) count whole; large ones (music, meshes) by
    // their size and both ends, which keeps the digest cheap at every race.
    constexpr uintmax_t kWhole = 256 * 1024;
    constexpr size_t kEnd = 64 * 1024;
    for (const fs::path& f : files) {
      const uintmax_t size = fs::file_size(f, ec);
      all += fs::relative(f, root, ec).generic_string() + '\0' + std::to_string(size) + '\0';
      std::ifstream in(f, std::ios::binary);
      if (size <= kWhole) {
        // One read per file, not a character at a time.
        const size_t at = all.size();
        all.resize(at + static_cast<size_t>(size));
        in.read(all.data() + at, static_cast<std::streamsize>(size));
        all.resize(at + static_cast<size_t>(in.gcount()));
        continue;
      }
      std::string part(kEnd, '\0');
      in.read(part.data(), static_cast<std::streamsize>(kEnd));
      all += part;
      in.seekg(-static_cast<std::streamoff>(kEnd), std::ios::end);
      in.read(part.data(), static_cast<std::streamsize>(kEnd));
      all += part;
    }
    return Engine::Md5::ToHex(Engine::Md5::Compute(all), false);
  }();
  return id;
}

}  // namespace Zel
