/*
 * Writes a JSON value as debug text by recursion. GetStringDebug picks the form by kind: scalars
 * go to Value, arrays to Collection and objects to Record. The level count drops by one per
 * nesting, and only Record acts on it.
 */
#include "frame/DebugEx.h"

#include "engine/reflect/Json.h"

namespace Lumora {

namespace {
std::string Value(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    std::string out(1, '[');
    // A string of just one NUL character prints like a JSON null.
    out += s == std::string(1, '\0') ? std::string("null") : s;
    out += ']';
    return out;
  }
  if (v.is_boolean()) return v.get<bool>() ? "[True]" : "[False]";
  std::string out(1, '[');
  out += Engine::Json::Dump(v);
  out += ']';
  return out;
}

std::string Record(const std::vector<std::pair<std::string, std::string>>& members, int levels) {
  // With the default of 3 levels, three nested records show their members and a fourth prints
  // "{}".
  if (levels <= 0) return "{}";
  std::string out = "{";
  for (auto& [name, text] : members) out += name + text + " ";
  // The last character is overwritten by the closing brace: "{a[1] " becomes "{a[1]}". Without
  // members a space is added first, or the opening brace would be lost.
  if (members.empty()) out += " ";
  out.back() = '}';
  if (out.size() > 100) out.insert(out.begin(), '\n');
  return out;
}
}  // namespace

std::string DebugEx::Collection(const std::vector<std::string>& items) {
  std::string out = "{";
  for (auto& i : items) out += i + " ";
  // Drops the space after the last item, so "{[1] " ends as "{[1]}". A single one-character item
  // keeps it: "{a }".
  if (out.size() > 3 && out.back() == ' ') out.pop_back();
  return out + "}";
}

std::string DebugEx::Entry(const nlohmann::json& key, const nlohmann::json& value, int levels) {
  return Record({{"Key", GetStringDebug(key, Field | Property, levels - 1)},
                 {"Value", GetStringDebug(value, Field | Property, levels - 1)}},
                levels);
}

std::string DebugEx::GetStringDebug(const nlohmann::json& value, int memberTypes, int levels) {
  if (value.is_null()) return "[null]";
  if (value.is_primitive()) return Value(value);
  if (value.is_array()) {
    std::vector<std::string> items;
    for (auto& e : value) items.push_back(GetStringDebug(e, memberTypes, levels - 1));
    return Collection(items);
  }
  if (value.is_object()) {
    // Field lists write a record's fields as its members.
    if (!(memberTypes & (Field | Property))) return Record({}, levels);
    std::vector<std::pair<std::string, std::string>> members;
    for (auto& [name, member] : value.items())
      members.emplace_back(name, GetStringDebug(member, memberTypes, levels - 1));
    return Record(members, levels);
  }
  return {};
}

}  // namespace Lumora
