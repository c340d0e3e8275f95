#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ResourceIndex {

// One content file as the index lists it.
struct Entry {
  std::string path;  // asset path: folder and name, no extension
  std::string dire;  // folder of path with a trailing "/" (empty at the root)
  std::string name;  // file name without extension
  std::vector<std::string> tags;
  std::vector<int> ids;
};

// The naming rule: a file name without its extension is cut into words at every character that
// is not a letter or a digit ("Road_12_3-5 big" gives Road, 12, 3, 5, big). Words made only of
// digits are the ids, in their order in the name; the other words are the tags.
void SplitName(const std::string& name, std::vector<std::string>& tags, std::vector<int>& ids);

// The asset path of a file relative to the assets root: known double extensions
// (.prefab.json, .mat.json, .mesh.json, .sprite.json) and then the last extension are removed.
std::string AssetPathOf(const std::filesystem::path& relative);

// Every content file below root (hidden files and the Configs/ folder left out), one entry per
// asset path, sorted by path.
std::vector<Entry> Scan(const std::filesystem::path& root);

// The JSON of an index asset: {"justFilesWithId": ..., "files": [...]}.
nlohmann::json ToJson(const std::vector<Entry>& entries, bool justFilesWithId);

}  // namespace ResourceIndex
