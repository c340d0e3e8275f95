/*
 * Saves RGBA8 pixels as a PNG, creating the folders on the way, and flips images upside down in
 * memory.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widened to size_t before multiplying, so a large picture can't overflow int. A longer buffer
  // is accepted and its tail ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Screenshot has no pixels: " + path);
    return false;
  }
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // The error code overload doesn't throw; a folder that can't be made shows up as the failed
  // write below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Can't write the screenshot: " + path);
    return false;
  }
  return true;
}

void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps outer pairs inward. With height 5, rows 0 and 4 then 1 and 3 trade places, and row 2
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace Engine
