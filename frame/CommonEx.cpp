/*
 * Strict text-to-number parsing, plus rounding, byte-order mark and hash helpers. The parsers
 * don't throw on bad input: a text that is not a number as a whole gives the caller's default.
 */
#include "frame/CommonEx.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/util/Rounding.h"
#include "frame/Core.h"

namespace Lumora {

namespace {
std::string_view Trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}
}  // namespace

int CommonEx::ToInt(std::string_view text, int defaultValue) {
  text = Trim(text);
  // std::from_chars takes a minus sign but no plus, so "+5" is cut to "5" first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return defaultValue;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test rejects trailing text: "12abc" stops at the 'a' and gives the default, as does a
  // number too large for int.
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

float CommonEx::ToFloat(std::string_view text, float defaultValue) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return defaultValue;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars also reads "inf" and "nan"; these give the default too.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return defaultValue;
  return value;
}

bool CommonEx::ToBoolean(std::string_view text) {
  // Nothing is trimmed here, so " true" is false.
  if (text.size() != 4) return false;
  const char* word = "true";
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

int CommonEx::ToInt(float value) {
  return Engine::Rounding::ToEvenInt(value);
}

std::string CommonEx::GetWithoutBOM(std::string_view text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  return std::string(text);
}

std::string CommonEx::ComputeMD5(std::string_view text, std::string_view salt) {
  return Core::ComputeMD5(text, salt);
}

}  // namespace Lumora
