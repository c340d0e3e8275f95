/*
 * Compiles patterns and runs searches and replacements over text with a stack large enough for the
 * matcher's recursion. The four matching methods hand their work as a lambda to MatchSafely, which
 * runs it on the caller's stack, runs it on a temporary thread, or refuses it. The lambdas write
 * into locals of the calling method, so a refusal leaves the default result: false, none or an
 * empty list.
 */
#include "engine/util/Regex.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// The standard library's matcher recurses about once per character it walks: ".*x" over 40,000
// characters overflows an 8 MB stack. Short texts match on the caller's stack; longer ones on a
// thread of their own whose stack grows with the text, up to a cap past which a text is refused.
constexpr size_t kDirectChars = 1024;
// Beyond 8192 characters this product exceeds the 16 MiB minimum; at the 256 Ki character cap it
// asks for 512 MiB.
constexpr size_t kStackPerChar = 2048;
constexpr size_t kMinStack = size_t{16} << 20;

// Returns whether match ran at all, not whether the pattern was found. The caller blocks until the
// work is done, so match may capture locals by reference.
template <class F>
bool MatchSafely(std::string_view text, F&& match) {
  if (text.size() <= kDirectChars) {
    match();
    return true;
  }
  if (text.size() > Regex::kMaxTextChars) {
    Log::ErrorF("Regex: a text of {} characters is over the {} a match may walk; not matched",
                text.size(), Regex::kMaxTextChars);
    return false;
  }
  // Lives on the caller's stack, which is valid because the join below comes before the return.
  struct Job {
    F* match;
    std::exception_ptr error;
  } job{&match, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::max(kMinStack, text.size() * kStackPerChar));
  pthread_t thread;
  const int rc = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        // An exception leaving a thread's start function would end the program, so it is carried
        // back and rethrown in the caller, as on the direct path.
        try {
          (*j->match)();
        } catch (...) {
          j->error = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    Log::ErrorF("Regex: no stack for matching a text of {} characters; not matched", text.size());
    return false;
  }
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
  return true;
}

// Copies the matched text, so the result outlives the searched view. A group that took no part in
// the match becomes an empty string, which keeps group numbers aligned.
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
    // Written only on failure; a successful compile leaves the caller's string untouched.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// For example, "a.b" becomes "a\.b", which matches only a literal dot.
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
  bool found = false;
  MatchSafely(text, [&] { found = std::regex_search(text.begin(), text.end(), *re_); });
  return found;
}

std::optional<Regex::Match> Regex::First(std::string_view text) const {
  std::optional<Match> out;
  MatchSafely(text, [&] {
    std::match_results<std::string_view::const_iterator> m;
    if (std::regex_search(text.begin(), text.end(), m, *re_)) out = ToMatch(m);
  });
  return out;
}

std::vector<Regex::Match> Regex::All(std::string_view text) const {
  std::vector<Match> out;
  MatchSafely(text, [&] {
    using It = std::regex_iterator<std::string_view::const_iterator>;
    for (It it(text.begin(), text.end(), *re_), end; it != end; ++it) out.push_back(ToMatch(*it));
  });
  return out;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  std::string out;
  const bool matched = MatchSafely(text, [&] {
    // regex_replace takes no string_view as its format, hence the string copy.
    std::regex_replace(std::back_inserter(out), text.begin(), text.end(), *re_,
                       std::string(replacement));
  });
  // A text too long to match comes back as it was.
  return matched ? out : std::string(text);
}

}  // namespace Engine
