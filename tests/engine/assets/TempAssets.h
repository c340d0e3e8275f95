/*
 * Points the asset store at a fresh temporary folder for as long as the object lives, and undoes
 * that afterwards. The store's root is global, so two of these should not be alive at once.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

// A throw-away assets folder the store reads from, and the errors logged meanwhile.
class TempAssets {
 public:
  TempAssets() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zel-assets-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string.
    root_ = mkdtemp(tmpl.data());
    Engine::AssetStore::SetRoot(root_);
    logId_ = Engine::Log::AddCallback(
        [this](Engine::LogLevel level, const std::string& m, const std::string&) {
          // Lower levels are dropped, so Logged finds errors only.
          if (level == Engine::LogLevel::Error) errors.push_back(m);
        });
  }
  ~TempAssets() {
    // The callback holds this, so it must be gone before the members are.
    Engine::Log::RemoveCallback(logId_);
    Engine::AssetStore::SetRoot({});
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& file, const std::string& bytes) const {
    std::filesystem::path p = root_ / file;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  const std::filesystem::path& Root() const { return root_; }
  bool Logged(const std::string& part) const {
    for (auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> errors;

 private:
  std::filesystem::path root_;
  uint64_t logId_ = 0;
};
