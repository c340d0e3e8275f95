/*
 * Fills a mesh while a SAX parse runs, with a small state machine in place of a parsed document.
 * The parser's callbacks track which key is open, how deep the nesting is and whether the open
 * list holds vectors or plain numbers. Numbers gather in one buffer, which is cut into vectors as
 * arrays close. A callback that returns false stops the parse at once, so anything unexpected ends
 * this route. The mesh is written along the way, so a refused text can leave it partly filled.
 */
#include "engine/assets/MeshJsonReader.h"

#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Mesh.h"
#include "engine/reflect/Json.h"

namespace Engine {

namespace {

using json = nlohmann::json;

enum class Field { kNone, kName, kPositions, kNormals, kUvs, kColours, kIndices };

class Reader : public nlohmann::json_sax<json> {
 public:
  explicit Reader(Mesh& mesh) : mesh_(mesh) {}

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  bool number_integer(number_integer_t v) override {
    // Within 2^53 a double holds it exactly, so both of the document reader's ways to a float
    // agree.
    constexpr int64_t kExact = int64_t{1} << 53;
    // The parser sends integers with a minus sign here and the others to number_unsigned, so this
    // can't be a usable index.
    if (field_ == Field::kIndices) return false;
    if (v < -kExact || v > kExact) return false;
    return Number(static_cast<double>(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (field_ == Field::kIndices) {
      // Depth 2 is inside the list itself, so both a bare number after the key and an index in a
      // nested array are refused.
      if (depth_ != 2 || v > std::numeric_limits<uint32_t>::max()) return false;
      mesh_.indices.push_back(static_cast<uint32_t>(v));
      return true;
    }
    if (v > (uint64_t{1} << 53)) return false;
    return Number(static_cast<double>(v));
  }
  bool number_float(number_float_t v, const string_t&) override {
    if (field_ == Field::kIndices) return false;
    return Number(v);
  }
  bool string(string_t& v) override {
    if (depth_ != 1 || field_ != Field::kName) return false;
    mesh_.name = v;
    field_ = Field::kNone;
    return true;
  }

  // Only the outermost object passes; a nested one finds depth_ above 0 and stops the parse.
  bool start_object(std::size_t) override { return depth_++ == 0; }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ != 1) return false;
    static constexpr std::pair<const char*, Field> kKeys[] = {
        {"name", Field::kName}, {"positions", Field::kPositions}, {"normals", Field::kNormals},
        {"uvs", Field::kUvs},   {"colours", Field::kColours},     {"indices", Field::kIndices}};
    for (const auto& [name, f] : kKeys) {
      if (k != name) continue;
      // One bit per key: kPositions is 2, so its bit is 4, and meeting the key again finds the bit
      // set.
      const unsigned bit = 1u << static_cast<unsigned>(f);
      if (seen_ & bit) return false;
      seen_ |= bit;
      field_ = f;
      return true;
    }
    return false;
  }

  bool start_array(std::size_t) override {
    if (field_ == Field::kNone || field_ == Field::kName) return false;
    if (depth_ == 1) {
      ++depth_;
      // The first element decides the layout: a number makes this 1, an inner array 0.
      flat_ = -1;
      numbers_.clear();
      return true;
    }
    // A vector inside the list: only [[...], ...] lists of vectors, never inside a flat one.
    if (depth_ != 2 || field_ == Field::kIndices || flat_ == 1) return false;
    flat_ = 0;
    ++depth_;
    numbers_.clear();
    return true;
  }
  bool end_array() override {
    --depth_;
    // Back at depth 2 an inner vector has just closed; its length is checked in Push.
    if (depth_ == 2) return Push(numbers_.data(), numbers_.size());
    if (depth_ == 1) {
      if (flat_ == 1) {
        const size_t n = Length();
        // Nine position numbers make three vectors; ten leave a remainder of 1 and are refused. An
        // indices list skips this, as its numbers don't pass through Number and flat_ stays -1.
        if (numbers_.size() % n != 0) return false;
        for (size_t i = 0; i < numbers_.size(); i += n)
          if (!Push(numbers_.data() + i, n)) return false;
      }
      field_ = Field::kNone;
    }
    return true;
  }

  bool Done() const { return depth_ == 0; }
  bool HasIndices() const { return seen_ & (1u << static_cast<unsigned>(Field::kIndices)); }

 private:
  bool Number(double v) {
    if (depth_ == 2) {
      if (flat_ == 0) return false;  // a number between vectors
      flat_ = 1;
    } else if (depth_ != 3) {
      return false;
    }
    // What the document reader refuses, it refuses with a message: leave those to it.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      return false;
    numbers_.push_back(v);
    return true;
  }
  size_t Length() const {
    switch (field_) {
      case Field::kUvs:
        return 2;
      case Field::kColours:
        return 4;
      default:
        return 3;
    }
  }
  bool Push(const double* v, size_t n) {
    if (n != Length()) return false;
    switch (field_) {
      case Field::kPositions:
        mesh_.positions.emplace_back(v[0], v[1], v[2]);
        return true;
      case Field::kNormals:
        mesh_.normals.emplace_back(v[0], v[1], v[2]);
        return true;
      case Field::kUvs:
        mesh_.uvs.emplace_back(v[0], v[1]);
        return true;
      case Field::kColours:
        mesh_.colours.emplace_back(v[0], v[1], v[2], v[3]);
        return true;
      default:
        return false;
    }
  }

  Mesh& mesh_;
  Field field_ = Field::kNone;
  int depth_ = 0;
  int flat_ = -1;  // in the current list: -1 not known yet, 0 vectors, 1 plain numbers
  unsigned seen_ = 0;
  std::vector<double> numbers_;
};

}  // namespace

bool MeshJsonReader::Read(std::string_view text, Mesh& mesh) {
  if (text.size() > JsonLimits{}.maxBytes) return false;
  Reader reader(mesh);
  // The last two arguments refuse further content after the object, and comments.
  const bool ok = json::sax_parse(text.begin(), text.end(), &reader,
                                  nlohmann::detail::input_format_t::json, true, false);
  // An empty positions list parses well but gives no mesh, so it counts as a refusal too.
  return ok && reader.Done() && reader.HasIndices() && !mesh.positions.empty();
}

}  // namespace Engine
