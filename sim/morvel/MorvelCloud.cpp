#include "sim/morvel/MorvelCloud.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "sim/SimScheduler.h"

namespace Sim {

namespace Arg = Engine::JavaArg;
using Engine::JavaValue;

namespace {

// A save name comes from the caller: it names a file inside the cloud folder and nothing else.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path CloudFolder() {
  std::string data = Engine::Bridge::DataFolder();
  if (data.empty()) return {};
  return std::filesystem::path(data) / "sim" / "cloud";
}

void Send(const std::string& method, const std::string& payload) {
  Engine::Bridge::SendMessage("Morvel", method, payload);
}

}  // namespace

MorvelCloud::MorvelCloud(const SimSettings& settings) : settings_(settings) {
  Engine::EngineLoop::Get().AddSubsystem(this);
}

MorvelCloud::~MorvelCloud() {
  Engine::EngineLoop::Get().RemoveSubsystem(this);
}

bool MorvelCloud::Land(const std::string& name, uint64_t id, const std::string& data) {
  const CloudSettings& s = settings_.cloud;
  bool ok = s.saveResult && signedIn && settings_.network && SafeName(name);
  if (!SafeName(name)) Engine::Log::Warning("[Sim] cloud save refused for the name " + name);
  if (!ok) return false;
  uint64_t& landed = landed_[name];
  if (id < landed) return true;  // a newer copy is there already
  landed = id;
  return Write(name, data);
}

void MorvelCloud::Flush() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [name, save] : pending) Land(name, save.first, save.second);
}

std::string MorvelCloud::Read(const std::string& name) const {
  auto folder = CloudFolder();
  if (folder.empty()) {
    auto it = memory_.find(name);
    return it == memory_.end() ? std::string() : it->second;
  }
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool MorvelCloud::Write(const std::string& name, const std::string& data) {
  auto folder = CloudFolder();
  if (folder.empty()) {
    memory_[name] = data;
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Written aside and renamed over, so a failed save leaves the previous copy whole.
  auto temp = folder / (name + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << data;
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temp, folder / name, ec);
  return !ec;
}

JavaValue MorvelCloud::Call(const std::string& method, const Engine::JavaArgs& args) {
  const char* m = method.c_str();
  const CloudSettings& s = settings_.cloud;
  if (method == "signIn") {
    Arg::Expect(args, 0, m);
    SimScheduler::Get().After(s.signInSeconds, [this, &s] {
      signedIn = s.signIn && settings_.network;
      Send("OnSignInResult", signedIn ? "true" : "false");
    });
    return {};
  }
  if (method == "load") {
    Arg::Expect(args, 1, m);
    std::string name = Arg::String(args, 0, m);
    ++loads;
    SimScheduler::Get().After(s.loadSeconds, [this, name] {
      bool ok = signedIn && settings_.network && SafeName(name);
      if (!SafeName(name)) Engine::Log::Warning("[Sim] cloud load refused for the name " + name);
      Send("OnLoadResult", ok ? Read(name) : std::string());
    });
    return {};
  }
  if (method == "save") {
    Arg::Expect(args, 3, m);
    std::string name = Arg::String(args, 0, m);
    std::string data = Arg::String(args, 1, m);
    Arg::String(args, 2, m);  // the description is shown by the real service only
    ++saves;
    const uint64_t id = ++nextSave_;
    pending_[name] = {id, data};
    SimScheduler::Get().After(s.saveSeconds, [this, name, data, id] {
      // A newer save of the same name handed over since stays on its way; this one still lands
      // in order, so the copy never goes back to an older state.
      auto it = pending_.find(name);
      if (it != pending_.end() && it->second.first == id) pending_.erase(it);
      bool ok = Land(name, id, data);
      Send("OnSaveResult", ok ? "true" : "false");
    });
    return {};
  }
  return JavaInstance::Call(method, args);
}

}  // namespace Sim
