#include "engine/util/Regex.h"

#include <string_view>

namespace Engine {

namespace {
Regex::Match ToMatch(const std::match_results<std::string_view::const_iterator>& m) {
  Regex::Match out;
  out.position = static_cast<size_t>(m.position(0));
  out.value = m.str(0);
  out.groups.reserve(m.size());
  for (size_t i = 0; i < m.size(); ++i) out.groups.push_back(m.str(i));
  return out;
}
}  // namespace

std::optional<Regex> Regex::Compile(std::string_view pattern, Options options, std::string* error) {
  auto flags = std::regex::ECMAScript;
  if (options.ignoreCase) flags |= std::regex::icase;
  if (options.multiline) flags |= std::regex::multiline;
  try {
    auto re = std::make_shared<const std::regex>(pattern.begin(), pattern.end(), flags);
    return Regex(std::string(pattern), std::move(re));
  } catch (const std::regex_error& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Regex::Escape(std::string_view text) {
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}/-";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

bool Regex::IsMatch(std::string_view text) const {
  return std::regex_search(text.begin(), text.end(), *re_);
}

std::optional<Regex::Match> Regex::First(std::string_view text) const {
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, *re_)) return std::nullopt;
  return ToMatch(m);
}

std::vector<Regex::Match> Regex::All(std::string_view text) const {
  std::vector<Match> out;
  using It = std::regex_iterator<std::string_view::const_iterator>;
  for (It it(text.begin(), text.end(), *re_), end; it != end; ++it) out.push_back(ToMatch(*it));
  return out;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  std::string out;
  std::regex_replace(std::back_inserter(out), text.begin(), text.end(), *re_,
                     std::string(replacement));
  return out;
}

}  // namespace Engine
