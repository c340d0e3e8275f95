// The Wavefront OBJ reader of Mesh.
#include <charconv>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/assets/Mesh.h"

namespace Engine {

namespace {

// The words are views into the line, so they are valid only as long as the text is. Runs of blanks
// and blanks at either end give no empty words, so a blank line gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

float ParseFloat(std::string_view s) {
  // strtod needs a terminated string; words are short.
  std::string tmp(s);
  char* end = nullptr;
  float f = std::strtof(tmp.c_str(), &end);
  // strtof leaves end at the start when it could read nothing.
  if (end == tmp.c_str()) throw std::runtime_error("bad number '" + tmp + "'");
  return f;
}

// An OBJ index: 1-based, or negative counting back from the end; -1 when absent.
long ParseIndex(std::string_view s, size_t count) {
  if (s.empty()) return -1;
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v == 0)
    throw std::runtime_error("bad face index '" + std::string(s) + "'");
  // With 8 entries, 8 and -1 both give 7, while 9 gives 8 and -9 gives -1, which the range check
  // below refuses.
  long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
  if (idx < 0 || idx >= static_cast<long>(count))
    throw std::runtime_error("face index " + std::string(s) + " out of range");
  return idx;
}

}  // namespace

// Reads line by line, collecting raw positions, uvs and normals and turning each distinct
// position/uv/normal triple of a face into one mesh vertex. Faces are resolved at once against the
// lists so far, so an index can only reach entries above its line.
std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string& error) {
  std::vector<glm::vec3> v, vn;
  std::vector<glm::vec2> vt;
  auto mesh = std::make_shared<Mesh>();
  std::map<std::tuple<long, long, long>, uint32_t> unique;
  bool anyNormal = false, anyUv = false;
  int lineNo = 0;
  try {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      // The last line ends at text.size(), which puts pos one past it and ends the loop.
      pos = end + 1;
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      auto w = SplitWords(line);
      if (w.empty() || w[0][0] == '#') continue;
      if (w[0] == "v" && w.size() >= 4) {
        v.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]), ParseFloat(w[3]));
      } else if (w[0] == "vt" && w.size() >= 3) {
        vt.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]));
      } else if (w[0] == "vn" && w.size() >= 4) {
        vn.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]), ParseFloat(w[3]));
      } else if (w[0] == "f") {
        if (w.size() < 4) throw std::runtime_error("a face needs 3 corners");
        std::vector<uint32_t> corners;
        for (size_t k = 1; k < w.size(); ++k) {
          std::string_view c = w[k];
          size_t s1 = c.find('/');
          // 7//3 gives s1 1 and s2 2, so the uv part is empty and ParseIndex returns -1 for it; a
          // plain 7 has no slash and keeps both ti and ni at -1.
          size_t s2 = s1 == std::string_view::npos ? s1 : c.find('/', s1 + 1);
          long vi = ParseIndex(c.substr(0, s1), v.size());
          long ti = -1, ni = -1;
          if (s1 != std::string_view::npos) {
            ti = ParseIndex(c.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1),
                            vt.size());
            if (s2 != std::string_view::npos) ni = ParseIndex(c.substr(s2 + 1), vn.size());
          }
          auto key = std::make_tuple(vi, ti, ni);
          auto it = unique.find(key);
          if (it == unique.end()) {
            auto index = static_cast<uint32_t>(mesh->positions.size());
            mesh->positions.push_back(v[vi]);
            // uvs and normals grow with positions even when the corner has none, so that one index
            // serves all three arrays.
            mesh->uvs.push_back(ti >= 0 ? vt[ti] : glm::vec2(0));
            mesh->normals.push_back(ni >= 0 ? vn[ni] : glm::vec3(0));
            anyUv |= ti >= 0;
            anyNormal |= ni >= 0;
            it = unique.emplace(key, index).first;
          }
          corners.push_back(it->second);
        }
        // A fan around the first corner: a quad 0 1 2 3 becomes 0 1 2 and 0 2 3.
        for (size_t k = 1; k + 1 < corners.size(); ++k) {
          mesh->indices.push_back(corners[0]);
          mesh->indices.push_back(corners[k]);
          mesh->indices.push_back(corners[k + 1]);
        }
      }
    }
  } catch (const std::exception& e) {
    error = "line " + std::to_string(lineNo) + ": " + e.what();
    return nullptr;
  }
  if (mesh->indices.empty()) {
    error = "no faces";
    return nullptr;
  }
  if (!anyUv) mesh->uvs.clear();
  // When no corner named a normal, the array holds only zero placeholders by now.
  if (!anyNormal) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace Engine
