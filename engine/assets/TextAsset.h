#pragma once
#include <string>

namespace Engine {

// The contents of a text file, as stored (no decoding of line ends or encoding).
struct TextAsset {
  std::string name;  // the asset path
  std::string text;
};

}  // namespace Engine
