#pragma once
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A compiled ECMAScript regular expression. Patterns often come from content (word lists), so a
// bad pattern is an error value from Compile, never an exception.
class Regex {
 public:
  struct Options {
    bool ignoreCase = false;
    bool multiline = false;  // ^ and $ match at line breaks too
  };
  struct Match {
    size_t position = 0;
    std::string value;
    std::vector<std::string> groups;  // groups[0] is the whole match
  };

  // None when the pattern does not compile; *error then says why.
  static std::optional<Regex> Compile(std::string_view pattern, Options options,
                                      std::string* error = nullptr);
  static std::optional<Regex> Compile(std::string_view pattern) { return Compile(pattern, {}); }
  // The text with every character that has a meaning in a pattern escaped by a backslash.
  static std::string Escape(std::string_view text);

  // Longest text a match walks; a longer one is logged and neither matches nor changes.
  static constexpr size_t kMaxTextChars = size_t{256} << 10;

  bool IsMatch(std::string_view text) const;
  std::optional<Match> First(std::string_view text) const;
  std::vector<Match> All(std::string_view text) const;
  // Replaces every match; "$1" and "$&" in the replacement name groups as in ECMAScript.
  std::string Replace(std::string_view text, std::string_view replacement) const;
  const std::string& Pattern() const { return pattern_; }

 private:
  Regex(std::string pattern, std::shared_ptr<const std::regex> re)
      : pattern_(std::move(pattern)), re_(std::move(re)) {}
  std::string pattern_;
  std::shared_ptr<const std::regex> re_;  // shared: copies of a compiled pattern are cheap
};

}  // namespace Engine
