#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/TextAsset.h"
#include "engine/util/Regex.h"
#include "frame/Base.h"

namespace Lumora {

// Finds and masks bad words, also when letters repeat or are split by punctuation, digits or
// underscores ("B.a.a.d" for "bad"), at word boundaries and in any letter case.
class BadWordsFinder : public Base {
 public:
  static constexpr const char* patternStart = "\\b(";
  static constexpr const char* patternBody = "+)([\\W|\\d|_]*)(";
  static constexpr const char* patternEnd = "+)\\b";

  std::shared_ptr<Engine::TextAsset> badWords;  // one word per line
  ZEL_FIELDS(Base, badWords)

  static std::vector<Engine::Regex> badWordMatchers;

  static void Initialize(const std::vector<std::string>& words);
  static void AddBadWord(const std::string& word);
  static std::string Censore(const std::string& text, const std::string& replaceWith);
  static bool HasBadWord(const std::string& text);

  void OnCreate() override;
};

}  // namespace Lumora
