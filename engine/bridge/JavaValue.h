#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class JavaInstance;
using JavaRef = std::shared_ptr<JavaInstance>;

// One value crossing the phone bridge, typed the way the Java side sees it: none (null), boolean,
// int, long, float, double, String, String[] and objects.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<std::string>, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

// What the Java side throws: a missing class, method or field, or a wrong argument.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Java name of a value's type ("String", "long", "java.util.HashMap", "null").
std::string JavaTypeName(const JavaValue& v);
// "(String,long)": the signature a call was made with, for the call log.
std::string JavaSignature(const JavaArgs& args);
nlohmann::json JavaValueToJson(const JavaValue& v);

// Typed reads of call arguments for the far side; a missing or mistyped argument throws
// IllegalArgumentException. Integral reads accept int where long is asked for (and the reverse
// when the value fits), as the Java side's boxing does.
namespace JavaArg {
size_t Count(const JavaArgs& args);
std::string String(const JavaArgs& args, size_t i, const char* method);
bool Bool(const JavaArgs& args, size_t i, const char* method);
int32_t Int(const JavaArgs& args, size_t i, const char* method);
int64_t Long(const JavaArgs& args, size_t i, const char* method);
double Double(const JavaArgs& args, size_t i, const char* method);
JavaRef Object(const JavaArgs& args, size_t i, const char* method);
bool IsNull(const JavaArgs& args, size_t i);
void Expect(const JavaArgs& args, size_t count, const char* method);
}  // namespace JavaArg

}  // namespace Engine
