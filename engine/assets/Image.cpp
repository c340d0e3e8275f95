/*
 * Decodes compressed image bytes into RGBA8 pixels with stb_image, either at once through Decode
 * or later. For the late path, KeepEncoded reads the size from the header and stores a copy of the
 * bytes, and EnsurePixels turns them into pixels on first need. One mutex shared by all images
 * guards that late step, while an atomic flag merely records whether pixels are wanted.
 */
#include "engine/assets/Image.h"

#include <atomic>
#include <climits>
#include <mutex>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::atomic<bool> pixelsWanted{true};
std::mutex decoding;
}  // namespace

void Image::SetPixelsWanted(bool wanted) {
  pixelsWanted = wanted;
}

bool Image::PixelsWanted() {
  return pixelsWanted;
}

std::shared_ptr<Image> Image::KeepEncoded(std::string_view bytes) {
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &w, &h, &channels) ||
      w <= 0 || h <= 0)
    return nullptr;
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->encoded = std::make_shared<const std::string>(bytes);
  return img;
}

bool Image::EnsurePixels() {
  const size_t size = static_cast<size_t>(width) * height * 4;
  std::lock_guard lock(decoding);
  // A caller that waited for the lock finds encoded already reset and goes straight to the size
  // check.
  if (encoded && pixels.size() < size) {
    std::string error;
    auto decoded = Decode(*encoded, error);
    if (decoded && decoded->width == width && decoded->height == height)
      pixels = std::move(decoded->pixels);
    else
      Log::ErrorF("Image '{}' cannot be decoded: {}", name, error);
    // The bytes go even after a failed decode, so the error is logged once and later calls just
    // return false.
    encoded.reset();
  }
  return width > 0 && height > 0 && pixels.size() >= size;
}

glm::u8vec4 Image::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  if (encoded) const_cast<Image*>(this)->EnsurePixels();
  if (pixels.empty()) return glm::u8vec4(0);
  // Rows are packed without padding: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Image> Image::Decode(std::string_view bytes, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "empty or oversized image data";
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels whatever the file holds, which the size computed for
  // the copy below relies on.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "cannot decode image";
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

}  // namespace Engine
