#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// Decoded pixels, always RGBA8, rows from the top of the picture down.
struct Image {
  std::string name;  // the asset path
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  glm::u8vec4 PixelAt(int x, int y) const;
  // Bumped when pixels change at run time, so the renderer re-uploads.
  uint64_t version = 0;

  // PNG or JPEG bytes; none and an error on bad data.
  static std::shared_ptr<Image> Decode(std::string_view bytes, std::string& error);

  // While nothing draws (see SetPixelsWanted) the asset store reads only an image's size and
  // keeps its bytes here; EnsurePixels decodes them the first time the pixels are needed.
  std::shared_ptr<const std::string> encoded;
  // True when pixels hold the picture (decoding kept bytes first).
  bool EnsurePixels();
  // An image of the size the header gives, its bytes kept; none when the header is unreadable.
  static std::shared_ptr<Image> KeepEncoded(std::string_view bytes);
  static void SetPixelsWanted(bool wanted);
  static bool PixelsWanted();
};

}  // namespace Engine
