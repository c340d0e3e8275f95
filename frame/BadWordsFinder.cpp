/*
 * Turns a word list into one regular expression per word, kept in a static list that every
 * instance shares. OnCreate splits the asset's text into lines and passes them to Initialize,
 * which replaces the list. Censore and HasBadWord then run a text through the matchers in list
 * order, and find nothing while the list is empty.
 */
#include "frame/BadWordsFinder.h"

#include <cctype>

#include "engine/core/Log.h"

namespace Lumora {

std::vector<Engine::Regex> BadWordsFinder::badWordMatchers;

namespace {
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
}  // namespace

void BadWordsFinder::OnCreate() {
  if (!badWords) return;
  std::vector<std::string> lines;
  std::string line;
  for (char c : badWords->text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  // The last line may end without a newline, so what is left over is added here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty()) lines.push_back(line);
  if (!lines.empty()) Initialize(lines);
}

void BadWordsFinder::Initialize(const std::vector<std::string>& words) {
  badWordMatchers.clear();
  for (const std::string& w : words) AddBadWord(Trim(w));
}

// Each byte but the last is followed by patternBody, so "bad" becomes
// \b(b+)([\W|\d|_]*)(a+)([\W|\d|_]*)(d+)\b.
void BadWordsFinder::AddBadWord(const std::string& word) {
  if (word.empty()) return;
  std::string pattern = patternStart;
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    pattern.push_back(word[i]);
    pattern += patternBody;
  }
  pattern.push_back(word.back());
  pattern += patternEnd;
  std::string error;
  auto re = Engine::Regex::Compile(pattern, {true, true}, &error);
  // The words are taken as pattern text: one that does not compile is skipped, not fatal.
  if (!re) {
    Engine::Log::Error("Bad word '" + word + "' gives no pattern: " + error);
    return;
  }
  badWordMatchers.push_back(std::move(*re));
}

std::string BadWordsFinder::Censore(const std::string& text, const std::string& replaceWith) {
  std::string out = text;
  // Each matcher works on the previous one's output, so a later word can also match inside
  // replaceWith.
  for (const Engine::Regex& m : badWordMatchers) out = m.Replace(out, replaceWith);
  return out;
}

bool BadWordsFinder::HasBadWord(const std::string& text) {
  for (const Engine::Regex& m : badWordMatchers)
    if (m.IsMatch(text)) return true;
  return false;
}

}  // namespace Lumora
