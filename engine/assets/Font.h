#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A font file's bytes (TrueType or OpenType); the renderer rasterises it with FreeType.
struct Font {
  std::string name;  // the asset path
  std::vector<uint8_t> bytes;
};

}  // namespace Engine
