#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/util/Random.h"

namespace Lumora {

// Small helpers on texts, lists and types that the game calls by name.
class CommonEx {
 public:
  static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
  static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
  static bool IsNullOrEmpty(const char* text) { return !text || !*text; }
  static bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
  }
  static bool HasContent(std::string_view text) { return !text.empty(); }
  static bool HasContent(const std::string& text) { return !text.empty(); }
  static bool HasContent(const char* text) { return text && *text; }
  static bool HasContent(const std::optional<std::string>& text) { return text && !text->empty(); }
  static bool HasContent(std::string_view text, size_t minLength) {
    return !text.empty() && text.size() >= minLength;
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
  }
  template <class T>
  static bool HasItem(const std::vector<T>* list) {
    return list && !list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
  }
  template <class T>
  static bool HasItem(const std::vector<T>& list) {
    return !list.empty();
  }

  // The parsed number (surrounding white space allowed), else defaultValue.
  static int ToInt(std::string_view text, int defaultValue = 0);
  static float ToFloat(std::string_view text, float defaultValue = 0);
  // True only for "true" in any letter case.
  static bool ToBoolean(std::string_view text);
  // Rounded to the nearest whole number, halves to the even one.
  static int ToInt(float value);
  static std::vector<uint8_t> GetBytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  // The text without a leading UTF-8 byte-order mark; empty for none.
  static std::string GetWithoutBOM(std::string_view text);
  static std::string GetWithoutBOM(const std::string& text) {
    return GetWithoutBOM(std::string_view(text));
  }
  static std::string GetWithoutBOM(const char* text) {
    return text ? GetWithoutBOM(std::string_view(text)) : std::string();
  }
  static std::string GetWithoutBOM(const std::optional<std::string>& text) {
    return text ? GetWithoutBOM(std::string_view(*text)) : std::string();
  }
  // As Core::ComputeMD5: upper-case hexadecimal MD5 of the ASCII bytes of text + salt.
  static std::string ComputeMD5(std::string_view text, std::string_view salt);

  template <class A, class B>
  static constexpr bool IsSameTypes() {
    return std::is_same_v<A, B> || std::is_base_of_v<B, A>;
  }
  template <class T, class U>
  static T* As(U* object) {
    return dynamic_cast<T*>(object);
  }

  // The last element, or none for an empty list.
  template <class T>
  static std::optional<T> LastOne(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
  }
  // A random element, or defaultValue for a missing or empty list.
  template <class T>
  static T RandomOne(const std::vector<T>* list, T defaultValue) {
    if (!list || list->empty()) return defaultValue;
    int r = Engine::Random::Global().Int(0, INT_MAX);
    return (*list)[static_cast<size_t>(r) % list->size()];
  }
  template <class T>
  static T RandomOne(const std::vector<T>& list, T defaultValue) {
    return RandomOne(&list, std::move(defaultValue));
  }
  // Shuffles in place (from the end down) and returns the list.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list, Engine::Random* randomer = nullptr) {
    Engine::Random& rnd = randomer ? *randomer : Engine::Random::Global();
    for (size_t n = list.size(); n >= 2; --n) {
      size_t k = static_cast<size_t>(rnd.Int(0, static_cast<int>(n)));
      std::swap(list[n - 1], list[k]);
    }
    return list;
  }
};

}  // namespace Lumora
