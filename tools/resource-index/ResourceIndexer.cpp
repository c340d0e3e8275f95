/*
 * Turns a folder tree into a sorted list of asset records and that list into JSON. The scan walks
 * the tree, reduces each file to its asset path, and splits the last part of that path into tags
 * and ids. Files that reduce to the same path share one record.
 */
#include "tools/resource-index/ResourceIndexer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>

namespace fs = std::filesystem;

namespace ResourceIndex {

// Words are appended to tags and ids, which are not cleared first.
void SplitName(const std::string& name, std::vector<std::string>& tags, std::vector<int>& ids) {
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    // For ten digits the text comparison equals a numeric one because the lengths match:
    // 2147483647 is an id, 2147483648 a tag. The limit also keeps the cast to int from
    // overflowing. Leading zeros are lost, so 007 gives 7.
    bool digits =
        std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    // Ids are 32-bit: a longer run of digits is a tag.
    if (digits && (word.size() < 10 || (word.size() == 10 && word <= "2147483647"))) {
      ids.push_back(static_cast<int>(std::stoll(word)));
    } else {
      tags.push_back(word);
    }
    word.clear();
  };
  for (unsigned char c : name) {
    if (std::isalnum(c))
      word.push_back(static_cast<char>(c));
    else
      flush();
  }
  // The last word has no separator after it.
  flush();
}

std::string AssetPathOf(const fs::path& relative) {
  std::string p = relative.generic_string();
  // These go first, or Hero.prefab.json would lose only .json and no longer share a path with
  // Hero.png.
  for (const char* ext : {".prefab.json", ".mat.json", ".mesh.json", ".sprite.json"}) {
    std::string e = ext;
    if (p.size() > e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0)
      return p.substr(0, p.size() - e.size());
  }
  size_t slash = p.rfind('/');
  size_t dot = p.rfind('.');
  // The dot must lie in the file name, past its first character: Maps/v1.2/tile keeps its full
  // path.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
    return p.substr(0, dot);
  return p;
}

std::vector<Entry> Scan(const fs::path& root) {
  std::map<std::string, Entry> byPath;
  std::error_code ec;
  auto it =
      fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
  for (auto end = fs::recursive_directory_iterator(); !ec && it != end; it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), root, ec);
    if (ec) break;
    const std::string first = rel.begin()->string();
    const std::string leaf = rel.filename().string();
    if (!leaf.empty() && leaf[0] == '.') {
      // Keeps the walk out of a hidden folder, whose files may have ordinary names.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      // Matches only directly below root; a Configs folder deeper down is indexed. Skipping it
      // keeps index files written there from listing themselves.
      if (rel == "Configs") it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    Entry e;
    e.path = AssetPathOf(rel);
    size_t slash = e.path.rfind('/');
    e.dire = slash == std::string::npos ? "" : e.path.substr(0, slash + 1);
    e.name = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
    SplitName(e.name, e.tags, e.ids);
    // Every field follows from the path, so for equal paths it doesn't matter that emplace keeps
    // the first entry.
    byPath.emplace(e.path, std::move(e));
  }
  std::vector<Entry> out;
  out.reserve(byPath.size());
  // The map's order makes the result independent of the order in which the file system lists
  // files.
  for (auto& [path, e] : byPath) out.push_back(std::move(e));
  return out;
}

nlohmann::json ToJson(const std::vector<Entry>& entries, bool justFilesWithId) {
  nlohmann::json files = nlohmann::json::array();
  for (const Entry& e : entries) {
    if (justFilesWithId && e.ids.empty()) continue;
    files.push_back(
        {{"path", e.path}, {"dire", e.dire}, {"name", e.name}, {"tags", e.tags}, {"ids", e.ids}});
  }
  return {{"justFilesWithId", justFilesWithId}, {"files", files}};
}

}  // namespace ResourceIndex
