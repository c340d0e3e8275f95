/*
 * Decodes animation clips from JSON and answers what value a curve has at a time. Loading parses
 * the text, checks wrap mode, properties and key widths, and sorts the keys, which Evaluate relies
 * on for its binary search. During playback, WrapTime first folds the running clock into the
 * clip's length, and the result goes to Evaluate. A decoding failure gives a null clip with the
 * reason in error.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Json.h"

namespace Engine {

glm::vec4 AnimationClip::Curve::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(0);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t; the checks above ensure that it exists and has a
  // predecessor. With keys at 0, 1, 1 and 2, t = 1 starts from the second key at 1, so equal times
  // make a jump.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  const float span = b.time - a.time;
  const float u = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

float AnimationClip::WrapTime(float t) const {
  // Also keeps a zero length out of fmod and a negative one out of clamp.
  if (length <= 0) return 0;
  switch (wrap) {
    case Wrap::Loop:
      return std::fmod(std::max(0.0f, t), length);
    case Wrap::PingPong: {
      // With length 2, t = 3 gives m = 3 and so 4 - 3 = 1, on the way back.
      const float m = std::fmod(std::max(0.0f, t), 2 * length);
      return m <= length ? m : 2 * length - m;
    }
    case Wrap::Once:
    case Wrap::Clamp:
    default:
      return std::clamp(t, 0.0f, length);
  }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                       std::string& error) {
  if (!j.is_object()) {
    error = "an animation clip is a JSON object";
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  try {
    clip->name = j.value("name", std::string());
    const std::string wrap = j.value("wrap", std::string("Once"));
    if (wrap == "Once")
      clip->wrap = Wrap::Once;
    else if (wrap == "Loop")
      clip->wrap = Wrap::Loop;
    else if (wrap == "PingPong")
      clip->wrap = Wrap::PingPong;
    else if (wrap == "Clamp")
      clip->wrap = Wrap::Clamp;
    else {
      error = "unknown wrap mode " + wrap;
      return nullptr;
    }
    float lastKey = 0;
    for (const auto& cj : j.value("curves", nlohmann::json::array())) {
      Curve c;
      c.path = cj.value("path", std::string());
      const std::string prop = cj.value("property", std::string());
      size_t width = 3;
      if (prop == "localPosition")
        c.property = Property::LocalPosition;
      else if (prop == "localScale")
        c.property = Property::LocalScale;
      else if (prop == "localEulerAngles")
        c.property = Property::LocalEulerAngles;
      else if (prop == "color") {
        c.property = Property::Color;
        width = 4;
      } else {
        error = "unknown animated property " + prop;
        return nullptr;
      }
      for (const auto& kj : cj.value("keys", nlohmann::json::array())) {
        Key k;
        k.time = kj.at("t").get<float>();
        const auto& v = kj.at("v");
        // A colour may leave out its alpha, so 3 values are enough there too.
        if (!v.is_array() || v.size() < width - (width == 4 ? 1 : 0)) {
          error = "key of " + prop + " needs " + std::to_string(width) + " values";
          return nullptr;
        }
        // The last component starts at 1, which leaves a colour without alpha opaque.
        k.value = glm::vec4(0, 0, 0, 1);
        for (size_t i = 0; i < std::min(width, v.size()); ++i)
          k.value[static_cast<int>(i)] = v[i].get<float>();
        c.keys.push_back(k);
      }
      // Stable, so keys with equal times keep their file order, which decides the two sides of a
      // jump.
      std::stable_sort(c.keys.begin(), c.keys.end(),
                       [](const Key& a, const Key& b) { return a.time < b.time; });
      if (!c.keys.empty()) lastKey = std::max(lastKey, c.keys.back().time);
      clip->curves.push_back(std::move(c));
    }
    // Without a length, the clip ends at the latest key of all its curves.
    clip->length = j.value("length", lastKey);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AnimationClip> AssetLoader<AnimationClip>::Decode(const AssetFile& file,
                                                                  std::string& error) {
  auto parsed = Json::Parse(file.bytes);
  if (!parsed.Ok()) {
    error = parsed.error;
    return nullptr;
  }
  auto clip = AnimationClip::FromJson(parsed.value, error);
  // Gives an unnamed clip a name to be played by; the file extension stays in it.
  if (clip && clip->name.empty()) clip->name = std::filesystem::path(file.path).filename().string();
  return clip;
}

}  // namespace Engine
