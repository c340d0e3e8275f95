#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "frame/StaticConfig.h"

namespace Lumora {

// The resource index the game uses: every content file of the asset store that carries ids in
// its name, found by folder and id and returned in id order. Written at build time by the
// resource-index tool; only read at run time.
class ResourceEx : public StaticConfig<ResourceEx> {
 public:
  static constexpr const char* kAssetName = "ResourceEx";

  struct File {
    std::string path;  // loadable as it stands
    std::string dire;  // folder of path, ending in "/"
    std::string name;
    std::vector<std::string> tags;
    std::vector<int> ids;
    int Id() const { return ids.empty() ? 0 : ids.front(); }
    ZEL_RECORD(File, path, dire, name, tags, ids)
  };
  using Match = std::function<bool(const File&)>;

  bool justFilesWithId = true;
  std::vector<File> files;
  ZEL_RECORD(ResourceEx, justFilesWithId, files)

  // Records in dire (and below it, when subfolders) passing match, sorted by Id.
  static std::vector<File> LoadAll(std::string dire, bool subfolders, const Match& match = {});
  // The assets of those records in Id order; records whose asset does not load are left out.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string dire, bool subfolders,
                                                 const Match& match = {}) {
    std::vector<std::shared_ptr<T>> out;
    for (const File& f : LoadAll(std::move(dire), subfolders, match))
      if (auto asset = Engine::AssetStore::Load<T>(f.path)) out.push_back(std::move(asset));
    return out;
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return Engine::AssetStore::Load<T>(path);
  }
  // The asset of the first record in exactly folder dire whose Id is id.
  template <class T>
  static std::shared_ptr<T> Load(std::string dire, int id) {
    const File* f = FindById(std::move(dire), id);
    return f ? Engine::AssetStore::Load<T>(f->path) : nullptr;
  }
  static const File* FindById(std::string dire, int id);

  // The folder test: exact without subfolders, a case-blind prefix with them.
  static bool IsSimilarPath(const std::string& path, const std::string& str, bool subfolders);
  static std::string NormalizeFolder(std::string dire);
};

// A second index of the same shape listing every file; it finds records and loads nothing.
class ResourceFiles : public StaticConfig<ResourceFiles> {
 public:
  static constexpr const char* kAssetName = "ResourceFiles";

  struct File {
    std::string path;
    std::string dire;
    std::string name;
    std::vector<std::string> tags;
    std::vector<int> ids;
    int Id() const { return ids.empty() ? -1 : ids.front(); }
    ZEL_RECORD(File, path, dire, name, tags, ids)
  };
  using Match = std::function<bool(const File&)>;

  bool justFilesWithId = false;
  std::vector<File> files;
  ZEL_RECORD(ResourceFiles, justFilesWithId, files)

  // The first matching record in index order.
  static std::optional<File> Find(std::string dire, bool subfolders, const Match& match = {});
  static std::vector<File> FindAll(std::string dire, bool subfolders, const Match& match = {});
  static bool IsSimilarPath(const std::string& path, const std::string& str, bool subfolders) {
    return ResourceEx::IsSimilarPath(path, str, subfolders);
  }
};

}  // namespace Lumora
