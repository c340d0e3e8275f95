/*
 * Describes bridge values for logs and JSON, and reads call arguments back as C++ types. The two
 * visitors have one overload per variant alternative, so a new alternative in JavaValue needs one
 * in both. The JavaArg readers share a pattern: At checks the index, std::get_if tries the
 * accepted types, and Wrong throws with the type that was found. The readers keep no state and
 * leave the arguments unchanged.
 */
#include "engine/bridge/JavaValue.h"

#include <limits>

#include <fmt/format.h>

#include "engine/bridge/JavaInstance.h"

namespace Engine {

std::string JavaTypeName(const JavaValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool) const { return "boolean"; }
    std::string operator()(int32_t) const { return "int"; }
    std::string operator()(int64_t) const { return "long"; }
    std::string operator()(float) const { return "float"; }
    std::string operator()(double) const { return "double"; }
    std::string operator()(const std::string&) const { return "String"; }
    std::string operator()(const std::vector<std::string>&) const { return "String[]"; }
    std::string operator()(const JavaRef& r) const { return r ? r->ClassName() : "null"; }
  };
  return std::visit(Visitor{}, v);
}

// Types are joined with commas and no spaces; an empty list gives "()", and an empty reference
// shows as "null" because its class is not known.
std::string JavaSignature(const JavaArgs& args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ",";
    s += JavaTypeName(args[i]);
  }
  return s + ")";
}

nlohmann::json JavaValueToJson(const JavaValue& v) {
  struct Visitor {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(int32_t i) const { return i; }
    nlohmann::json operator()(int64_t l) const { return l; }
    nlohmann::json operator()(float f) const { return f; }
    nlohmann::json operator()(double d) const { return d; }
    nlohmann::json operator()(const std::string& s) const { return s; }
    nlohmann::json operator()(const std::vector<std::string>& a) const { return a; }
    // An object becomes its class name and id, plus a "value" key only when Describe returns
    // something other than null. An empty reference becomes JSON null, the same as std::monostate.
    nlohmann::json operator()(const JavaRef& r) const {
      if (!r) return nullptr;
      nlohmann::json j = {{"object", r->ClassName()}, {"id", r->Id()}};
      nlohmann::json d = r->Describe();
      if (!d.is_null()) j["value"] = std::move(d);
      return j;
    }
  };
  return std::visit(Visitor{}, v);
}

namespace JavaArg {
namespace {
// Returns a reference into args, so the list must outlive its use. Indexes start at 0: reading
// index 2 of a two-element list throws "takes more than 2 argument(s)".
const JavaValue& At(const JavaArgs& args, size_t i, const char* method) {
  if (i >= args.size())
    throw JavaException(
        fmt::format("java.lang.IllegalArgumentException: {} takes more than {} "
                    "argument(s)",
                    method, args.size()));
  return args[i];
}
// Reads args[i] unchecked to name the type found, so call it only after At has accepted the index.
// Being noreturn, it lets the readers end without a return statement.
[[noreturn]] void Wrong(const JavaArgs& args, size_t i, const char* method, const char* wanted) {
  throw JavaException(
      fmt::format("java.lang.IllegalArgumentException: {} argument {} must be {}, "
                  "got {}",
                  method, i, wanted, JavaTypeName(args[i])));
}
}  // namespace

size_t Count(const JavaArgs& args) {
  return args.size();
}

// Demands the exact count, while At only notices an argument that is too few; without this call,
// extra arguments go unreported.
void Expect(const JavaArgs& args, size_t count, const char* method) {
  if (args.size() != count)
    throw JavaException(
        fmt::format("java.lang.NoSuchMethodError: {} with {} argument(s), called with {}", method,
                    count, args.size()));
}

std::string String(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // A null reads as an empty string here, whereas the boolean and number readers reject it. Use
  // IsNull first where the two must be told apart.
  if (std::holds_alternative<std::monostate>(v)) return {};
  Wrong(args, i, method, "String");
}

bool Bool(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* b = std::get_if<bool>(&v)) return *b;
  Wrong(args, i, method, "boolean");
}

int32_t Int(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* n = std::get_if<int32_t>(&v)) return *n;
  // A long is narrowed only when it fits: 2147483647 is accepted, 2147483648 falls through to the
  // exception instead of wrapping to a negative number.
  if (auto* l = std::get_if<int64_t>(&v);
      l && *l >= std::numeric_limits<int32_t>::min() && *l <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(*l);
  Wrong(args, i, method, "int");
}

int64_t Long(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* l = std::get_if<int64_t>(&v)) return *l;
  if (auto* n = std::get_if<int32_t>(&v)) return *n;
  Wrong(args, i, method, "long");
}

// Accepts all four numeric types. A long beyond 2^53 may be rounded, since a double has 53 bits of
// precision.
double Double(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* l = std::get_if<int64_t>(&v)) return static_cast<double>(*l);
  if (auto* n = std::get_if<int32_t>(&v)) return *n;
  Wrong(args, i, method, "double");
}

JavaRef Object(const JavaArgs& args, size_t i, const char* method) {
  const JavaValue& v = At(args, i, method);
  if (auto* r = std::get_if<JavaRef>(&v)) return *r;
  // Null arrives in two forms, std::monostate or an empty JavaRef; both come back as an empty
  // reference, so callers test the result once.
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  Wrong(args, i, method, "an object");
}

// Unlike the typed readers it doesn't throw on a short list: an absent argument counts as null,
// which suits optional trailing arguments.
bool IsNull(const JavaArgs& args, size_t i) {
  if (i >= args.size()) return true;
  if (std::holds_alternative<std::monostate>(args[i])) return true;
  if (auto* r = std::get_if<JavaRef>(&args[i])) return !*r;
  return false;
}
}  // namespace JavaArg

}  // namespace Engine
