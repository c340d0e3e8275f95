#pragma once
#include <cctype>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <cxxabi.h>

// Console commands are marked beside the static operation they run, in the operation's own source
// file, with one line at namespace scope:
//
//   ZEL_CONSOLE_COMMAND(MobileNotification::TestNotif, "game", "notif", "(delayInSeconds) : ...");
//   ZEL_CONSOLE_COMMAND(Profile::SetLevel, "profile", "level", "", {"level"});
//
// The arguments after the operation are those of ConsoleAttribute: category, name (empty: the
// operation's own name in lower case), help (empty: generated from the parameters) and, for that
// generated help, the parameters' names. A captureless lambda (written +[](int n) {...}) serves
// where no operation of the right shape exists. Parameters may be bool, int, float and strings;
// any other type is registered and refused when typed.
//
// This header is all a module needs (no link dependency on the console); the registry lives in
// one inline function shared by the whole program. The mark runs when the program starts, so it
// belongs in a source file the program links anyway (the one defining the operation).

namespace Lumora {

// The command mark: category and name are kept in lower case.
struct ConsoleAttribute {
  std::string cmdSpace;
  std::string cmdName;
  std::string cmdhelp;
  std::vector<std::string> parameterNames;

  ConsoleAttribute(std::string space, std::string altName = "", std::string help = "",
                   std::initializer_list<const char*> names = {})
      : cmdSpace(Lower(std::move(space))),
        cmdName(Lower(std::move(altName))),
        cmdhelp(std::move(help)) {
    for (const char* n : names) parameterNames.emplace_back(n);
  }

  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

// A typed command argument after conversion.
struct ConsoleArgument {
  enum class Kind { Bool, Int, Float, String, Other };
  Kind kind = Kind::Other;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
};

// A registered command: what the console lists and calls.
struct ConsoleMethod {
  std::string space;
  std::string name;
  std::string help;
  std::vector<ConsoleArgument::Kind> parameters;
  bool isStatic = true;
  // Called with one converted argument per parameter.
  std::function<void(const std::vector<ConsoleArgument>&)> call;
};

namespace ConsoleRegistry {

// Every registered command, in the order registered.
inline std::vector<ConsoleMethod>& Methods() {
  static std::vector<ConsoleMethod> methods;
  return methods;
}

template <class T>
constexpr ConsoleArgument::Kind KindOf() {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, bool>)
    return ConsoleArgument::Kind::Bool;
  else if constexpr (std::is_integral_v<D>)
    return ConsoleArgument::Kind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ConsoleArgument::Kind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ConsoleArgument::Kind::String;
  else
    return ConsoleArgument::Kind::Other;
}

template <class T>
std::string TypeWord() {
  switch (KindOf<T>()) {
    case ConsoleArgument::Kind::Bool:
      return "bool";
    case ConsoleArgument::Kind::Int:
      return "int";
    case ConsoleArgument::Kind::Float:
      return "float";
    case ConsoleArgument::Kind::String:
      return "string";
    default:
      break;
  }
  int status = 0;
  const char* raw = typeid(std::remove_cvref_t<T>).name();
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
  // The type's own name, as help texts show it, without its namespaces.
  if (name.find('<') == std::string::npos) {
    const size_t colons = name.rfind("::");
    if (colons != std::string::npos) name = name.substr(colons + 2);
  }
  return name;
}

template <class T>
std::remove_cvref_t<T> Value(const ConsoleArgument& a) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, bool>)
    return a.b;
  else if constexpr (std::is_integral_v<D>)
    return static_cast<D>(a.i);
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(a.f);
  else
    return a.s;
}

// The operation's own name: the last identifier of the expression, in lower case.
inline std::string OwnName(const char* expression) {
  std::string e(expression);
  while (!e.empty() && (e.front() == '&' || e.front() == ' ')) e.erase(e.begin());
  const size_t colons = e.rfind("::");
  if (colons != std::string::npos) e = e.substr(colons + 2);
  return ConsoleAttribute::Lower(e);
}

template <class... A>
ConsoleMethod Describe(const ConsoleAttribute& mark, const char* expression) {
  ConsoleMethod m;
  m.space = mark.cmdSpace;
  m.name = mark.cmdName.empty() ? OwnName(expression) : mark.cmdName;
  m.help = mark.cmdhelp;
  m.parameters = {KindOf<A>()...};
  if (m.help.empty()) {
    const std::vector<std::string> types = {TypeWord<A>()...};
    for (size_t i = 0; i < types.size(); ++i) {
      if (i) m.help += ' ';
      m.help += (i < mark.parameterNames.size() ? mark.parameterNames[i]
                                                : "arg" + std::to_string(i + 1)) +
                ":" + types[i];
    }
  }
  return m;
}

template <class R, class... A>
bool Register(const ConsoleAttribute& mark, const char* expression, R (*fn)(A...)) {
  ConsoleMethod m = Describe<A...>(mark, expression);
  m.call = [fn](const std::vector<ConsoleArgument>& args) {
    // Only reached with every parameter of a known kind (the console checks before calling).
    if constexpr (((KindOf<A>() != ConsoleArgument::Kind::Other) && ...)) {
      [&]<size_t... I>(std::index_sequence<I...>) {
        fn(Value<A>(args[I])...);
      }
      (std::index_sequence_for<A...>{});
    }
  };
  Methods().push_back(std::move(m));
  return true;
}

// An operation that needs an object cannot be called from the console: it is listed and refused.
template <class R, class C, class... A>
bool Register(const ConsoleAttribute& mark, const char* expression, R (C::*)(A...)) {
  ConsoleMethod m = Describe<A...>(mark, expression);
  m.isStatic = false;
  Methods().push_back(std::move(m));
  return true;
}

}  // namespace ConsoleRegistry
}  // namespace Lumora

#define ZEL_CONSOLE_CAT2(a, b) a##b
#define ZEL_CONSOLE_CAT(a, b) ZEL_CONSOLE_CAT2(a, b)
#define ZEL_CONSOLE_COMMAND(operation, ...)                                                    \
  [[maybe_unused]] static const bool ZEL_CONSOLE_CAT(zelConsoleCommand_, __LINE__) =           \
      ::Lumora::ConsoleRegistry::Register(::Lumora::ConsoleAttribute(__VA_ARGS__), #operation, \
                                          operation)
