#include "frame/PlatformFacts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/Application.h"
#include "engine/reflect/Json.h"

namespace fs = std::filesystem;

namespace Lumora {

namespace {
std::string AssetsRoot() {
  const auto& o = Engine::RunOptions::Current();
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (const char* env = std::getenv("ZEL_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !ec && !p.empty(); p = p.parent_path()) {
    if (fs::is_directory(p / "assets", ec)) return (p / "assets").string();
    if (p == p.root_path()) break;
  }
  return "assets";
}
}  // namespace

std::string PlatformFacts::PersistentDataPath() {
  return Engine::Application::DataPath();
}

std::string PlatformFacts::TemporaryCachePath() {
  return Engine::Application::CachePath();
}

std::string PlatformFacts::DeviceUniqueIdentifier() {
  return Engine::Application::DeviceUniqueIdentifier();
}

bool PlatformFacts::IsPlatformFile(const std::string& path) {
  return Engine::Application::IsPlatformFile(path);
}

std::string PlatformFacts::PackageIdentifier() {
  return Engine::Application::Identifier();
}

std::string PlatformFacts::ProductName() {
  return Engine::Application::ProductName();
}

std::optional<nlohmann::json> PlatformFacts::LoadJsonAsset(const std::string& path) {
  std::ifstream in(AssetsRoot() + "/" + path + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  auto r = Engine::Json::Parse(s.str());
  if (!r.Ok()) {
    Engine::Log::Error("Asset " + path + " is not valid JSON: " + r.error);
    return std::nullopt;
  }
  return std::move(r.value);
}

}  // namespace Lumora
